#include "kernel/tray/system_tray_fm.h"
#include "kernel/main_window.h"
#include "kernel/orvex_kernel.h"
#include "kernel/tray/system_tray_device_fm.h"
#include "shared/kernel_access.h"
#include "shared/services.h"
#include "shared/settings_accessors.h"
#include "widgets/base/make_widget.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_colorize_button.h"
#include "widgets/lists/zorvik_scrollbar.h"
#include "widgets/tooltips/mini_tooltip.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <utility>

namespace {

constexpr int popup_width = 400;
constexpr int popup_height = 356;
constexpr int popup_max_height = 780;
constexpr int frame_height = 145;
constexpr qint64 boot_window_secs = 180;

namespace text {
constexpr u32 quit = 244;
constexpr u32 launch = 245;
constexpr u32 quit_busy = 1183;
} // namespace text

const QString scroll_style = QStringLiteral(
    "QScrollArea{border:none;background:transparent;background-attachment:scroll;}"
    "QScrollBar:vertical{width:26px;margin:0px 13px 0px 7px;border-radius:2px;background:rgb(32, 39, 49);}"
    "QScrollBar::handle:vertical{background:rgb(79, 82, 86);border-radius:2px;min-height:20px;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}");

zorvik_colorize_button_c *make_action(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new zorvik_colorize_button_c(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setProperty("NormalColor", QColor(255, 255, 255, 153));
    button->setProperty("IconAlignStyle", 0);
    return button;
}

/// The pop-up's dark rounded ground with its shadow.
QWidget *build_content(QWidget *parent)
{
    QWidget *content = make_widget(parent, "wg_content");
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(QStringLiteral("QWidget#wg_content{\t\n\tbackground-color: rgb(18, 21, 26);\n    "
                                          "border-radius: 6px;\n    border-radius: 6px;\t\n}"));
    auto *shadow = new QGraphicsDropShadowEffect(content);
    shadow->setColor(QColor(0, 0, 0, 255));
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(20);
    content->setGraphicsEffect(shadow);
    return content;
}

} // namespace

system_tray_fm_c::system_tray_fm_c(MainWindow *owner, orvex_kernel_c *kernel, QWidget *parent)
    : QDialog(parent), m_owner(owner), m_kernel(kernel)
{
    build();
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(true);
    installEventFilter(this);
    m_top->installEventFilter(this);
    // The list narrows when its scroll bar appears, after the window's own resize: the entries follow
    // it, so that their right ends stay in view beside the bar.
    m_contents->installEventFilter(this);
    if (auto *listeners = query<listener_mgr_i>(service<module_mgr_i>()))
        listeners->add_listener(static_cast<form_base_c *>(this));
    add_text_item(findChild<QLabel *>(QStringLiteral("lb_orvex_ii")), QStringLiteral("KELVANE"), 13, 0.05);
    add_text_item(m_quit, QStringLiteral("KELVANE"), 14, 0.05);
    add_text_item(m_launch, QStringLiteral("KELVANE"), 14, 0.05);
    attach_to_kernel();
    refresh_devices();
    m_created = QDateTime::currentDateTime();
    m_quit_tooltip = new mini_tooltip_c;
    m_quit_tooltip->set_target(m_quit, Qt::TopEdge, Qt::AlignCenter);
    m_quit_tooltip->set_text_alignment(Qt::AlignLeft);
    m_quit_tooltip->set_background_color(QColor(32, 39, 49));
    m_quit_tooltip->set_text(get_translated_text(text::quit_busy));
    m_quit_tooltip->set_manual_mode();
}

system_tray_fm_c::~system_tray_fm_c()
{
    delete m_quit_tooltip;
    if (auto *listeners = query<listener_mgr_i>(service<module_mgr_i>()))
        listeners->remove_listener(static_cast<form_base_c *>(this));
    qDeleteAll(m_entries);
    m_entries.clear();
}

void system_tray_fm_c::build()
{
    setObjectName(QStringLiteral("system_tray_fm"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(popup_width, popup_height);
    setMaximumSize(popup_width, popup_max_height);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(10, 10, 10, 10);

    QWidget *content = build_content(this);
    grid->addWidget(content, 0, 0);
    auto *rows = new QGridLayout(content);
    rows->setObjectName(QStringLiteral("gridLayout_2"));
    rows->setHorizontalSpacing(0);
    rows->setVerticalSpacing(4);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->addWidget(build_header(content), 0, 0);
    rows->addWidget(build_device_list(content), 1, 0);
    rows->addWidget(build_actions(content), 2, 0);
    connect(m_quit, &QAbstractButton::clicked, this, &system_tray_fm_c::on_btn_quit_clicked);
    connect(m_launch, &QAbstractButton::clicked, this, &system_tray_fm_c::on_btn_launch_clicked);
    connect(m_minimized, &QAbstractButton::clicked, this, &system_tray_fm_c::on_btn_minimized_clicked);
}

QWidget *system_tray_fm_c::build_header(QWidget *content)
{
    m_top = make_widget(content, "wg_top");
    m_top->setFixedHeight(40);
    m_top->setMouseTracking(true);
    auto *header = new QGridLayout(m_top);
    header->setObjectName(QStringLiteral("gridLayout_3"));
    header->setHorizontalSpacing(6);
    header->setVerticalSpacing(0);
    header->setContentsMargins(0, 0, 0, 0);
    QWidget *logo = make_widget(m_top, "wg_logo");
    logo->setFixedSize(24, 24);
    logo->setStyleSheet(QStringLiteral("background-image: url(:/resource/graphic/Brandmark.png);"));
    header->addWidget(logo, 0, 0, 2, 1);
    QWidget *separator = make_widget(m_top, "widget_4");
    separator->setFixedWidth(1);
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setStyleSheet(
        QStringLiteral("QWidget{\n\tborder:none;\n\tborder-left-width:1px;\n\tborder-left-style:"
                       "solid;\n\tborder-left-color: rgba(255, 255, 255, 64);\n\tmargin-top:12px;\n}"));
    header->addWidget(separator, 0, 1, 2, 1);
    auto *title = new QLabel(QStringLiteral("ORVEX II"), m_top);
    title->setObjectName(QStringLiteral("lb_orvex_ii"));
    title->setFixedHeight(24);
    title->setStyleSheet(QStringLiteral("QLabel#lb_orvex_ii{\n\tcolor:white;\n}"));
    header->addWidget(title, 0, 3, 2, 1);
    header->setColumnStretch(3, 1);
    m_minimized = new zorvik_colorize_button_c(m_top);
    m_minimized->setObjectName(QStringLiteral("btn_minimized"));
    m_minimized->setFixedSize(40, 28);
    m_minimized->setProperty("Pixmap",
                             kit::picture(QStringLiteral(":/resource/graphic/windows_control/win-minize.png")));
    m_minimized->setProperty("HoverBackgroundColor", QColor(255, 255, 255, 25));
    m_minimized->setProperty("SelectBackgroundColor", QColor(255, 255, 255, 25));
    m_minimized->setProperty("IconAlignStyle", 0);
    header->addWidget(m_minimized, 0, 4);
    header->addWidget(make_widget(m_top, "wg_close_btn_space"), 1, 4);
    return m_top;
}

QWidget *system_tray_fm_c::build_device_list(QWidget *content)
{
    QWidget *devices = make_widget(content, "wg_devices");
    auto *device_grid = new QGridLayout(devices);
    device_grid->setObjectName(QStringLiteral("gridLayout_5"));
    device_grid->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(devices);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setVerticalScrollBar(new zorvik_scrollbar_c(m_scroll));
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(scroll_style);
    m_contents = make_widget(m_scroll, "scrollAreaWidgetContents");
    m_contents->setGeometry(0, 0, 348, 212);
    m_contents->setStyleSheet(QStringLiteral("QWidget#scrollAreaWidgetContents{\n\tbackground:transparent;\n}"));
    m_scroll->setWidget(m_contents);
    device_grid->addWidget(m_scroll, 0, 0);
    return devices;
}

QWidget *system_tray_fm_c::build_actions(QWidget *content)
{
    QWidget *bottom = make_widget(content, "wg_bottom");
    bottom->setFixedHeight(44);
    auto *actions = new QGridLayout(bottom);
    actions->setObjectName(QStringLiteral("gridLayout_4"));
    actions->setContentsMargins(0, 12, 0, 0);
    m_quit = make_action(bottom, "btn_quit", QStringLiteral("QUIT"));
    m_launch = make_action(bottom, "btn_launch", QStringLiteral("LAUNCH"));
    actions->addWidget(m_quit, 0, 0);
    actions->addWidget(m_launch, 0, 1);
    return bottom;
}

void *system_tray_fm_c::query_interface(const iid &asked)
{
    if (asked == module_mgr_listener_i::id)
        return static_cast<module_mgr_listener_i *>(this);
    return form_base_c::query_interface(asked);
}

void system_tray_fm_c::retranslate(u16)
{
    m_quit->setText(get_translated_text(text::quit));
    m_launch->setText(get_translated_text(text::launch));
}

void system_tray_fm_c::show_at(const QPoint &anchor)
{
    m_anchor = anchor;
    refresh_devices();
    place();
    exec();
}

void system_tray_fm_c::refresh_devices()
{
    auto *modules = service<module_mgr_i>();
    // Resizing the window below comes back here through the resize event.
    if (!modules || m_refreshing)
        return;
    m_refreshing = true;
    const QList<system_tray_device_fm_c *> old = m_entries;
    m_entries.clear();
    QList<u16> types = modules->loaded_types();
    if (m_kernel && !m_kernel->is_eula_agreed())
        types.clear();
    for (u16 type : types) {
        if (!modules->find_module(type))
            continue;
        const u16 master = get_master_type(type);
        // The live list is searched as well as the old one: a family whose entry was created on
        // this pass would otherwise get a second one.
        auto same_family = [&](system_tray_device_fm_c *entry) {
            return entry->type() == type || get_master_type(entry->type()) == master;
        };
        auto live = std::find_if(m_entries.begin(), m_entries.end(), same_family);
        if (live != m_entries.end()) {
            if (type != master && (*live)->type() == type)
                (*live)->set_type(master);
            continue;
        }
        auto found = std::find_if(old.begin(), old.end(), same_family);
        system_tray_device_fm_c *entry = found != old.end() ? *found : nullptr;
        if (!entry) {
            entry = new system_tray_device_fm_c(this, m_contents);
            entry->set_type(type);
            entry->show();
        }
        m_entries.append(entry);
    }
    // Entries that no type took over would stay visible and keep hearing their module.
    for (system_tray_device_fm_c *entry : old)
        if (!m_entries.contains(entry))
            delete entry;
    lay_out_entries();
    const int area = std::max(10, entry_pitch * int(m_entries.size()) - 12);
    m_contents->setFixedHeight(area);
    resize(width(), area + frame_height);
    m_refreshing = false;
    place();
}

void system_tray_fm_c::lay_out_entries()
{
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries[i]->setGeometry(0, entry_pitch * i, m_contents->width(), m_entries[i]->height());
}

void system_tray_fm_c::place()
{
    // Any point is an anchor, the screen's origin too; before the first showing there is none.
    if (!m_anchor)
        return;
    const QPoint anchor = *m_anchor;
    QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        return;
    const QRect bounds = screen->geometry();
    int x = anchor.x();
    int y = anchor.y() - height();
    if (x + width() > bounds.right())
        x = bounds.right() - width();
    // Without tray geometry the anchor is the cursor, and a panel may sit at the top: the window
    // stays on the screen.
    x = std::max(x, bounds.left());
    if (y < bounds.top())
        y = std::min(anchor.y(), bounds.bottom() - height());
    move(x, std::max(y, bounds.top()));
}

void system_tray_fm_c::update_quit_state()
{
    auto *modules = service<module_mgr_i>();
    if (!modules)
        return;
    bool busy = false;
    for (u16 i = 0; i < modules->module_count() && !busy; ++i)
        if (device_module_i *module = modules->module_at(i))
            busy = module->module_state() == 6;
    m_quit->setEnabled(!busy);
    if (busy)
        m_quit_tooltip->set_hover_mode();
    else
        m_quit_tooltip->set_manual_mode();
}

void system_tray_fm_c::on_module_loaded(u16)
{
    refresh_devices();
}

void system_tray_fm_c::on_module_unloaded(u16 type)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if ((*it)->type() == type) {
            delete *it;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    refresh_devices();
}

void system_tray_fm_c::open_main_window()
{
    if (m_kernel && !m_kernel->has_main_window())
        m_kernel->show_main_window();
}

bool system_tray_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_top && event->type() >= QEvent::MouseButtonPress && event->type() <= QEvent::MouseMove &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (auto *kernel = kernel_part<orvex_kernel_i>(); kernel && !kernel->has_main_window())
            kernel->show_main_window();
        close();
        return true;
    }
    if (watched == m_contents && event->type() == QEvent::Resize)
        lay_out_entries();
    if (watched == this && event->type() == QEvent::WindowDeactivate && isVisible()) {
        // A tooltip of the pop-up's own takes the activation without leaving it.
        QWidget *active = QApplication::activeWindow();
        if (!active || active->window() != m_quit_tooltip)
            close();
    }
    return QDialog::eventFilter(watched, event);
}

void system_tray_fm_c::showEvent(QShowEvent *event)
{
    if (service<module_mgr_i>())
        update_quit_state();
    refresh_devices();
    QDialog::showEvent(event);
}

void system_tray_fm_c::resizeEvent(QResizeEvent *event)
{
    refresh_devices();
    QDialog::resizeEvent(event);
}

void system_tray_fm_c::hideEvent(QHideEvent *event)
{
    // Every way of closing hides the pop-up: a click outside, Escape, the header and the buttons.
    if (m_owner && m_owner->tray_popup() == this)
        m_owner->drop_tray_popup();
    QDialog::hideEvent(event);
}

void system_tray_fm_c::on_btn_launch_clicked()
{
    if (!m_kernel)
        return;
    open_main_window();
    close();
}

void system_tray_fm_c::on_btn_minimized_clicked()
{
    close();
}

void system_tray_fm_c::on_btn_quit_clicked()
{
    if (m_created.secsTo(QDateTime::currentDateTime()) <= boot_window_secs)
        send_usage_event(1, QString(), QStringLiteral("Close_After_Bootup"), QStringLiteral("0"), QStringLiteral("1"),
                         QString());
    QCoreApplication::quit();
}

void send_usage_event(u16 type, QString category_suffix, QString action, const QString &old_value,
                      const QString &new_value, QString extra)
{
    auto *analytics = service<google_analytics_tool_i>();
    if (!analytics || !service<settings_tool_i>())
        return;
    QString name = get_type_name(type);
    name.replace(u' ', u'_');
    category_suffix.replace(u' ', u'_');
    if (old_value == new_value || name.isEmpty())
        return;
    analytics->send_event(QStringLiteral("Click"), name + u'_' + category_suffix, std::move(action), old_value,
                          new_value, std::move(extra));
}
