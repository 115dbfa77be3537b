#include "mainwindow/orvex_kernel_fm.h"
#include "mainwindow/banner/banner_bar.h"
#include "mainwindow/overlay/overlay.h"
#include "mainwindow/title_bar/notify_center_btn.h"
#include "mainwindow/title_bar/process.h"
#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_colorize_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/tabs/zorvik_tab.h"
#include "widgets/tooltips/mini_tooltip.h"

#include <QCloseEvent>
#include <QDataStream>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QToolTip>

namespace {

const QString maximize_picture = QStringLiteral(":/resource/graphic/windows_control/win-maximize.png");
const QString restore_picture = QStringLiteral(":/resource/graphic/windows_control/win-custom.png");

namespace text {
constexpr u32 close = 908;
constexpr u32 back = 1082;
constexpr u32 maximize = 1100;
constexpr u32 minimize = 1101;
constexpr u32 restore = 1114;
constexpr u32 notifications = 246;
constexpr u32 busy = 1183;
} // namespace text

const QColor busy_tooltip_background(32, 39, 49);

qint16 read_qint16(QDataStream &stream)
{
    qint16 value = 0;
    stream >> value;
    return stream.status() == QDataStream::Ok ? value : 0;
}

} // namespace

orvex_kernel_fm_c::orvex_kernel_fm_c(interface_i *kernel, QWidget *parent)
    : frameless_window_c(parent), m_kernel(kernel)
{
    setup_ui();
    m_bell = new notify_center_btn_c(m_notification_button);
    m_bell->setGeometry(0, 0, 32, 32);
    m_bell->setFixedSize(32, 32);
    connect(m_bell, &QAbstractButton::clicked, this, &orvex_kernel_fm_c::notify_center_btn_clicked);
    attach_title_bar(this);
    for (const char *name :
         {"wg_logo_area", "wg_windows_control_area", "wg_global_profile_area", "wg_notification_area",
          "wg_title_bar_area", "wg_side_bar_area", "wg_module_content", "wg_device_controls", "wg_process_area"})
        add_caption_widget(findChild<QWidget *>(QLatin1String(name)));

    m_relayout_timer.setSingleShot(true);
    connect(&m_relayout_timer, &QTimer::timeout, this, &orvex_kernel_fm_c::module_device_layout_timer_triggered);

    m_layoutor = std::make_unique<module_layoutor_c>(module_mgr(), m_devices_content);
    m_tooltip_font = new QWidget(this);
    m_tooltip_font->hide();

    auto *label = findChild<QWidget *>(QStringLiteral("lb_orvex_ii"));
    add_text_item(label, QStringLiteral("KELVANE"), 13, 0.05);
    apply_text_font(label);
    add_text_item(m_bell, QStringLiteral("KELVANE"), 9, 0.05);
    add_text_item(m_tooltip_font, QStringLiteral("KELVANE"), 13, 0.05);
    apply_text_font(m_bell);
    attach_language_manager(m_kernel);
    if (auto *listeners = query<listener_mgr_i>(module_mgr()))
        listeners->add_listener(static_cast<form_base_c *>(this));

    m_back->hide();
    m_pages->setCurrentWidget(m_layout_tab);
    // No count yet: the badge shrinks from its starting size to that of none.
    m_bell->set_count(0);
    build_side_bar();
    m_status_line = new process_fm_c(m_process_area);
    m_status_line->show();
    add_caption_widget(m_status_line);
    // The hints on the buttons that a busy device module holds back.
    m_close_tooltip = make_busy_tooltip(m_close);
    m_bell_tooltip = make_busy_tooltip(m_bell);
    subscribe_messages(this, {MSG_SHOW_MAIN_WINDOW, MSG_SHOW_DEVICE_PAGE, MSG_OPEN_HELP_PAGE, MSG_MODULE_PAGE_CLOSED,
                              MSG_MODULE_LAYOUT_CHANGED, MSG_DEVICE_UNSUPPORTED, MSG_DEVICE_CONNECTED,
                              MSG_DEVICE_DISCONNECTED, MSG_BANNER_MESSAGE_COUNT_EVENT, MSG_INSTALL_UPDATES,
                              MSG_MODULE_REQUEST, MSG_MODULE_STATE_CHANGED});
}

