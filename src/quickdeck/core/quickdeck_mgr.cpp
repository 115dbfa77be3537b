#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck/apps/instant_call_func.h"
#include "quickdeck/apps/instant_msg_func.h"
#include "quickdeck/apps/streaming_func.h"

#include "quickdeck/core/quickdeck_func_base.h"
#include "quickdeck/effects/quickdeck_effect_mgr.h"
#include "quickdeck/levels/battery_func.h"
#include "quickdeck/levels/gpu_func.h"
#include "quickdeck/levels/load_func.h"
#include "quickdeck/single/cycle_profile_func.h"
#include "quickdeck/single/media_play_func.h"
#include "quickdeck/single/media_track_func.h"
#include "quickdeck/single/mute_func.h"
#include "quickdeck/single/profile_func.h"
#include "quickdeck/single/vol_func.h"
#include "quickdeck/single/zorvik_func.h"
#include "quickdeck/streaming/twitch.h"

#include "server/notifications/notification_info.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QObject>

namespace {

constexpr quint64 save_trigger = 65281;
constexpr int save_delay_ms = 3000;
constexpr int timer_tick_ms = 10;
constexpr qint32 sign_in_notification = 4;
constexpr u16 suite_notifications = 1;
constexpr u32 name_text = 409, information_text = 851;
const QString settings_name = QStringLiteral("QuickdeckSettings.ini");
const QString sign_in_group = QStringLiteral("Twitch");
const QColor no_function_color(101, 195, 247, 255);
quickdeck_page_factory page_factory = nullptr;

template <class F>
quickdeck_function_i *make()
{
    return new F;
}

} // namespace

quickdeck_mgr_c::quickdeck_mgr_c()
{
    m_timer = std::make_unique<trigger_timer_c>();
    m_timer->set_client(this, timer_tick_ms);

    namespace f = quickdeck_function_id;
    for (int id = f::profile_1; id <= f::profile_5; ++id)
        m_creators[id] = &make<profile_func_c>;
    m_creators[f::cycle_profile] = &make<cycle_profile_func_c>;
    m_creators[f::open_suite] = &make<zorvik_func_c>;
    m_creators[f::mute_mic] = &make<mute_func_c>;
    m_creators[f::mute_speaker] = &make<mute_func_c>;
    m_creators[f::next_track] = &make<media_track_func_c>;
    m_creators[f::previous_track] = &make<media_track_func_c>;
    m_creators[f::play_pause] = &make<media_play_func_c>;
    m_creators[f::volume_up] = &make<vol_func_c>;
    m_creators[f::volume_down] = &make<vol_func_c>;
    m_creators[f::instant_call] = &make<instant_call_func_c>;
    m_creators[f::instant_message] = &make<instant_msg_func_c>;
    m_creators[f::streaming] = &make<streaming_func_c>;
    for (int id = f::mouse_battery; id <= f::headset_battery; ++id)
        m_creators[id] = &make<device_battery_func_c>;
    m_creators[f::cpu_load] = &make<cpu_func_c>;
    m_creators[f::gpu] = &make<gpu_func_c>;
    m_creators[f::memory_load] = &make<ram_func_c>;
    m_effects = std::make_unique<quickdeck_effect_mgr_c>();
    m_own_app.reset(new twitch_c);
    m_apps.append(m_own_app.get());

    for (auto it = m_creators.cbegin(); it != m_creators.cend(); ++it) {
        quickdeck_function_i *function = it.value()();
        if (!function)
            continue;
        function->set_mgr(this);
        function->set_function_id(it.key());
        m_functions[it.key()] = function;
        // Every key starts dark in the flags, the always-lit cycle key too: only a function's
        // own change of light sets its flag.
        m_lit_flags[it.key()] = false;
    }

    subscribe_messages(
        this, {MSG_MODULE_LOADED, MSG_MODULE_UNLOADED, MSG_NOTIFICATIONS_UPDATED, MSG_QUICKDECK_FUNCTION_CHANGED});
    m_watched_notification_ids = {sign_in_notification};
}

quickdeck_mgr_c::~quickdeck_mgr_c()
{
    unsubscribe_messages(this);
    // The page goes before the functions whose panel it may show.
    if (auto *page = std::exchange(m_page, nullptr)) {
        page->forget_plugin();
        delete page;
    }
    // A change that waits for its save, or whose message is still on its way, is written now:
    // the user may quit right after it.
    for (auto it = m_functions.cbegin(); it != m_functions.cend(); ++it) {
        auto *base = dynamic_cast<quickdeck_func_base_c *>(it.value());
        if (base && base->unsaved() && !m_pending_save_ids.contains(it.key()))
            m_pending_save_ids.append(it.key());
    }
    save_pending();
    m_timer->clear_triggers();
    m_timer.reset();
    log_line(QStringLiteral("Stop quickdeck effects."));
    m_effects->stop_all();
    release_functions();
    log_line(QStringLiteral("Releasing quickdeck effects..."));
    m_effects.reset();
    log_line(QStringLiteral("Release quickdeck effects finish"));
    m_apps.clear();
    m_own_app.reset();
}

