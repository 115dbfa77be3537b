// The widget tree of the main window.
#include "mainwindow/banner/banner_bar.h"
#include "mainwindow/orvex_kernel_fm.h"
#include "widgets/base/make_widget.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_colorize_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/tabs/zorvik_tab.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

constexpr int title_bar_height = 72;
constexpr int side_bar_width = 48;
constexpr int fade_ms = 200;
const QSize default_size(1200, 768);
const QSize minimum_size(1024, 768);
const QColor button_hover_background(255, 255, 255, 25);

QString background_style(const QString &name)
{
    return QStringLiteral("QWidget#%1{background-color: #12151A;}").arg(name);
}

QGridLayout *make_grid(QWidget *widget, const QString &name, const QMargins &margins = {})
{
    auto *grid = new QGridLayout(widget);
    grid->setObjectName(name);
    grid->setSpacing(0);
    grid->setContentsMargins(margins);
    return grid;
}

zorvik_colorize_button_c *make_window_button(QWidget *parent, const QString &name, const QString &picture)
{
    auto *button = new zorvik_colorize_button_c(parent);
    button->setObjectName(name);
    button->setFixedSize(40, 28);
    button->setFocusPolicy(Qt::NoFocus);
    button->set_pixmap(kit::picture(picture));
    button->set_hover_background_color(button_hover_background);
    button->set_select_background_color(button_hover_background);
    button->set_icon_align_style(0);
    return button;
}

/// A fade in of the widget through an opacity effect that starts invisible.
QPropertyAnimation *opacity_fade(QWidget *widget, QObject *owner)
{
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", owner);
    animation->setDuration(fade_ms);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    return animation;
}

} // namespace

void orvex_kernel_fm_c::setup_ui()
{
    setObjectName(QStringLiteral("orvex_kernel_fm_c"));
    resize(default_size);
    setMinimumSize(minimum_size);
    setWindowTitle(QStringLiteral("Kelvane Orvex II"));
    auto *grid = make_grid(this, QStringLiteral("gridLayout"));
    grid->addWidget(make_title_bar(), 0, 0);

    m_main = make_widget(this, QStringLiteral("wg_main"));
    m_main->setAttribute(Qt::WA_StyledBackground);
    m_main->setStyleSheet(background_style(m_main->objectName()));
    auto *main_grid = make_grid(m_main, QStringLiteral("gridLayout_4"));
    m_overlay_area = make_widget(m_main, QStringLiteral("wg_overlay"));
    m_overlay_area->setAttribute(Qt::WA_StyledBackground);
    m_overlay_area->setStyleSheet(background_style(m_overlay_area->objectName()));
    auto *overlay_grid = make_grid(m_overlay_area, QStringLiteral("gridLayout_7"));
    overlay_grid->addWidget(make_side_bar(), 0, 0);
    overlay_grid->addWidget(make_content(), 0, 1);
    main_grid->addWidget(m_overlay_area, 0, 0);
    grid->addWidget(m_main, 1, 0);
    make_fades();
}

QWidget *orvex_kernel_fm_c::make_title_bar()
{
    auto *bar = make_widget(this, QStringLiteral("wg_title_bar_area"));
    bar->setFixedHeight(title_bar_height);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(background_style(bar->objectName()));
    auto *grid = make_grid(bar, QStringLiteral("gridLayout_2"));
    grid->addWidget(make_logo_area(), 0, 0);

    auto *profile = make_widget(bar, QStringLiteral("wg_global_profile_area"));
    const struct {
        const char *name, *text;
        void (orvex_kernel_fm_c::*clicked)();
    } account_buttons[] = {{"btn_send_logout", "Logout", &orvex_kernel_fm_c::on_btn_send_logout_clicked},
                           {"btn_send_login", "Login", &orvex_kernel_fm_c::on_btn_send_login_clicked}};
    for (const auto &entry : account_buttons) {
        auto *button = new QPushButton(QLatin1String(entry.text), profile);
        button->setObjectName(QLatin1String(entry.name));
        button->hide();
        connect(button, &QPushButton::clicked, this, entry.clicked);
    }
    grid->addWidget(profile, 0, 1);

    m_process_area = make_widget(bar, QStringLiteral("wg_process_area"));
    m_process_area->setFixedWidth(250);
    grid->addWidget(m_process_area, 0, 2);

    auto *notification = make_widget(bar, QStringLiteral("wg_notification_area"));
    notification->setFixedWidth(56);
    m_notification_button = make_widget(notification, QStringLiteral("wg_notification_btn"));
    m_notification_button->setFixedSize(32, 32);
    make_grid(notification, QStringLiteral("gridLayout_9"))->addWidget(m_notification_button, 0, 0);
    grid->addWidget(notification, 0, 3);

    grid->addWidget(make_window_buttons(), 0, 4);
    return bar;
}

