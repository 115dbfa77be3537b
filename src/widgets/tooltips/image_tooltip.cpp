#include "widgets/tooltips/image_tooltip.h"

#include "widgets/base/paint_kit.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int text_margin = 20;
}

image_tooltip_c::image_tooltip_c(QWidget *parent)
    : tooltip_base_c(parent, Qt::Tool | Qt::FramelessWindowHint, {20, 14, 20, 0}),
      m_title_carrier(std::make_unique<QWidget>()), m_information_carrier(std::make_unique<QWidget>())
{
    add_text_item(m_title_carrier.get(), QStringLiteral("KELVANE"), 14, 0.05);
    add_text_item(m_information_carrier.get(), QStringLiteral("KELVANE Light"), 14, 0.02);
    attach_to_kernel();
}

image_tooltip_c::~image_tooltip_c() = default;

void image_tooltip_c::relayout()
{
    const QSize title = QFontMetrics(m_title_carrier->font()).size(Qt::TextSingleLine, m_title);
    const QSize info = QFontMetrics(m_information_carrier->font())
                           .boundingRect(QRect(0, 0, 600, 600), Qt::TextWordWrap, m_information)
                           .size();
    int W = qMax(info.width(), title.width()) + 2 * text_margin;
    int H = info.height() + title.height() + 50;
    if (!m_image.isNull()) {
        W = qMax(kit::shown_size(m_image).width(), W);
        H += kit::shown_size(m_image).height();
    }
    if (m_side == Qt::TopEdge || m_side == Qt::BottomEdge)
        H += m_arrow.height;
    else
        W += m_arrow.height;
    setFixedSize(W, H);
}

void image_tooltip_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    paint_body(painter, rect());
    paint_arrow(painter, rect(), true);
    QRect body = body_rect(rect(), m_side, m_arrow.height);
    if (body.isNull())
        return;
    if (!m_image.isNull()) {
        const QRect image_rect(body.topLeft(), kit::shown_size(m_image));
        QPainterPath shape;
        shape.setFillRule(Qt::WindingFill);
        shape.addRoundedRect(image_rect, 3, 3);
        shape.addRect(image_rect.adjusted(0, 3, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(m_image));
        painter.setBrushOrigin(body.topLeft());
        painter.drawPath(shape);
        body.translate(0, image_rect.height());
    }
    const int title_height = QFontMetrics(m_title_carrier->font()).size(Qt::TextSingleLine, m_title).height();
    const QRect title_rect(body.left() + text_margin, body.top() + text_margin, body.width() - 2 * text_margin,
                           title_height);
    qDebug() << "title_rect " << title_rect;
    painter.setPen(Qt::white);
    painter.setFont(m_title_carrier->font());
    painter.drawText(title_rect, Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter.setFont(m_information_carrier->font());
    const QRect area(body.left() + text_margin, title_rect.bottom() + 1 + 10, body.width() - 2 * text_margin,
                     body.height() - 2 * text_margin);
    const QRect info_rect =
        QFontMetrics(m_information_carrier->font()).boundingRect(area, Qt::TextWordWrap, m_information);
    painter.drawText(info_rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_information);
}
