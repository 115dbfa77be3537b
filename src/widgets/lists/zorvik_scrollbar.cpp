#include "widgets/lists/zorvik_scrollbar.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

zorvik_scrollbar_c::zorvik_scrollbar_c(QWidget *parent)
    : QScrollBar(Qt::Horizontal, parent), m_handle_animation(kit::make_animation(this)),
      m_press_animation(kit::make_animation(this))
{
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_handle_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(handle_animation_valueChanged(QVariant)));
    connect(m_press_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(press_animation_valueChanged(QVariant)));
    apply_style_sheet();
    compute_growth();
}

zorvik_scrollbar_c::~zorvik_scrollbar_c()
{
    m_handle_animation->deleteLater();
    m_press_animation->deleteLater();
}

void zorvik_scrollbar_c::set_geometry_value(int &member, int value)
{
    member = value;
    apply_style_sheet();
    compute_growth();
}

void zorvik_scrollbar_c::compute_growth()
{
    if (!style())
        return;
    const int across = orientation() == Qt::Vertical ? m_left + m_right : m_top + m_bottom;
    m_full_growth = (m_width - across) * 0.05;
}

void zorvik_scrollbar_c::apply_style_sheet()
{
    const bool vertical = orientation() == Qt::Vertical;
    setStyleSheet(QStringLiteral("QScrollBar:%1{%2: %3px; margin: %4px %5px %6px %7px;}"
                                 "QScrollBar::add-line{height: 0px; width: 0px;}"
                                 "QScrollBar::sub-line{height: 0px; width: 0px;}")
                      .arg(vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal"),
                           vertical ? QStringLiteral("width") : QStringLiteral("height"))
                      .arg(m_width)
                      .arg(m_top)
                      .arg(m_right)
                      .arg(m_bottom)
                      .arg(m_left));
}

void zorvik_scrollbar_c::handle_animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_handle_color, value.value<QColor>());
}

void zorvik_scrollbar_c::press_animation_valueChanged(const QVariant &value)
{
    m_growth = value.toDouble();
}

void zorvik_scrollbar_c::enterEvent(QEnterEvent *event)
{
    // A disabled bar is entered too, but doesn't light up.
    if (isEnabled())
        run_value_animation(m_handle_animation, m_handle_color, m_hover_color);
    QScrollBar::enterEvent(event);
}

void zorvik_scrollbar_c::leaveEvent(QEvent *event)
{
    run_value_animation(m_handle_animation, m_handle_color, m_normal_color);
    QScrollBar::leaveEvent(event);
}

void zorvik_scrollbar_c::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        run_value_animation(m_press_animation, 0.0, m_full_growth);
        run_value_animation(m_handle_animation, m_handle_color, m_press_color);
    }
    QScrollBar::mousePressEvent(event);
}

void zorvik_scrollbar_c::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        run_value_animation(m_press_animation, m_full_growth, 0.0);
        run_value_animation(m_handle_animation, m_handle_color,
                            testAttribute(Qt::WA_UnderMouse) ? m_hover_color : m_normal_color);
    }
    QScrollBar::mouseReleaseEvent(event);
}

void zorvik_scrollbar_c::follow_orientation()
{
    if (orientation() == m_orientation)
        return;
    m_orientation = orientation();
    apply_style_sheet();
    compute_growth();
}

void zorvik_scrollbar_c::sliderChange(SliderChange change)
{
    if (change == SliderOrientationChange)
        follow_orientation();
    QScrollBar::sliderChange(change);
}

bool zorvik_scrollbar_c::event(QEvent *event)
{
    // A scroll area turns the bar it receives without telling it; the next event shows that.
    follow_orientation();
    return QScrollBar::event(event);
}

void zorvik_scrollbar_c::paintEvent(QPaintEvent *)
{
    if (!style())
        return;
    QPainter painter(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRectF handle = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    const QRect groove = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
    painter.fillRect(groove, m_groove_color);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_handle_color);
    const bool vertical = orientation() == Qt::Vertical;
    const QRectF grown =
        vertical ? handle.adjusted(-m_growth, 0, m_growth, 0) : handle.adjusted(0, -m_growth, 0, m_growth);
    const double radius = (vertical ? grown.width() : grown.height()) / 2;
    painter.drawRoundedRect(grown, radius, radius);
    painter.restore();
}