QWidget *orvex_kernel_fm_c::make_logo_area()
{
    auto *area = make_widget(this, QStringLiteral("wg_logo_area"));
    area->setFixedWidth(200);
    auto *logo = make_widget(area, QStringLiteral("wg_logo"));
    logo->setGeometry(16, 27, 24, 24);
    logo->setAttribute(Qt::WA_StyledBackground);
    logo->setStyleSheet(QStringLiteral("QWidget#wg_logo{background-image: url(:/resource/graphic/Brandmark.png);}"));
    auto *divider = make_widget(area, QStringLiteral("widget"));
    divider->setGeometry(50, 30, 2, 17);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("QWidget#widget{border-left: 1px solid rgba(255, 255, 255, 64);}"));
    auto *label = new QLabel(QStringLiteral("ORVEX II"), area);
    label->setObjectName(QStringLiteral("lb_orvex_ii"));
    label->setGeometry(60, 27, 161, 24);
    label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    return area;
}

QWidget *orvex_kernel_fm_c::make_window_buttons()
{
    auto *area = make_widget(this, QStringLiteral("wg_windows_control_area"));
    area->setFixedWidth(152);
    auto *grid = new QGridLayout(area);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    grid->setSpacing(0);
    const QString folder = QStringLiteral(":/resource/graphic/windows_control/");
    m_minimize = make_window_button(area, QStringLiteral("btn_minimized"), folder + QStringLiteral("win-minize.png"));
    m_maximize = make_window_button(area, QStringLiteral("btn_maximized"), folder + QStringLiteral("win-maximize.png"));
    m_maximize->setCheckable(false);
    m_close = make_window_button(area, QStringLiteral("btn_close"), folder + QStringLiteral("win-close.png"));
    grid->addWidget(m_minimize, 0, 0);
    grid->addWidget(m_maximize, 0, 1);
    grid->addWidget(m_close, 0, 2);
    connect(m_minimize, &QAbstractButton::clicked, this, &orvex_kernel_fm_c::on_btn_minimized_clicked);
    connect(m_maximize, &QAbstractButton::clicked, this, &orvex_kernel_fm_c::on_btn_maximized_clicked);
    connect(m_close, &QAbstractButton::clicked, this, &orvex_kernel_fm_c::on_btn_close_clicked);
    return area;
}

QWidget *orvex_kernel_fm_c::make_side_bar()
{
    auto *bar = make_widget(m_overlay_area, QStringLiteral("wg_side_bar_area"));
    bar->setFixedWidth(side_bar_width);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(background_style(bar->objectName()));
    auto *grid = make_grid(bar, QStringLiteral("gridLayout_6"), QMargins(0, 0, 0, 48));

    m_back_area = make_widget(bar, QStringLiteral("wg_back"));
    m_back_area->setFixedSize(side_bar_width, 94);
    m_back = new zorvik_fade_button_c(m_back_area);
    m_back->setObjectName(QStringLiteral("btn_back"));
    m_back->setGeometry(0, 0, 48, 48);
    m_back->setFocusPolicy(Qt::NoFocus);
    m_back->set_normal_pixmap(kit::picture(QStringLiteral(":/resource/graphic/settings/back_normal.png")));
    m_back->set_hover_pixmap(kit::picture(QStringLiteral(":/resource/graphic/settings/back_press.png")));
    m_back->set_press_pixmap(kit::picture(QStringLiteral(":/resource/graphic/settings/back_press.png")));
    connect(m_back, &QAbstractButton::clicked, this, &orvex_kernel_fm_c::on_btn_back_clicked);
    grid->addWidget(m_back_area, 0, 0);

    m_device_controls = make_widget(bar, QStringLiteral("wg_device_controls"));
    m_device_controls->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_bookmarks = new zorvik_tab_c(m_device_controls);
    m_bookmarks->setObjectName(QStringLiteral("buttons_tab"));
    m_bookmarks->setMinimumHeight(96);
    m_bookmarks->set_current_tab(0);
    m_bookmarks->set_tab_height(46);
    m_bookmarks->setProperty("HoverColor", QColor(Qt::white));
    make_grid(m_device_controls, QStringLiteral("gridLayout_8"))->addWidget(m_bookmarks, 0, 0);
    connect(m_bookmarks, &tab_bar_c::selectingTabChanged, this, &orvex_kernel_fm_c::on_buttons_tab_selectingTabChanged);
    grid->addWidget(m_device_controls, 1, 0, Qt::AlignTop);
    grid->setRowStretch(1, 1);

    auto *line = new QFrame(bar);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 2, 0);

    m_controls = make_widget(bar, QStringLiteral("wg_controls"));
    m_controls->setFixedWidth(side_bar_width);
    grid->addWidget(m_controls, 3, 0);
    return bar;
}

