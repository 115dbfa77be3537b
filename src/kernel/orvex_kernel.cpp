#include "kernel/orvex_kernel.h"
#include "devices/modules/module_mgr.h"
#include "kernel/comp_creator.h"
#include "kernel/fonts.h"
#include "kernel/ipc_frame.h"
#include "kernel/ipc_server.h"
#include "kernel/process_detecter.h"
#include "kernel/raygun.h"
#include "kernel/static_data_mgr.h"
#include "kernel/tray/battery_tray_icon.h"
#include "kernel/tray/notify_update_fm.h"
#include "macros/manager/library_menu_groups.h"
#include "macros/manager/macro_mgr.h"
#include "macros/page/macro_mgr_fm.h"
#include "mainwindow/orvex_kernel_fm.h"
#include "mainwindow/overlay/queue_overlay_mgr.h"
#include "server/campaigns/banner_mgr.h"
#include "server/campaigns/campaigns.h"
#include "server/eula/eula_handler.h"
#include "server/help/faq.h"
#include "server/help/support.h"
#include "settings/general_settings_mgr.h"
#include "settings/legacy/orvex_1_ipc_socket.h"
#include "settings/migration/download_orvex_1_overlay_fm.h"
#include "shared/byte_reader.h"
#include "shared/file_save.h"
#include "shared/kernel_access.h"
#include "shared/language_index.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"
#include "update/auto_updater.h"

#include <QApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include "kernel/quick_guide.h"
#include "platform/file_names.h"

namespace {

const QString settings_file_name = QStringLiteral("OrvexSettings.ini");
const QString general_group = QStringLiteral("GeneralSettings");
const QString language_key = QStringLiteral("Language");
constexpr int leftovers_delay_ms = 2000;
/// After the user declined the agreement, the window closes once the overlay has gone.
constexpr int decline_close_delay_ms = 150;
/// An update downloaded in an earlier run waits to be installed.
constexpr u16 suite_type = 1;
constexpr u32 text_update_ready_title = 1157;
constexpr u32 text_update_ready_text = 1159;
constexpr u32 text_update_ready_action = 1160;

const char tooltip_style[] =
    "        QToolTip{            background-color: rgb(32, 39, 49);            border-radius:4px;"
    "            color:rgba(255, 255, 255, 204);            margin:7px        }";

QString library_path(const QString &name)
{
    return application_dir() + QString::fromStdString(platform::library_file(name.toStdString()));
}

} // namespace

orvex_kernel_c::orvex_kernel_c(QWidget *main_window) : m_main_window(main_window)
{
    log_line(QStringLiteral("Orvex kernel start"));
    // The application folder keeps its permissions: it is never opened to other users.
    m_update_log = std::make_unique<log_c>();
    m_update_log->open(data_dir(), QStringLiteral("Auto_Update"));
    set_update_log(m_update_log.get());
}

void *orvex_kernel_c::query_interface(const iid &asked)
{
    return answer_query<orvex_kernel_i, listener_mgr_i, language_mgr_i, module_mgr_owner_i, translator_mgr_owner_i,
                        settings_tool_owner_i, general_settings_mgr_owner_i, system_volume_monitor_owner_i,
                        mic_monitor_owner_i, notification_center_owner_i, macro_mgr_owner_i, message_center_owner_i,
                        main_widget_owner_i, lumafx_mgr_owner_i, static_data_mgr_owner_i, auto_updater_owner_i,
                        main_frame_owner_i, support_owner_i, google_analytics_tool_owner_i, low_battery_center_owner_i,
                        plugin_mgr_owner_i, win_msg_processor_mgr_i, generic_usage_i, ipc_server_owner_i,
                        queue_overlay_mgr_owner_i, battery_tray_icon_owner_i, game_input_owner_i, device_refresh_i,
                        update_notice_i, msg_observer_i>(this, asked);
}

template <class I>
released_ptr<I> orvex_kernel_c::create(u16 type)
{
    return released_ptr<I>(m_factory ? static_cast<I *>(m_factory->create(type, I::id)) : nullptr);
}

QLibrary *orvex_kernel_c::load_module_library(const QString &name)
{
    const QString path = library_path(name);
    if (!QFileInfo::exists(path)) {
        log_line(QStringLiteral("Try to load %1, but dll not exist.").arg(path), true);
        return nullptr;
    }
    auto *library = new QLibrary(path, this);
    if (!library->load()) {
        log_line(QStringLiteral("Try to load %1 failed!").arg(path), true);
        delete library;
        return nullptr;
    }
    if (auto init_module = reinterpret_cast<init_module_fn>(library->resolve("init_module")))
        init_module(m_factory.get());
    log_line(QStringLiteral("Load %1 success.").arg(path));
    return library;
}