orvex_kernel_fm_c::~orvex_kernel_fm_c()
{
    // The host reports to this form when it goes: it goes while the form is still whole.
    delete m_overlay_host.data();
    m_close_tooltip.reset();
    m_bell_tooltip.reset();
    unsubscribe_messages(this);
    if (auto *listeners = query<listener_mgr_i>(module_mgr()))
        listeners->remove_listener(static_cast<form_base_c *>(this));
    if (auto *module = find_module(m_shown_type))
        module->hide();
    m_layoutor.reset();
}

std::unique_ptr<mini_tooltip_c> orvex_kernel_fm_c::make_busy_tooltip(QWidget *target)
{
    auto hint = std::make_unique<mini_tooltip_c>();
    hint->set_target(target, Qt::BottomEdge, Qt::AlignRight);
    hint->set_text_alignment(Qt::AlignLeft);
    hint->set_background_color(busy_tooltip_background);
    hint->set_text(get_translated_text(text::busy));
    hint->set_manual_mode();
    return hint;
}

void *orvex_kernel_fm_c::query_interface(const iid &asked)
{
    if (asked == module_mgr_listener_i::id)
        return static_cast<module_mgr_listener_i *>(this);
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

module_mgr_i *orvex_kernel_fm_c::module_mgr() const
{
    auto *owner = query<module_mgr_owner_i>(m_kernel);
    return owner ? owner->module_mgr() : nullptr;
}

device_module_i *orvex_kernel_fm_c::find_module(u16 type) const
{
    auto *modules = module_mgr();
    return modules && type ? modules->find_module(type) : nullptr;
}

void orvex_kernel_fm_c::show_centered()
{
    show();
    if (auto *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->geometry()));
    module_device_layout_timer_triggered();
    reload_banners();
}

void orvex_kernel_fm_c::reload_banners()
{
    m_banner_bar->reload();
    m_banner_bar->layout_bar(m_module_content->width());
}

void orvex_kernel_fm_c::set_notification_count(u32 count)
{
    m_bell->set_count(int(count));
}

void orvex_kernel_fm_c::notify_center_btn_clicked()
{
    auto *owner = query<notification_center_owner_i>(m_kernel);
    auto *centre = owner ? owner->notification_center() : nullptr;
    if (!centre)
        return;
    if (centre->is_panel_visible())
        centre->hide_panel();
    else if (!m_overlay_host)
        centre->show_panel();
}

QRect orvex_kernel_fm_c::control_buttons_geometry() const
{
    return m_controls->geometry();
}

QRect orvex_kernel_fm_c::overlay_area_geometry() const
{
    return m_overlay_area->geometry();
}

QSize orvex_kernel_fm_c::device_tab_size() const
{
    return m_device_tab->size();
}

orvex_overlay_i *orvex_kernel_fm_c::overlay_host(bool create)
{
    if (!m_overlay_host && create) {
        m_overlay_host = new overlay_fm_c([this] { forget_overlay_host(); }, m_main, m_overlay_area);
        m_overlay_host->hide();
    }
    return m_overlay_host.data();
}

void orvex_kernel_fm_c::retranslate(u16)
{
    m_back->setToolTip(to_title_case(get_translated_text(text::back)));
    m_minimize->setToolTip(to_title_case(get_translated_text(text::minimize)));
    m_close->setToolTip(to_title_case(get_translated_text(text::close)));
    m_bell->setToolTip(to_title_case(get_translated_text(text::notifications)));
    // The text that fits the window's state, in title case like the other buttons' until the state
    // changes.
    update_maximize_button();
    m_maximize->setToolTip(to_title_case(m_maximize->toolTip()));
    if (m_shown_type)
        rebuild_bookmarks(false);
    retitle_side_bar();
    build_side_bar();
}