QWidget *orvex_kernel_fm_c::make_content()
{
    m_module_content = make_widget(m_overlay_area, QStringLiteral("wg_module_content"));
    m_module_content->setMinimumHeight(500);
    auto *grid = make_grid(m_module_content, QStringLiteral("gridLayout_5"), QMargins(2, 0, 0, 24));
    // Only a stack of pages: no tab bar, so no Ctrl+Tab either.
    m_pages = new QStackedWidget(m_module_content);
    m_pages->setObjectName(QStringLiteral("wg_tabwidget"));
    m_layout_tab = make_main_page();
    m_pages->addWidget(m_layout_tab);
    m_device_tab = make_widget(m_pages, QStringLiteral("tab_device_widget"));
    m_pages->addWidget(m_device_tab);
    m_pages->setCurrentWidget(m_layout_tab);
    connect(m_pages, &QStackedWidget::currentChanged, this, &orvex_kernel_fm_c::on_wg_tabwidget_currentChanged);
    grid->addWidget(m_pages, 0, 0);
    return m_module_content;
}

QWidget *orvex_kernel_fm_c::make_main_page()
{
    auto *page = make_widget(m_pages, QStringLiteral("tab_layout_widget"));
    page->setStyleSheet(QStringLiteral("QWidget#tab_layout_widget{background: transparent;}"));
    auto *grid = make_grid(page, QStringLiteral("gridLayout_10"), QMargins(0, 0, 10, 0));
    auto *space = make_widget(page, QStringLiteral("space_margin_layout"));
    space->setFixedHeight(10);
    m_banner_bar = new banner_bar_c(this, space, page);
    grid->addWidget(m_banner_bar, 0, 0);
    grid->addWidget(space, 1, 0);

    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("scrollArea_devices"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#scrollArea_devices{background: transparent;}"
                                         "QScrollBar:vertical{width: 12px;}"));
    scroll->viewport()->setAutoFillBackground(false);
    m_devices_content = make_widget(scroll, QStringLiteral("scrollAreaDevicesWidgetContents"));
    m_devices_content->setStyleSheet(
        QStringLiteral("QWidget#scrollAreaDevicesWidgetContents{background: transparent;}"));
    scroll->setWidget(m_devices_content);
    grid->addWidget(scroll, 2, 0);
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), 3, 0);
    setTabOrder(m_pages, scroll);
    return page;
}

QPropertyAnimation *orvex_kernel_fm_c::make_fade_animation(QWidget *widget)
{
    return opacity_fade(widget, this);
}

void orvex_kernel_fm_c::make_fades()
{
    m_back_fade = make_fade_animation(m_back_area);
    // The button is the context: a fade stopped while the form is being destroyed no longer reaches it.
    connect(m_back_fade, &QAbstractAnimation::finished, m_back, [this] {
        if (m_back_fade->direction() == QAbstractAnimation::Backward)
            m_back->hide();
    });
    m_controls_fade = make_fade_animation(m_device_controls);
}

void orvex_kernel_fm_c::fade_in_page(QWidget *page)
{
    auto *animation = opacity_fade(page, page);
    connect(animation, &QAbstractAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
