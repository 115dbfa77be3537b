#include "widgets/overlays/overlay_kit.h"

#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/lists/zorvik_scrollbar.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVariantAnimation>

namespace overlay_kit {

namespace {
const QString loading_picture = QStringLiteral(":/resource/graphic/update-loading-animation-48px.png");
// The centre of the turning picture lies this far below the top of its widget.
constexpr int turn_centre_y = 24;
const QString list_scroll_bar_style = QStringLiteral(
    "QScrollBar:vertical{width: 26px; margin: 0px 13px 0px 7px; background: rgb(32, 39, 49); border-radius: 2px;}"
    "QScrollBar::handle:vertical{background: rgb(79, 82, 86); border-radius: 2px; min-height: 20px;}"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height: 0px; border: none; background: none;}"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{background: none;}");

// A stack lays out only the page it shows, so a page still to come would keep the size it was made
// with, and a form that places its controls by that page's size would place them wrong until its
// next resize. Here every page shares the stack's rectangle whenever the stack is laid out.
class page_stack_c final : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QStackedWidget::event(event);
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            for (int i = 0; i < count(); ++i)
                widget(i)->setGeometry(contentsRect());
        return handled;
    }
};
}

QWidget *make_panel(QWidget *parent, const QString &name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("QWidget#%1{background:transparent;}").arg(name));
    return panel;
}

QWidget *make_picture(QWidget *parent, const QString &name, const QString &picture, int width, int height)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setFixedSize(width, height);
    set_picture(widget, picture);
    return widget;
}

void set_picture(QWidget *widget, const QString &picture)
{
    widget->setStyleSheet(QStringLiteral("QWidget#%1{background-image: url(%2); background-repeat: no-repeat;"
                                         " background-position: center;}")
                              .arg(widget->objectName(), picture));
}

QLabel *make_label(QWidget *parent, const QString &name, const QString &style, Qt::Alignment alignment,
                   const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    return label;
}

zorvik_button_c *make_button(QWidget *parent, const QString &name, const QString &icon, int style, QColor pressed,
                             QColor hover, const QString &text)
{
    auto *button = new zorvik_button_c(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setFixedHeight(button_height);
    if (!icon.isEmpty()) {
        button->setIcon(QIcon(icon));
        button->setIconSize({24, 24});
    }
    button->set_press_color(pressed);
    button->set_hover_color(hover);
    button->set_style(style);
    return button;
}

zorvik_check_box_c *make_not_show_box(QWidget *parent)
{
    auto *box = new zorvik_check_box_c(QStringLiteral("Don't show again"), parent);
    box->setObjectName(QStringLiteral("cb_not_show"));
    box->setFixedHeight(20);
    box->hide();
    return box;
}

QScrollArea *make_list_scroll(QWidget *parent, QWidget *&contents)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#scrollArea{background:transparent; border:none;}"));
    scroll->viewport()->setAutoFillBackground(false);
    auto *bar = new zorvik_scrollbar_c(scroll);
    bar->setStyleSheet(list_scroll_bar_style);
    scroll->setVerticalScrollBar(bar);
    contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setStyleSheet(QStringLiteral("QWidget#scrollAreaWidgetContents{background:transparent;}"));
    scroll->setWidget(contents);
    return scroll;
}

QStackedWidget *make_page_stack(QWidget *parent)
{
    auto *pages = new page_stack_c(parent);
    pages->setObjectName(QStringLiteral("tabWidget"));
    pages->setStyleSheet(QStringLiteral("QStackedWidget#tabWidget{background:transparent; border:none;}"));
    return pages;
}

zorvik_fade_button_c *make_close_button(QWidget *parent)
{
    auto *button = new zorvik_fade_button_c(parent);
    button->setObjectName(QStringLiteral("btn_close"));
    button->setFixedSize(40, 40);
    button->set_normal_pixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/cross_small.png")));
    button->set_hover_pixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/cross_med.png")));
    button->set_press_pixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/cross_med.png")));
    button->setShortcut(QKeySequence(Qt::Key_Escape));
    return button;
}

zorvik_scaled_button_c *make_scaled_close_button(QWidget *parent)
{
    auto *button = new zorvik_scaled_button_c(parent);
    button->setObjectName(QStringLiteral("btn_close"));
    button->setFixedSize(40, 40);
    button->setIcon(QIcon(QStringLiteral(":/icons/resource/graphic/icons/cross_small.png")));
    button->setIconSize({24, 24});
    button->set_scaled_rate(1.15);
    return button;
}

QWidget *make_success_mark(QWidget *parent)
{
    auto *mark = new QWidget(parent);
    mark->setObjectName(QStringLiteral("wg_device_success"));
    mark->setAttribute(Qt::WA_StyledBackground);
    mark->setFixedSize(48, 48);
    mark->setStyleSheet(QStringLiteral(
        "QWidget#wg_device_success{border: 2px solid rgba(0, 255, 119, 255); border-radius: 24px;"
        " background-image: url(:/resource/graphic/icons/checkmark_green.png); background-repeat: no-repeat;"
        " background-position: center;}"));
    return mark;
}

QVariantAnimation *make_turn_animation(QObject *parent, QWidget *target, int &angle)
{
    auto *turn = new QVariantAnimation(parent);
    turn->setStartValue(0);
    turn->setEndValue(360);
    turn->setDuration(turn_ms);
    turn->setLoopCount(-1);
    QObject::connect(turn, &QVariantAnimation::valueChanged, target, [target, &angle](const QVariant &value) {
        angle = value.toInt();
        if (target->isVisible())
            target->update();
    });
    return turn;
}

void paint_turned_picture(QWidget *target, int angle)
{
    QPainter painter(target);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int centre = target->width() / 2;
    painter.translate(centre, turn_centre_y);
    painter.rotate(angle);
    painter.translate(-centre, -turn_centre_y);
    const QPixmap picture = kit::picture(loading_picture);
    const QSize shown = kit::shown_size(picture);
    painter.drawPixmap(centre - shown.width() / 2, turn_centre_y - shown.height() / 2, picture);
}

int text_width(const QString &text, const QFont &font)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

QSize wrapped_size(const QLabel *label, int width, Qt::Alignment alignment)
{
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, width, label->height()), int(alignment) | Qt::TextWordWrap, label->text())
        .size();
}

}