void orvex_kernel_fm_c::apply_tooltip_font()
{
    QToolTip::setFont(m_tooltip_font->font());
}

void orvex_kernel_fm_c::module_device_layout_timer_triggered()
{
    if (m_layoutor)
        m_layoutor->relayout();
    build_side_bar();
}

void orvex_kernel_fm_c::on_btn_close_clicked()
{
    close();
}

void orvex_kernel_fm_c::on_btn_minimized_clicked()
{
    showMinimized();
}

void orvex_kernel_fm_c::on_btn_send_logout_clicked()
{
    if (released_ptr<login_service_i> service{create_component<login_service_i>(comp_type::login_service)})
        service->logout();
}

void orvex_kernel_fm_c::on_btn_send_login_clicked()
{
    if (released_ptr<login_service_i> service{create_component<login_service_i>(comp_type::login_service)})
        service->login(0, 0xFFFFFFFFu);
}

void orvex_kernel_fm_c::on_btn_maximized_clicked()
{
    if (windowState() == Qt::WindowNoState)
        showMaximized();
    else if (windowState() == Qt::WindowMaximized)
        showNormal();
}

void orvex_kernel_fm_c::update_maximize_button()
{
    if (windowState() == Qt::WindowNoState) {
        m_maximize->set_pixmap(kit::picture(maximize_picture));
        m_maximize->setToolTip(get_translated_text(text::maximize));
    } else if (windowState() == Qt::WindowMaximized) {
        m_maximize->set_pixmap(kit::picture(restore_picture));
        m_maximize->setToolTip(get_translated_text(text::restore));
    } else {
        m_maximize->set_pixmap(QPixmap());
    }
    m_maximize->update();
}

void orvex_kernel_fm_c::post_resized()
{
    const QSize size = device_tab_size();
    post_message(MSG_MAIN_WINDOW_RESIZED, make_payload(qint32(size.width()), qint32(size.height())));
}

void orvex_kernel_fm_c::showEvent(QShowEvent *event)
{
    frameless_window_c::showEvent(event);
    update_maximize_button();
    post_message(MSG_MAIN_WINDOW_READY);
}

void orvex_kernel_fm_c::closeEvent(QCloseEvent *event)
{
    post_message(MSG_NOTIFICATION_REFRESH);
    event->accept();
    Q_EMIT closed();
}

void orvex_kernel_fm_c::resizeEvent(QResizeEvent *event)
{
    frameless_window_c::resizeEvent(event);
    m_banner_bar->layout_bar(m_module_content->width());
    post_resized();
}

void orvex_kernel_fm_c::changeEvent(QEvent *event)
{
    frameless_window_c::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    update_maximize_button();
    post_resized();
    if (windowState() == Qt::WindowMinimized)
        post_message(MSG_MAIN_WINDOW_MINIMIZED);
}

void orvex_kernel_fm_c::request_relayout()
{
    m_relayout_timer.start(relayout_delay_ms);
}

void orvex_kernel_fm_c::customEvent(QEvent *event)
{
    if (event->type() == relayout_event) {
        request_relayout();
    } else if (event->type() == show_device_page_event) {
        QByteArray bytes = static_cast<custom_event_c *>(event)->payload().toByteArray();
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        const u16 type = u16(read_qint16(stream));
        const u16 page = bytes.size() > 2 ? u16(read_qint16(stream)) : 0;
        show_device_page(type, page);
    }
}

void orvex_kernel_fm_c::on_module_loaded(u16)
{
    post_custom_event(this, relayout_event);
}

void orvex_kernel_fm_c::on_module_unloading(u16 type)
{
    if (m_layoutor)
        m_layoutor->remove_panel(type);
    if (type == m_shown_type) {
        m_shown_type = 0;
        m_pages->setCurrentWidget(m_layout_tab);
    }
}

void orvex_kernel_fm_c::on_module_unloaded(u16 type)
{
    if (type == m_shown_type || !m_shown_type)
        m_shown_type = 0;
    post_custom_event(this, relayout_event);
}
