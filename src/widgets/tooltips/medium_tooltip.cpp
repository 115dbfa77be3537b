#include "widgets/tooltips/medium_tooltip.h"

#include "widgets/tooltips/tooltip_shadow.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int text_margin = 20;
constexpr int wrap_width = 400;
}

medium_tooltip_c::medium_tooltip_c(QWidget *parent)
    : tooltip_base_c(parent, Qt::Tool | Qt::FramelessWindowHint, {20, 14, 20, 10}), m_title_carrier(new QWidget(this)),
      m_information_carrier(new QWidget(this)), m_surface(new QWidget(this))
{
    // The carriers only hold the texts' fonts; they are never shown.
    m_title_carrier->hide();
    m_information_carrier->hide();
    m_surface->installEventFilter(this);
    m_delay_timer.setSingleShot(true);
    connect(&m_delay_timer, &QTimer::timeout, this, [this] {
        if (m_target && m_target->testAttribute(Qt::WA_UnderMouse))
            show_at_target();
    });
    add_text_item(m_title_carrier, QStringLiteral("KELVANE"), 14, 0.05);
    add_text_item(m_information_carrier, QStringLiteral("KELVANE Light"), 14, 0.02);
    attach_to_kernel();
}

medium_tooltip_c::~medium_tooltip_c() = default;

void medium_tooltip_c::set_texts(const QString &title, const QString &information)
{
    m_title = title;
    m_information = information;
    if (isVisible())
        relayout();
}

void medium_tooltip_c::relayout()
{
    const QFontMetrics title_metrics(m_title_carrier->font());
    const QFontMetrics info_metrics(m_information_carrier->font());
    const QSize title_size = title_metrics.size(Qt::TextSingleLine, m_title);
    const QSize info_size =
        info_metrics.boundingRect(QRect(20, 10, wrap_width, 600), Qt::TextWordWrap, m_information).size();
    int W = qMax(info_size.width(), title_size.width()) + 2 * text_margin;
    int H = info_size.height() + title_size.height() + 50;
    if (m_side == Qt::TopEdge || m_side == Qt::BottomEdge)
        H += m_arrow.height;
    else
        W += m_arrow.height;
    const int s = m_arrow.shadow;
    m_bubble = QRect(s, s, W, H);
    setFixedSize(W + 2 * s, H + 2 * s);
    m_surface->setGeometry(0, 0, width(), height());
    m_surface->show();
    replace_shadow(m_surface);
}

QPoint medium_tooltip_c::placement(const QRect &target) const
{
    const int aW = m_arrow.width;
    const int o = m_arrow.offset;
    const int s = m_arrow.shadow;
    const int tw = target.width();
    const int th = target.height();
    const int cx = target.x() + tw / 2;
    const int cy = target.y() + th / 2;
    if (m_side == Qt::TopEdge || m_side == Qt::BottomEdge) {
        // Anchored at the target's right edge.
        int x = cx + tw / 2 + aW / 2 + s + o - width();
        if (m_alignment == Qt::AlignLeft)
            x = cx + tw / 2 - aW / 2 - s - o;
        else if (m_alignment == Qt::AlignCenter)
            x = cx + tw / 2 - width() / 2;
        return {x, m_side == Qt::TopEdge ? target.y() - height() : target.y() + th};
    }
    int y = cy + aW / 2 + s + o - height();
    if (m_alignment == Qt::AlignLeft)
        y = cy - aW / 2 - s - o;
    else if (m_alignment == Qt::AlignCenter)
        y = cy - height() / 2;
    return {m_side == Qt::LeftEdge ? target.x() - width() : target.x() + tw, y};
}

void medium_tooltip_c::target_entered()
{
    if (m_delay < 1)
        show_at_target();
    else
        m_delay_timer.start(m_delay);
}

void medium_tooltip_c::paint(QPainter &painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    paint_body(painter, m_bubble);
    const QRect body = body_rect(m_bubble, m_side, m_arrow.height);
    if (!body.isNull()) {
        const QFont title_font = m_title_carrier->font();
        const QFont info_font = m_information_carrier->font();
        const int title_height = QFontMetrics(title_font).size(Qt::TextSingleLine, m_title).height();
        const QRect title_rect(body.left() + text_margin, body.top() + text_margin, body.width() - 2 * text_margin,
                               title_height);
        painter.setPen(QColor(255, 255, 255, 255));
        painter.setFont(title_font);
        painter.drawText(title_rect, Qt::AlignLeft | Qt::AlignVCenter, m_title);
        const QRect area(body.left() + text_margin, title_rect.bottom() + 1 + 10, body.width() - 2 * text_margin,
                         body.height() - 2 * text_margin);
        painter.setFont(info_font);
        const QRect text_rect = QFontMetrics(info_font).boundingRect(area, Qt::TextWordWrap, m_information);
        painter.setPen(QColor(255, 255, 255, 204));
        painter.drawText(text_rect, Qt::TextWordWrap, m_information);
    }
    paint_arrow(painter, m_bubble);
}

bool medium_tooltip_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_surface && event->type() == QEvent::Paint) {
        QPainter painter(m_surface);
        paint(painter);
    }
    return tooltip_base_c::eventFilter(watched, event);
}
