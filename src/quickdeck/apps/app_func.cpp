#include "quickdeck/apps/app_func.h"

#include "quickdeck/core/light_setting.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/settings_file.h"

#include <QDataStream>
#include <type_traits>

namespace {
const QString app_id_key = QStringLiteral("AppID");
const QString led2_key = QStringLiteral("LED2");

} // namespace

app_func_c::app_func_c(QString group, QStringList names, const level_table &lights, const level_table &reset_lights,
                       binding bound, const level_keys &keys)
    : m_group(std::move(group)), m_names(std::move(names)), m_reset_lights(reset_lights), m_binding(bound),
      m_keys(keys), m_lights(lights), m_app_id(bound.default_app)
{
    subscribe_messages(this, {MSG_APP_STATE_CHANGED, MSG_APP_CONNECTED});
}

void *app_func_c::query_interface(const iid &asked)
{
    if (asked == third_party_app_quickdeck_function_i::id)
        return static_cast<third_party_app_quickdeck_function_i *>(this);
    return quickdeck_func_base_c::query_interface(asked);
}

void app_func_c::load_settings(QString path)
{
    const settings_file file(path);
    if (!file.has_group(m_group))
        return;
    // Where the stored app id is only written for others to read, the function is bound to its own app.
    m_app_id = m_binding.stored ? file.value(m_group, app_id_key, 0).toInt() : m_binding.default_app;
    m_display_option = file.value(m_group, led2_key, 0).toInt();
    m_lights.load(file, m_group, m_keys);
    after_load();
}

void app_func_c::save_settings(QString path)
{
    settings_file file(path);
    file.set_value(m_group, app_id_key, m_app_id);
    file.set_value(m_group, led2_key, m_display_option);
    m_lights.save(file, m_group, m_keys);
    file.sync();
}

void app_func_c::reset()
{
    m_lights = m_reset_lights;
    m_display_option = 0;
    rebind(m_binding.reset_app);
    mark_changed();
    show_light(shown_light());
    tell_listeners_display_option(m_display_option);
}

void app_func_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id != MSG_APP_STATE_CHANGED && msg_id != MSG_APP_CONNECTED)
        return;
    QDataStream stream(payload);
    qint16 app = 0;
    stream >> app;
    if (stream.status() != QDataStream::Ok || app != m_app_id)
        return;
    if (msg_id == MSG_APP_CONNECTED) {
        on_app_connected(stream);
        return;
    }
    // The app that was asked to connect can start now; a key that was not running runs from here on.
    third_party_app_function_i *target = bound_app();
    if (!target || target->state() != 1)
        return;
    if (is_running())
        target->start();
    else
        start();
}

void app_func_c::set_app(int app_id)
{
    rebind(app_id);
    mark_changed();
}

void app_func_c::rebind(int app_id)
{
    if (app_id == m_app_id)
        return;
    const int old = m_app_id;
    m_app_id = app_id;
    // A key that is not running starts with its new app; a running one hands over from the old.
    if (!is_running()) {
        start();
        return;
    }
    release_app(old);
    start_app();
}

third_party_app_function_i *app_func_c::bound_app()
{
    return mgr() ? mgr()->app(m_app_id) : nullptr;
}

void app_func_c::log_query_failure()
{
    log_line(QStringLiteral("app query interface failed, function id = %1").arg(function_id()));
}

bool app_func_c::do_start()
{
    if (!bound_app())
        return false;
    return start_app();
}

bool app_func_c::start_app()
{
    third_party_app_function_i *target = bound_app();
    if (!target)
        return false;
    if (target->state() == 1)
        return target->start();
    target->connect();
    return true;
}

void app_func_c::do_stop()
{
    release_app(m_app_id);
}

void app_func_c::release_app(int app_id)
{
    if (!mgr())
        return;
    third_party_app_function_i *target = mgr()->app(app_id);
    if (!target)
        return;
    for (int id : mgr()->lit_flags().keys()) {
        quickdeck_function_i *other = mgr()->function(id);
        if (!other || other == this || !other->is_running())
            continue;
        if (auto *bound = query<third_party_app_quickdeck_function_i>(other); bound && bound->app_id() == app_id)
            return;
    }
    target->stop();
}

const level_look &app_func_c::light()
{
    const int shown = shown_light();
    return m_lights.levels[shown < 0 || shown >= m_lights.levels.size() ? 0 : shown];
}

void app_func_c::show_light(int light)
{
    const bool lit = m_lights.shows(light);
    const bool was_lit = is_lit();
    set_lit(lit);
    if (lit) {
        request_effect_update();
    } else {
        leave_effect();
        if (was_lit && is_running())
            post_led_off();
    }
}

template <class T>
void app_func_c::change(int index, T level_look::*member, T value)
{
    const std::optional<level_look> old = m_lights.set(index, member, value);
    if (!old)
        return;
    light_edited(index);
    // The state shown takes its new light at once, unless the update timer brings it; one
    // switched off goes dark.
    const bool deferred = m_deferred_edits == deferred_edits::all ||
                          (std::is_same_v<T, bool> && m_deferred_edits == deferred_edits::switches);
    if (index == shown_light() && !deferred)
        show_light(index);
    mark_changed();
    post_look_change(state_name(index), *old, m_lights.levels[index]);
}

template void app_func_c::change<int>(int, int level_look::*, int);

void app_func_c::set_state_enabled(int state, bool on)
{
    change<bool>(state, &level_look::enabled, on);
}

void app_func_c::set_state_effect(int state, int effect)
{
    change<int>(state, &level_look::effect, effect);
}

void app_func_c::set_state_speed(int state, int speed)
{
    change<int>(state, &level_look::speed, speed);
}

void app_func_c::set_state_brightness(int state, int brightness)
{
    change<int>(state, &level_look::brightness, brightness);
}

void app_func_c::set_state_color(int state, QColor color)
{
    change<QColor>(state, &level_look::color, color);
}

void app_func_c::set_display_option(int option)
{
    if (option == m_display_option)
        return;
    const int old = m_display_option;
    m_display_option = option;
    mark_changed();
    tell_listeners_display_option(option);
    post_usage_event(state_name(0), QStringLiteral("Light_Effect_Display_option"), QString::number(old),
                     QString::number(option));
}
