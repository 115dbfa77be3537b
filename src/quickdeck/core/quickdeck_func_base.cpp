#include "quickdeck/core/quickdeck_func_base.h"
#include "quickdeck/core/panel_hooks.h"

#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"

#include <QCoreApplication>
#include <QDataStream>
#include <cstring>

namespace {
constexpr int update_delay_ms = 300;
const QColor led_off(0, 0, 0, 255);
} // namespace

QByteArray color_payload(const QColor &color)
{
    return make_payload(color);
}

QColor read_color_payload(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    QColor color;
    stream >> color;
    return color;
}

QByteArray timer_command(QTimer *timer, int ms)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    quintptr address = reinterpret_cast<quintptr>(timer);
    stream.writeRawData(reinterpret_cast<const char *>(&address), sizeof address);
    if (ms >= 0)
        stream << qint32(ms);
    return bytes;
}

QTimer *read_timer_command(const QByteArray &bytes, int *ms)
{
    QDataStream stream(bytes);
    quintptr address = 0;
    if (stream.readRawData(reinterpret_cast<char *>(&address), sizeof address) != int(sizeof address))
        return nullptr;
    qint32 interval = -1;
    stream >> interval;
    if (ms)
        *ms = stream.status() == QDataStream::Ok ? interval : -1;
    return reinterpret_cast<QTimer *>(address);
}

quickdeck_func_base_c::quickdeck_func_base_c()
{
    m_update_timer = new QTimer(this);
    m_update_timer->setSingleShot(true);
    connect(m_update_timer, &QTimer::timeout, this, &quickdeck_func_base_c::update_timer_triggered);
}

void quickdeck_func_base_c::update_timer_triggered()
{
    m_update_timer->stop();
    on_update_timer();
}

quickdeck_func_base_c::~quickdeck_func_base_c()
{
    delete m_panel.data();
    m_update_timer->stop();
    delete m_update_timer;
    unsubscribe_messages(this);
    m_listeners.take_all();
}

void *quickdeck_func_base_c::query_interface(const iid &asked)
{
    if (asked == interface_i::id)
        return static_cast<interface_i *>(static_cast<quickdeck_function_i *>(this));
    return answer_query<listener_i, quickdeck_function_i, msg_observer_i>(this, asked);
}

void quickdeck_func_base_c::add_listener(quickdeck_key_listener_i *listener)
{
    // A key that joins a running function shows its light at once, not at the light's next
    // change or repetition.
    if (m_listeners.add(listener) && m_running && m_shown_color.isValid())
        listener->on_led_color(m_function_id, m_shown_color);
}

void quickdeck_func_base_c::remove_listener(quickdeck_key_listener_i *listener)
{
    if (!drop_listener(listener))
        return;
    if (m_listeners.empty())
        stop();
}

bool quickdeck_func_base_c::start()
{
    if (m_running) {
        request_effect_update();
        return true;
    }
    m_running = do_start();
    return m_running;
}

void quickdeck_func_base_c::stop()
{
    if (!m_running)
        return;
    do_stop();
    m_running = false;
    // A stopped function shows nothing, whatever its class did.
    leave_effect();
}

void quickdeck_func_base_c::do_action(int value, quickdeck_key_listener_i *)
{
    m_state_value = value;
    post_custom_event(this, quickdeck_event_type::state_changed);
}

void quickdeck_func_base_c::customEvent(QEvent *event)
{
    const int type = int(event->type());
    const QByteArray bytes = static_cast<custom_event_c *>(event)->payload().toByteArray();
    switch (type) {
    case quickdeck_event_type::led_color: {
        const QColor color = read_color_payload(bytes);
        m_shown_color = color;
        m_listeners.notify([&](quickdeck_key_listener_i *l) { l->on_led_color(m_function_id, color); });
        break;
    }
    case quickdeck_event_type::timer_start:
    case quickdeck_event_type::timer_stop:
    case quickdeck_event_type::timer_restart: {
        int ms = -1;
        QTimer *timer = read_timer_command(bytes, &ms);
        // Only the function's own timers are named.
        if (!timer || timer->parent() != this)
            break;
        if (type == quickdeck_event_type::timer_stop) {
            timer->stop();
        } else if (type == quickdeck_event_type::timer_restart) {
            timer->stop();
            if (ms >= 0)
                timer->start(ms);
        } else if (!timer->isActive() && ms >= 0) {
            timer->start(ms);
        }
        break;
    }
    case quickdeck_event_type::state_changed: {
        m_listeners.notify([&](quickdeck_key_listener_i *l) { l->on_action(m_function_id, m_state_value); });
        break;
    }
    case quickdeck_event_type::effect_update:
        // Lit or not, the key takes the function's look; but one that left its effect, or stopped,
        // since the update was asked for stays out of it.
        if (auto *effects = effect_manager(); effects && m_running && !m_left_effect && !m_listeners.empty())
            effects->update_effect(this);
        break;
    default:
        QObject::customEvent(event);
        break;
    }
}

void quickdeck_func_base_c::mark_changed()
{
    post_timer_restart(m_update_timer, update_delay_ms);
    post_function_changed();
}

void quickdeck_func_base_c::post_function_changed()
{
    m_unsaved = true;
    post_message(MSG_QUICKDECK_FUNCTION_CHANGED, make_payload(qint32(m_function_id)));
}

quickdeck_effect_mgr_i *quickdeck_func_base_c::effect_manager()
{
    return m_mgr ? m_mgr->effect_mgr() : nullptr;
}

void quickdeck_func_base_c::post_led_off()
{
    post_custom_event_bytes(this, quickdeck_event_type::led_color, color_payload(led_off));
}

void quickdeck_func_base_c::request_effect_update()
{
    if (m_listeners.empty())
        return;
    m_left_effect = false;
    post_custom_event(this, quickdeck_event_type::effect_update);
}

void quickdeck_func_base_c::leave_effect()
{
    m_left_effect = true;
    if (auto *effects = effect_manager())
        effects->remove_effect(this);
}

void quickdeck_func_base_c::set_lit(bool lit)
{
    m_lit = lit;
    if (m_mgr)
        m_mgr->set_lit_flag(m_function_id, lit);
}

void quickdeck_func_base_c::tell_listeners_color(const QColor &color)
{
    m_listeners.notify([&](quickdeck_key_listener_i *l) { l->on_color_setting(m_function_id, color); });
}

void quickdeck_func_base_c::tell_listeners_display_option(int option)
{
    m_listeners.notify([&](quickdeck_key_listener_i *l) { l->on_display_option(m_function_id, option); });
}

void quickdeck_func_base_c::post_timer_restart(QTimer *timer, int ms)
{
    post_custom_event_bytes(this, quickdeck_event_type::timer_restart, timer_command(timer, ms));
}

void quickdeck_func_base_c::show_panel(QWidget *parent)
{
    if (m_panel)
        return;
    const quickdeck_panel_hooks &hooks = quickdeck_panel_hooks_now();
    if (!hooks.create)
        return;
    m_panel = hooks.create(this, parent);
    refresh_panel(false);
}

void quickdeck_func_base_c::close_panel()
{
    delete m_panel.data();
}

void quickdeck_func_base_c::refresh_panel(bool after_reset)
{
    const quickdeck_panel_hooks &hooks = quickdeck_panel_hooks_now();
    if (m_panel && hooks.fill)
        hooks.fill(this, m_panel, after_reset);
}