void orvex_kernel_c::init()
{
    // What saves killed at their rename left beside the suite's files goes before anything is read.
    remove_save_leftovers(data_dir());
    m_factory = std::make_unique<comp_creator_c>();
    set_comp_creator(m_factory.get());
    m_factory->set_owner(static_cast<orvex_kernel_i *>(this));

    load_services();
    load_translator();
    m_settings_mgr.reset(new general_settings_mgr_c(this));
    load_light_effects();
    // The library is loaded at once: the plug-in manager answers plug-in 2 with it from its
    // creation on, and the shared key-function tree takes its groups below.
    m_macro_mgr = std::make_unique<macro_mgr_c>();
    m_macro_mgr->set_page_factory([](macro_mgr_c *mgr) -> macro_page_i * { return new macro_mgr_fm_c(mgr); });
    query<macro_mgr_i>(static_cast<plugin_i *>(m_macro_mgr.get()))->init();
    load_plugin_manager();
    register_fonts();
    qApp->setStyleSheet(QLatin1String(tooltip_style));
    init_language();
    m_game_input = create<game_input_i>(comp_type::game_input);

    // Subscribes at the message centre; the plug-ins queue their overlays from the event loop.
    m_queue_overlay_mgr.reset(new queue_overlay_mgr_c);
    // The shared key-function menu exists before the device modules that show it.
    m_static_data.reset(new static_data_mgr_c(&plugin_macro_menu_groups));
    m_auto_updater = std::make_unique<auto_updater_c>(static_cast<orvex_kernel_i *>(this));
    m_faq = std::make_unique<faq_c>(static_cast<orvex_kernel_i *>(this));
    m_support.reset(new support_c(static_cast<orvex_kernel_i *>(this)));
    m_campaigns = std::make_unique<campaigns_c>();
    m_banner_mgr = std::make_unique<banner_mgr_c>();
    m_eula = std::make_unique<eula_handler_c>(static_cast<orvex_kernel_i *>(this));

    // Handed out before its first scan: the modules that it loads ask for it in their
    // `init_module`.
    auto *modules = new module_mgr_c(this);
    modules->set_legacy_offer_factory([](download_orvex_1_overlay_owner_i *owner) -> queued_overlay_form_c * {
        auto *offer = new download_orvex_1_overlay_fm_c(owner);
        offer->refresh_device_list();
        return offer;
    });
    m_module_mgr.reset(modules);
    m_module_mgr->init();
    m_ipc_server = std::make_unique<ipc_server_c>(this);
    m_legacy_link = std::make_unique<orvex_1_ipc_socket_c>(static_cast<orvex_kernel_i *>(this), this);
    m_process_detecter = std::make_unique<process_detecter_c>();
    // The devices' levels come as messages, posted by the modules once they run.
    m_battery_tray = std::make_unique<battery_tray_icon_c>();
    // The crash reports follow the devices that come and go.
    subscribe_messages(static_cast<msg_observer_i *>(this), {MSG_DEVICE_DISCONNECTED, MSG_DEVICE_CONNECTED});

    start_device_service();
    start_session_monitor();
    if (!m_volume_monitor)
        m_volume_monitor = create<system_volume_monitor_i>(comp_type::system_volume_monitor);
    if (!m_mic_monitor)
        m_mic_monitor = create<mic_monitor_i>(comp_type::mic_monitor);
    QTimer::singleShot(leftovers_delay_ms, this, &orvex_kernel_c::remove_install_leftovers);

    // The quick guide waits in the overlay queue until the main window shows it.
    m_quick_guide = std::make_unique<quick_guide_c>(find_file(setting_dir(), settings_file_name));
    m_quick_guide->queue_if_new(queue_overlay_mgr());
    offer_waiting_update();

    // Once per run, at the very end of the start.
    m_campaigns->request_campaigns_datas();
    m_banner_mgr->request_banner_datas();

    // The agreement check starts last.
    connect(m_eula.get(), &eula_handler_c::EULA_confirm_finish, this, &orvex_kernel_c::on_EULA_confirm_finish);
    m_eula->request_eula_datas();
}

void orvex_kernel_c::offer_waiting_update()
{
    if (!m_auto_updater || !m_auto_updater->check_packages())
        return;
    if (auto *center = service<notification_center_i>())
        center->add_notification(suite_type, MSG_SHOW_MAIN_WINDOW, get_translated_text(text_update_ready_title),
                                 get_translated_text(text_update_ready_text), 1,
                                 get_translated_text(text_update_ready_action), {});
    show_update_notice(false);
}

macro_mgr_i *orvex_kernel_c::macro_mgr()
{
    return query<macro_mgr_i>(static_cast<plugin_i *>(m_macro_mgr.get()));
}