void *quickdeck_mgr_c::query_interface(const iid &asked)
{
    return answer_query<plugin_i, quickdeck_mgr_i, generic_usage_i, msg_observer_i>(this, asked);
}

void quickdeck_mgr_c::init()
{
    const QString path = settings_path();
    // Settings objects of one process share a file while one of them has it open: the apps (the
    // streaming client's stored sign-in) and the functions read it as this one read it, once,
    // however large it is.
    const settings_file shared_reading(path);
    for (auto *app : std::as_const(m_apps))
        app->init(this);
    for (auto *function : std::as_const(m_functions))
        function->load_settings(path);
}

QString quickdeck_mgr_c::settings_path()
{
    return find_file(setting_dir(), settings_name);
}

bool quickdeck_mgr_c::get(QString key, QByteArray &out)
{
    if (key == u"Available")
        return is_available();
    if (key == u"ToolBarIcon")
        out = make_payload(QStringLiteral(":/quickdeck/toolbar.png"));
    else if (key == u"Name")
        out = make_payload(get_translated_text(name_text));
    else if (key == u"Version")
        out = make_payload(QStringLiteral("1.0.0.0"));
    else if (key == u"PluginImage")
        out = make_payload(QStringLiteral(":/quickdeck/images/resource/graphics/PluginQuickdeck.png"));
    else if (key == u"IsBuildIn")
        out = make_payload(qint8(1));
    else if (key == u"Information")
        out = make_payload(get_translated_text(information_text));
    else
        return false;
    return true;
}

bool quickdeck_mgr_c::is_available()
{
    auto *modules = service<module_mgr_i>();
    if (!modules)
        return false;
    for (int i = 0; i < int(modules->module_count()); ++i) {
        auto *usage = query<generic_usage_i>(modules->module_at(i));
        QByteArray answer;
        if (usage && usage->get(QStringLiteral("QuickdeckAbility"), answer))
            return true;
    }
    return false;
}

bool quickdeck_mgr_c::has_function(int function_id)
{
    return m_creators.contains(function_id);
}

void quickdeck_mgr_c::attach_listener(int function_id, quickdeck_key_listener_i *listener)
{
    auto *f = listener ? m_functions.value(function_id) : nullptr;
    if (!f)
        return;
    f->add_listener(listener);
    if (!f->is_running())
        f->start();
}

void quickdeck_mgr_c::detach_listener(int function_id, quickdeck_key_listener_i *listener)
{
    auto *f = listener ? m_functions.value(function_id) : nullptr;
    if (!f)
        return;
    f->remove_listener(listener);
    if (f->listener_count() <= 0)
        f->stop();
}

void quickdeck_mgr_c::detach_listener_everywhere(quickdeck_key_listener_i *listener)
{
    if (!listener)
        return;
    QList<quickdeck_function_i *> idle;
    for (auto *f : std::as_const(m_functions)) {
        f->remove_listener(listener);
        if (f->listener_count() <= 0)
            idle.append(f);
    }
    for (auto *f : std::as_const(idle))
        f->stop();
}

quickdeck_effect_mgr_i *quickdeck_mgr_c::effect_mgr()
{
    return m_effects.get();
}

QColor quickdeck_mgr_c::key_color(int function_id)
{
    auto *f = m_functions.value(function_id);
    return f ? f->color() : no_function_color;
}

void quickdeck_mgr_c::reset_all()
{
    for (int id : m_functions.keys())
        reset_function(id);
}

void quickdeck_mgr_c::reset_function(int function_id)
{
    auto *f = m_functions.value(function_id);
    if (!f)
        return;
    f->reset();
    // The panel shows the values that the reset brought back.
    if (auto *base = dynamic_cast<quickdeck_func_base_c *>(f))
        base->refresh_panel(true);
}

void quickdeck_mgr_c::set_page_factory(quickdeck_page_factory factory)
{
    page_factory = factory;
}

void quickdeck_mgr_c::show_main_page()
{
    if (!m_page && page_factory)
        m_page = page_factory(this);
    if (m_page)
        m_page->show_page();
}

