#include "widgets/lists/zorvik_combobox.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"
#include "widgets/lists/MStyledItemDelegate.h"
#include "widgets/lists/zorvik_scrollbar.h"

#include <QListView>
#include <QPainter>
#include <QWheelEvent>

namespace {

const char popup_style[] = "QComboBox QAbstractItemView{outline: 0px solid gray; border: 1px solid #202731; "
                           "border-radius: 3px;}"
                           "QComboBox QAbstractItemView::item:hover{color: #FFFFFF; background-color: #202731;}"
                           "QComboBox QAbstractItemView::item:selected{color: #FFFFFF; background-color: #202731;}"
                           "QComboBox QAbstractItemView::item{color: rgba(255, 255, 255, 204); padding-left: 12px; "
                           "background-color: #202731; height: 34px;}"
                           "QComboBox QAbstractScrollArea{border: 1px solid #202731; border-radius: 3px; "
                           "background: #202731; background-attachment: scroll;}";

constexpr int popup_bar_width = 14;
constexpr int popup_bar_margin = 4;
constexpr int chevron_room = 26;

}

zorvik_combobox_c::zorvik_combobox_c(QWidget *parent)
    : QComboBox(parent), m_dropdown_icon(kit::picture(QStringLiteral("://resource/chev-down.png"))),
      m_arrow_animation(kit::make_animation(this)), m_background_animation(kit::make_animation(this))
{
    connect(m_arrow_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(arrow_animation_valueChanged(QVariant)));
    connect(m_background_animation, SIGNAL(valueChanged(QVariant)), this,
            SLOT(background_color_animation_valueChanged(QVariant)));
    auto *list = new QListView(this);
    setView(list);
    QWidget *popup = list->window();
    popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    popup->setAttribute(Qt::WA_TranslucentBackground);
    auto *vertical = new zorvik_scrollbar_c(this);
    auto *horizontal = new zorvik_scrollbar_c(this);
    list->setVerticalScrollBar(vertical);
    list->setHorizontalScrollBar(horizontal);
    vertical->set_scrollbar_width(popup_bar_width);
    vertical->set_left_margins(popup_bar_margin);
    vertical->set_right_margins(popup_bar_margin);
    horizontal->set_scrollbar_width(popup_bar_width);
    horizontal->set_top_margins(popup_bar_margin);
    horizontal->set_bottom_margins(popup_bar_margin);
    // The view does not take ownership of a delegate; the combo box does.
    list->setItemDelegate(new MStyledItemDelegate(this));
    list->installEventFilter(this);
    // Set once the popup's widgets are in place: each move of a widget under a style sheet
    // restyles it.
    setStyleSheet(QLatin1String(popup_style));
}

zorvik_combobox_c::~zorvik_combobox_c()
{
    if (view())
        view()->removeEventFilter(this);
    m_arrow_animation->deleteLater();
    m_background_animation->deleteLater();
}

void zorvik_combobox_c::set_dropdown_icon(const QPixmap &pixmap)
{
    kit::store(this, m_dropdown_icon, pixmap);
}
void zorvik_combobox_c::set_on_color(const QColor &colour)
{
    kit::store(this, m_on_color, colour);
}
void zorvik_combobox_c::set_padding_left(int padding)
{
    kit::store(this, m_padding_left, padding);
}

void zorvik_combobox_c::set_off_color(const QColor &colour)
{
    m_off_color = colour;
    kit::store(this, m_background, colour);
}

QColor zorvik_combobox_c::separator_color() const
{
    const auto *delegate = qobject_cast<MStyledItemDelegate *>(view() ? view()->itemDelegate() : nullptr);
    return delegate ? delegate->separator_color() : QColor(Qt::black);
}

void zorvik_combobox_c::set_separator_color(const QColor &colour)
{
    auto *delegate = qobject_cast<MStyledItemDelegate *>(view() ? view()->itemDelegate() : nullptr);
    if (!delegate)
        return;
    delegate->set_separator_color(colour);
    kit::repaint_now(this);
}

QColor zorvik_combobox_c::hover_background() const
{
    return kit::with_alpha(m_off_color, qMin(255, m_off_color.alpha() * 2));
}

void zorvik_combobox_c::showPopup()
{
    QComboBox::showPopup();
    m_popup_open = true;
    m_background = m_on_color;
    run_value_animation(m_arrow_animation, 0.0, -180.0);
    run_value_animation(m_background_animation, m_off_color, m_on_color);
}

void zorvik_combobox_c::hidePopup()
{
    QComboBox::hidePopup();
    if (m_popup_open)
        play_close_animation();
    m_popup_open = false;
}

void zorvik_combobox_c::play_close_animation()
{
    m_background = m_off_color;
    run_value_animation(m_arrow_animation, -180.0, 0.0);
    run_value_animation(m_background_animation, m_on_color, m_off_color);
}

bool zorvik_combobox_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::Hide && m_popup_open) {
        m_popup_open = false;
        play_close_animation();
    }
    return QComboBox::eventFilter(watched, event);
}

void zorvik_combobox_c::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled())
            run_value_animation(m_background_animation, hover_background(), m_off_color);
        else
            run_value_animation(m_background_animation, m_off_color, kit::with_alpha(m_off_color, 0));
    }
    QComboBox::changeEvent(event);
}

void zorvik_combobox_c::enterEvent(QEnterEvent *event)
{
    if (!m_popup_open && isEnabled())
        run_value_animation(m_background_animation, m_off_color, hover_background());
    QComboBox::enterEvent(event);
}

void zorvik_combobox_c::leaveEvent(QEvent *event)
{
    if (!m_popup_open && isEnabled())
        run_value_animation(m_background_animation, hover_background(), m_off_color);
    QComboBox::leaveEvent(event);
}

void zorvik_combobox_c::wheelEvent(QWheelEvent *event)
{
    if (m_disable_wheel) {
        // Taken here, so that neither the selection nor a scrolling parent moves.
        event->accept();
        return;
    }
    QComboBox::wheelEvent(event);
}

void zorvik_combobox_c::arrow_animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_arrow_angle, value.toDouble());
}

void zorvik_combobox_c::background_color_animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_background, value.value<QColor>());
}

void zorvik_combobox_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(rect(), 3, 3);
    const QColor ink(255, 255, 255, isEnabled() ? 204 : 64);
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRect(m_padding_left, 0, width() - chevron_room - m_padding_left, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, currentText());
    if (!m_dropdown_icon.isNull()) {
        const QImage image = kit::tinted_image(m_dropdown_icon, ink);
        const QSize shown = kit::shown_size(image);
        painter.translate(width() - 14 - shown.width() / 2, height() / 2);
        painter.rotate(m_arrow_angle);
        painter.drawImage(QRect(QPoint(-shown.width() / 2, -shown.height() / 2), shown), image);
    }
    painter.restore();
}
