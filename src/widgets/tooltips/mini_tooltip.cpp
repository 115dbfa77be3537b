#include "widgets/tooltips/mini_tooltip.h"

#include <QPainter>

namespace {
constexpr int padding = 8;
}

mini_tooltip_c::mini_tooltip_c(QWidget *parent)
    : tooltip_base_c(parent, Qt::Tool | Qt::FramelessWindowHint, {8, 6, 8, 0}),
      m_text_carrier(std::make_unique<QWidget>())
{
    add_text_item(m_text_carrier.get(), QStringLiteral("KELVANE Light"), 14, 0.02);
    attach_to_kernel();
}

mini_tooltip_c::~mini_tooltip_c() = default;

void mini_tooltip_c::set_text(const QString &text)
{
    m_text = text;
    if (isVisible())
        relayout();
}

void mini_tooltip_c::set_text_alignment(int alignment)
{
    m_text_alignment = alignment;
    update();
}

void mini_tooltip_c::target_entered()
{
    if (m_hover_mode)
        show_at_target();
}

void mini_tooltip_c::relayout()
{
    const QRect text =
        QFontMetrics(m_text_carrier->font()).boundingRect(QRect(20, 10, 400, 600), Qt::TextWordWrap, m_text);
    int W = text.width() + 2 * padding;
    int H = text.height() + 2 * padding;
    if (m_side == Qt::TopEdge || m_side == Qt::BottomEdge)
        H += m_arrow.height;
    else
        W += m_arrow.height;
    setFixedSize(W, H);
    update();
}

void mini_tooltip_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint_body(painter, rect());
    paint_arrow(painter, rect(), true);
    const QRect body = body_rect(rect(), m_side, m_arrow.height);
    if (body.isNull())
        return;
    painter.setPen(QColor(255, 255, 255));
    painter.setFont(m_text_carrier->font());
    painter.drawText(body.adjusted(padding, padding, -padding, -padding), m_text_alignment | Qt::TextWordWrap, m_text);
}