void quickdeck_mgr_c::close_page()
{
    if (m_page && m_page->is_shown())
        m_page->hide_page();
}

void quickdeck_mgr_c::release_main_page(quickdeck_page_i *page)
{
    if (!page || page != m_page)
        return;
    m_page = nullptr;
    // Later: the page is still in its own slot. It calls the plug-in no more.
    page->forget_plugin();
    page->object()->deleteLater();
}

void quickdeck_mgr_c::forget_main_page(quickdeck_page_i *page)
{
    if (page == m_page)
        m_page = nullptr;
}

void quickdeck_mgr_c::run_action(int function_id, int value, quickdeck_key_listener_i *listener)
{
    if (auto *f = m_functions.value(function_id))
        f->do_action(value, listener);
}

void quickdeck_mgr_c::register_app(third_party_app_function_i *app)
{
    if (app && !m_apps.contains(app))
        m_apps.append(app);
}

third_party_app_function_i *quickdeck_mgr_c::app(int app_id)
{
    for (auto it = m_apps.crbegin(); it != m_apps.crend(); ++it)
        if ((*it)->app_id() == app_id)
            return *it;
    return nullptr;
}

QList<third_party_app_function_i *> quickdeck_mgr_c::apps_for_function(int function_id)
{
    QList<third_party_app_function_i *> found;
    for (auto *app : std::as_const(m_apps))
        if (app->function_ids().contains(function_id))
            found.append(app);
    return found;
}

void quickdeck_mgr_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id == MSG_QUICKDECK_FUNCTION_CHANGED) {
        QDataStream stream(payload);
        qint32 function_id = 0;
        stream >> function_id;
        if (stream.status() != QDataStream::Ok || m_pending_save_ids.contains(function_id))
            return;
        m_pending_save_ids.append(function_id);
        m_timer->add_trigger(save_trigger, save_delay_ms, 1, -1);
    } else if (msg_id == MSG_NOTIFICATIONS_UPDATED) {
        answer_notifications();
    } else if ((msg_id == MSG_MODULE_LOADED || msg_id == MSG_MODULE_UNLOADED) && m_page && m_page->is_shown() &&
               !is_available()) {
        m_page->fade_out();
    }
}

void quickdeck_mgr_c::on_trigger(quint64 id, int)
{
    if (id == save_trigger)
        save_pending();
}

void quickdeck_mgr_c::save_pending()
{
    const QString path = settings_path();
    for (int id : std::as_const(m_pending_save_ids)) {
        auto *f = m_functions.value(id);
        if (!f)
            continue;
        f->save_settings(path);
        if (auto *base = dynamic_cast<quickdeck_func_base_c *>(f))
            base->set_saved();
    }
    m_pending_save_ids.clear();
}

void quickdeck_mgr_c::release_functions()
{
    log_line(QStringLiteral("Releasing quickdeck functions..."));
    // The cycle key first: the profile keys' changes refresh it.
    if (auto *cycle = m_functions.take(quickdeck_function_id::cycle_profile)) {
        if (cycle->is_running())
            cycle->stop();
        cycle->release();
    }
    // One by one out of the table: a function that stops asks after the others that still run.
    while (!m_functions.isEmpty()) {
        auto *f = m_functions.take(m_functions.firstKey());
        if (f->is_running())
            f->stop();
        f->release();
    }
    log_line(QStringLiteral("Release quickdeck functions finish."));
}

bool quickdeck_mgr_c::has_stored_sign_in()
{
    settings_file file(settings_path());
    return file.exists() && (!file.value(sign_in_group, QStringLiteral("token")).toString().isEmpty() ||
                             !file.value(sign_in_group, QStringLiteral("re_token")).toString().isEmpty());
}

void quickdeck_mgr_c::forget_stored_sign_in()
{
    settings_file file(settings_path());
    file.set_value(sign_in_group, QStringLiteral("token"), QString());
    file.set_value(sign_in_group, QStringLiteral("re_token"), QString());
    file.sync();
}

void quickdeck_mgr_c::answer_notifications()
{
    const notification_map notifications = load_pc_storage(raw_notifications_file);
    if (!notifications.contains(suite_notifications))
        return;
    const bool signed_in = has_stored_sign_in();
    notification_flag_map flags;
    for (const auto &record : notifications.value(suite_notifications))
        for (qint32 watched : std::as_const(m_watched_notification_ids))
            if (record.id == watched)
                flags[suite_notifications][watched] = signed_in;
    post_message(MSG_NOTIFICATION_SHOW_FLAGS, flag_map_payload(qint16(suite_notifications), flags));
    forget_stored_sign_in();
}