void orvex_kernel_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    // The crash reports name the versions of the connected devices.
    if (msg_id != MSG_DEVICE_CONNECTED && msg_id != MSG_DEVICE_DISCONNECTED)
        return;
    byte_reader in(payload);
    const auto vendor_id = in.i16(), product_id = in.i16();
    if (!product_id)
        return;
    const u16 type = get_product_type(u16(*vendor_id), u16(*product_id));
    const QString module_key = QString::number(type) + QStringLiteral("_dll_version");
    const QString firmware_key = QString::number(type) + QStringLiteral("_FW_version");
    Raygun *reports = Raygun::instance();
    if (msg_id == MSG_DEVICE_CONNECTED) {
        reports->setCustomData(module_key, get_dll_version(type));
        reports->setCustomData(firmware_key, get_fw_version(type));
    } else {
        reports->removeCustomData(module_key);
        reports->removeCustomData(firmware_key);
    }
}

void orvex_kernel_c::refresh_for_device()
{
    if (m_auto_updater)
        m_auto_updater->search_update(false);
    if (m_faq)
        m_faq->request_faq_datas();
}

void orvex_kernel_c::show_update_notice(bool offer)
{
    if (has_main_window() || m_stopping)
        return;
    if (!m_notify_update_fm)
        m_notify_update_fm = std::make_unique<notify_update_fm>(this, nullptr);
    // Each notice says what it says now: a later offer follows a finished download too.
    m_notify_update_fm->set_downloaded(!offer);
    m_notify_update_fm->show();
}

auto_updater_i *orvex_kernel_c::auto_updater()
{
    return m_auto_updater.get();
}

bool orvex_kernel_c::is_eula_agreed() const
{
    return m_eula && (m_eula->is_agreed() || !m_eula->is_configured());
}

void orvex_kernel_c::on_EULA_confirm_finish(bool f_agree)
{
    if (!m_eula || f_agree || !m_main_form || !m_eula->is_checked())
        return;
    if (!m_eula->is_overlay_open()) {
        m_eula->show_eula_overlay();
        return;
    }
    // The user has just declined in the open overlay.
    QTimer::singleShot(decline_close_delay_ms, this, &orvex_kernel_c::close_main_window);
}

void orvex_kernel_c::load_services()
{
    m_services_library = load_module_library(QStringLiteral("Quillet.dll"));
    if (!m_services_library) {
        log_line(QStringLiteral("Initial Quillet module failed."), true);
        return;
    }
    if (!m_settings_tool)
        m_settings_tool = create<settings_tool_i>(comp_type::settings_tool);
    if (m_settings_tool)
        m_settings_tool->init();
    if (!m_message_center)
        m_message_center = create<message_center_i>(comp_type::message_center);
    if (!m_notification_center)
        m_notification_center = create<notification_center_i>(comp_type::notification_center);
    if (!m_analytics)
        m_analytics = create<google_analytics_tool_i>(comp_type::google_analytics_tool);
    if (!m_low_battery)
        m_low_battery = create<low_battery_center_i>(comp_type::low_battery_center);
    log_line(QStringLiteral("Initial Quillet module success."));
}

void orvex_kernel_c::load_translator()
{
    if (m_translator)
        return;
    m_translator_library = load_module_library(QStringLiteral("Verbano.dll"));
    if (!m_translator_library) {
        log_line(QStringLiteral("Initial translator mgr failed."), true);
        return;
    }
    m_translator = create<translator_mgr_i>(comp_type::translator_mgr);
    log_line(QStringLiteral("Initial translator mgr success."));
}

void orvex_kernel_c::load_light_effects()
{
    m_light_effect_library = load_module_library(QStringLiteral("Lumafx/Lumafx.dll"));
    if (!m_light_effect_library) {
        log_line(QStringLiteral("Initial light effect module failed."), true);
        return;
    }
    if (!m_lumafx)
        m_lumafx = create<lumafx_mgr_i>(comp_type::lumafx_mgr);
    if (m_lumafx)
        m_lumafx->set_owner(this);
    log_line(QStringLiteral("Initial light effect module success."));
}

void orvex_kernel_c::load_plugin_manager()
{
    log_line(QStringLiteral("Initial plugin manager...."), true);
    m_plugin_library = load_module_library(QStringLiteral("Plugin/Annexor.dll"));
    if (!m_plugin_library) {
        log_line(QStringLiteral("Initial plugin manager module failed."), true);
        return;
    }
    if (!m_plugin_mgr)
        m_plugin_mgr = create<plugin_mgr_i>(comp_type::plugin_mgr);
    log_line(QStringLiteral("Initial plugin manager success."));
}

void orvex_kernel_c::register_fonts()
{
    register_suite_fonts();
    // The resource library names the system's Noto families for the languages that need them.
    m_resource_library = load_module_library(QStringLiteral("Depotra.dll"));
}

void orvex_kernel_c::init_language()
{
    settings_file settings(setting_dir(), settings_file_name);
    if (settings.exists()) {
        m_language = static_cast<u16>(settings.value(general_group, language_key, 0).toUInt());
    } else {
        // Stored at once, or the next start would not know it and fall back to English.
        m_language = system_ui_language_index();
        settings.set_value(general_group, language_key, m_language);
        settings.sync();
    }
    apply_language();
}

void orvex_kernel_c::apply_language()
{
    QFont font;
    const QString family = QLatin1String(tooltip_font_family(m_language));
    if (!family.isEmpty())
        font.setFamilies({family});
    font.setPixelSize(14);
    font.setStyle(QFont::StyleNormal);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setLetterSpacing(QFont::PercentageSpacing, 102);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QToolTip::setFont(font);
    m_listeners.notify([](listener_i *listener) {
        if (auto *language = query<language_listener_i>(listener))
            language->on_language_changed();
    });
}

void orvex_kernel_c::set_language(u16 index)
{
    if (index == m_language)
        return;
    m_language = index;
    apply_language();
    settings_file settings(setting_dir(), settings_file_name);
    settings.set_value(general_group, language_key, index);
    settings.sync();
    if (m_faq)
        m_faq->request_faq_datas();
    post_message(MSG_LANGUAGE_CHANGED, make_payload(qint16(index)));
}

void orvex_kernel_c::show_main_window()
{
    if (m_stopping)
        return;
    if (!m_main_form) {
        m_main_form = new orvex_kernel_fm_c(static_cast<orvex_kernel_i *>(this));
        connect(m_main_form, &orvex_kernel_fm_c::closed, this, &orvex_kernel_c::destroy_main_window);
    }
    m_main_form->show_centered();
    m_main_form->raise();
    m_main_form->activateWindow();
    if (m_notification_center)
        m_main_form->set_notification_count(m_notification_center->unread_count());
    if (m_eula && m_eula->is_checked() && !m_eula->is_agreed())
        m_eula->show_eula_overlay();
}

void orvex_kernel_c::close_main_window()
{
    if (m_main_form)
        m_main_form->close();
}

void orvex_kernel_c::destroy_main_window()
{
    // Called from the form's close handler: the form goes once that has returned.
    if (auto *form = m_main_form.data()) {
        m_main_form = nullptr;
        form->hide();
        form->deleteLater();
    }
}

QWidget *orvex_kernel_c::module_content_widget()
{
    return m_main_form ? m_main_form->module_content_widget() : nullptr;
}

orvex_overlay_i *orvex_kernel_c::overlay_host(bool create)
{
    return m_main_form ? m_main_form->overlay_host(create) : nullptr;
}

void orvex_kernel_c::set_bell_count(u32 count)
{
    if (m_main_form)
        m_main_form->set_notification_count(count);
}

QWidget *orvex_kernel_c::main_widget()
{
    return m_main_form ? m_main_form->overlay_area_widget() : nullptr;
}

QRect orvex_kernel_c::main_widget_rect()
{
    return m_main_form ? m_main_form->overlay_area_geometry() : QRect(0, 0, 800, 600);
}

QSize orvex_kernel_c::main_frame_size()
{
    return m_main_form ? m_main_form->device_tab_size() : QSize(100, 100);
}

void orvex_kernel_c::add_processor(win_msg_processor_i *processor)
{
    if (!m_main_window || !m_processors.add(processor))
        return;
    processor->attach(static_cast<quintptr>(m_main_window->winId()));
}

void orvex_kernel_c::dispatch_native_event(const void *event)
{
    m_processors.notify([event](win_msg_processor_i *processor) { processor->process(event); });
}

bool orvex_kernel_c::get(QString key, QByteArray &out)
{
    // Answered only while the main window is open.
    if (key != QLatin1String("ControlButtonsGeometry") || !m_main_form)
        return false;
    QDataStream stream(&out, QIODevice::ReadWrite);
    stream << m_main_form->control_buttons_geometry();
    return true;
}

void orvex_kernel_c::send(u16 product, u16 command, QByteArray data)
{
    if (!has_main_window() || !m_ipc_server || !m_ipc_server->has_socket(device_service_product))
        return;
    log_line(QStringLiteral("orvex_kernel_c::ipc_send_data;Product_type:%1;CMD:%2").arg(product).arg(command), true);
    m_ipc_server->send_data(device_service_product, make_payload(qint16(command), qint16(product), data));
}

battery_tray_icon_i *orvex_kernel_c::battery_tray_icon()
{
    return m_battery_tray.get();
}
