#include "lumafx/lumafx_mgr.h"

#include "lumafx/blink_effect.h"
#include "lumafx/breath2_effect.h"
#include "lumafx/breath_effect.h"
#include "lumafx/fade_effect.h"
#include "lumafx/fully_lit_effect.h"
#include "lumafx/heartbeat2_effect.h"
#include "lumafx/heartbeat_effect.h"
#include "lumafx/light_module_delegate.h"
#include "lumafx/mouse_event_hooker.h"
#include "lumafx/qira_effect.h"
#include "lumafx/ripple_effect.h"
#include "lumafx/snake2_effect.h"
#include "lumafx/wave_effect.h"
#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString settings_name = QStringLiteral("Lumafx.ini");
const QString brightness_key = QStringLiteral("QiraBrightness");

QString settings_path()
{
    return find_file(setting_dir(), settings_name);
}

template <class E>
interface_i *make()
{
    return static_cast<lumafx_i *>(new E());
}

interface_i *make_qira()
{
    return static_cast<lumafx_i *>(qira_effect_c::instance());
}

} // namespace

lumafx_mgr_c::lumafx_mgr_c()
{
    m_timer.set_client(this, tick_ms);
    m_creators = {
        {effect_id::fully_lit, make<fully_lit_effect_c>},
        {effect_id::blink, make<blink_effect_c>},
        {effect_id::breath, make<breath_effect_c>},
        {effect_id::heartbeat, make<heartbeat_effect_c>},
        {effect_id::snake, make<snake2_effect_c>},
        {effect_id::breath_centre, make<breath2_effect_c>},
        {effect_id::heartbeat_sweep, make<heartbeat2_effect_c>},
        {effect_id::qira, make_qira},
        {effect_id::wave, make<wave_effect_c>},
        {effect_id::fade, make<fade_effect_c>},
        {effect_id::ripple, make<ripple_effect_c>},
    };
    m_hooker = std::make_unique<mouse_event_hooker_c>(this);
    subscribe_messages(this, {MSG_DEVICE_INPUT_RECORD});
    if (QFile::exists(settings_path())) {
        qint32 stored = 0;
        if (read_settings_int(settings_path(), brightness_key, stored))
            m_qira_brightness = stored;
    }
}

lumafx_mgr_c::~lumafx_mgr_c()
{
    save_brightness();
    unsubscribe_messages(this);
    m_timer.clear_triggers();
    m_hooker.reset();
    for (listener_i *listener : m_listeners.take_all())
        listener->on_listener_mgr_destroyed(this);
    finish_stopping();
    for (light_module_delegate_c *delegate : std::as_const(m_delegates))
        delegate->stop_posting();
    qira_effect_c::interrupt_instance();
    const auto qira =
        std::find_if(m_effects.begin(), m_effects.end(), [](lumafx_i *e) { return e->effect() == effect_id::qira; });
    if (qira != m_effects.end())
        m_effects.erase(qira);
    qira_effect_c::destroy_instance();
    for (lumafx_i *effect : std::as_const(m_effects))
        effect->request_stop();
    for (lumafx_i *effect : std::exchange(m_effects, {})) {
        effect->wait();
        effect->release();
    }
    for (light_module_delegate_c *delegate : std::exchange(m_delegates, {}))
        delegate->release();
}

void *lumafx_mgr_c::query_interface(const iid &asked)
{
    return answer_query<listener_mgr_i, lumafx_mgr_i, msg_observer_i>(this, asked);
}

light_module_delegate_c *lumafx_mgr_c::delegate_of(light_module_i *device) const
{
    return m_delegates.value(device);
}

bool lumafx_mgr_c::held_for(lumafx_i *effect, light_module_i *delegate, u32 &mode, u32 &zone)
{
    if (effect->effect() == effect_id::qira && effect == qira_effect_c::existing())
        return qira_effect_c::existing()->device_zone(delegate, mode, zone);
    if (!effect->devices().contains(delegate))
        return false;
    mode = effect->mode();
    zone = effect->zone();
    return true;
}

lumafx_i *lumafx_mgr_c::find_effect(u32 effect, light_module_i *device, u32 mode, u32 zone)
{
    const u16 k = device->device_id();
    lumafx_i *own = nullptr;
    for (lumafx_i *e : std::as_const(m_effects)) {
        if (e->effect() != effect)
            continue;
        // The ambient effect holds each device for a mode and zone of its own.
        const bool per_device = effect == effect_id::qira && e == qira_effect_c::existing();
        if (!per_device && (e->mode() != mode || e->zone() != zone))
            continue;
        for (light_module_i *holder : e->devices()) {
            u32 held_mode = 0, held_zone = 0;
            if (per_device && (!held_for(e, holder, held_mode, held_zone) || held_mode != mode || held_zone != zone))
                continue;
            if (holder->linked_device_ids().contains(k))
                return e;
            if (holder->device_id() == k)
                own = e;
        }
    }
    return own;
}

void lumafx_mgr_c::end_effect(lumafx_i *effect)
{
    effect->request_stop();
    effect->wait();
    m_effects.removeOne(effect);
    effect->release();
}

void lumafx_mgr_c::leave_effect(lumafx_i *effect, light_module_i *delegate)
{
    effect->remove_device(delegate);
    if (effect->devices().isEmpty())
        end_effect(effect);
    else
        effect->refresh();
}

lumafx_i *lumafx_mgr_c::create_effect(light_module_i *device, u32 effect)
{
    if (lumafx_i *own = device->create_module_effect(effect))
        return own;
    const creator make_effect = m_creators.value(effect);
    if (!make_effect) {
        log_line(QStringLiteral("Start effect failed! %1 effect doesn't exist!!").arg(effect), true);
        return nullptr;
    }
    interface_i *object = make_effect();
    auto *made = query<lumafx_i>(object);
    if (!made) {
        log_line(QStringLiteral("Start effect failed! %1 effect query_interface failed!!").arg(effect));
        if (object)
            object->release();
    }
    return made;
}

void lumafx_mgr_c::start_device_effects(light_module_i *device)
{
    if (!device)
        return;
    // A running stop of all effects may still end an effect that this start takes up again (the
    // ambient effect is one instance): it finishes first.
    finish_stopping();
    light_module_delegate_c *&slot = m_delegates[device];
    if (!slot) {
        slot = new light_module_delegate_c();
        slot->set_device(device);
    }
    light_module_delegate_c *delegate = slot;
    const u32 mode = device->current_mode();
    const QList<u32> zones = device->zone_ids(mode);

    // The device leaves every effect that it no longer uses, in any mode.
    for (lumafx_i *effect : QList<lumafx_i *>(m_effects)) {
        u32 held_mode = 0, held_zone = 0;
        if (!held_for(effect, delegate, held_mode, held_zone))
            continue;
        const bool kept = held_mode == mode && zones.contains(held_zone) &&
                          device->zone_effect_id(mode, held_zone) == effect->effect();
        if (!kept)
            leave_effect(effect, delegate);
    }
    delegate->drop_stale_zones();
    // A later mode may select other LEDs: the layout is taken again.
    delegate->reload();

    for (u32 zone : zones) {
        const u32 id = device->zone_effect_id(mode, zone);
        if (lumafx_i *found = find_effect(id, delegate, mode, zone)) {
            if (found->effect() == effect_id::qira)
                found->init(this, mode, zone);
            found->add_device(delegate);
            found->refresh();
            continue;
        }
        lumafx_i *effect = create_effect(device, id);
        if (!effect)
            continue;
        effect->init(this, mode, zone);
        effect->add_device(delegate);
        effect->start();
        if (!m_effects.contains(effect))
            m_effects.append(effect);
    }
    m_hooker->add_device(device);
    delegate->start_posting();
}

void lumafx_mgr_c::stop_device_effects(light_module_i *device)
{
    light_module_delegate_c *delegate = m_delegates.value(device);
    if (!delegate)
        return;
    for (lumafx_i *effect : QList<lumafx_i *>(m_effects)) {
        u32 mode = 0, zone = 0;
        if (held_for(effect, delegate, mode, zone))
            leave_effect(effect, delegate);
    }
    m_hooker->remove_device(device);
    m_delegates.remove(device);
    delegate->stop_posting();
    delegate->release();
}

void lumafx_mgr_c::stop_all_effects()
{
    finish_stopping();
    QList<lumafx_i *> effects = std::exchange(m_effects, {});
    qira_effect_c::interrupt_instance();
    // From here on no effect posts to a delegate, which may go before the effects have ended; the
    // ambient effect, which a later start takes up again, holds none of them.
    for (lumafx_i *effect : std::as_const(effects))
        for (light_module_i *device : effect->devices())
            effect->remove_device(device);
    m_stopped.append(effects);
    m_release_due = true;
    const quint64 batch = ++m_stop_batch;
    m_stopping = QtConcurrent::run([this, effects, batch] {
        log_line(QStringLiteral("Stopping all effect..."));
        for (lumafx_i *effect : effects)
            effect->request_stop();
        for (lumafx_i *effect : effects)
            effect->wait();
        // The task may not count as finished yet when this call comes; the effects are done with
        // all the same. A later stop has its own batch, which this call leaves alone.
        QMetaObject::invokeMethod(
            &m_context,
            [this, batch] {
                if (batch == m_stop_batch)
                    release_stopped();
            },
            Qt::QueuedConnection);
    });
}

void lumafx_mgr_c::finish_stopping()
{
    m_stopping.waitForFinished();
    release_stopped();
}

void lumafx_mgr_c::release_stopped()
{
    for (lumafx_i *effect : std::exchange(m_stopped, {}))
        effect->release();
    if (std::exchange(m_release_due, false))
        log_line(QStringLiteral("All effect stopped and released."));
}

void lumafx_mgr_c::trigger_effects(light_module_i *device, int kind, const QColor *colour, int value, int param)
{
    light_module_delegate_c *delegate = m_delegates.value(device);
    if (!delegate)
        return;
    const u32 mode = device->current_mode();
    const QColor copy = colour ? *colour : QColor();
    for (u32 zone : device->zone_ids(mode))
        if (lumafx_i *effect = find_effect(device->zone_effect_id(mode, zone), delegate, mode, zone))
            effect->trigger(delegate, kind, &copy, value, param);
}

void lumafx_mgr_c::set_qira_brightness(int brightness)
{
    m_qira_brightness = brightness;
    post_message_value(MSG_QIRA_BRIGHTNESS_CHANGED, qint16(brightness));
    qira_effect_c::sync_brightness();
    m_timer.add_trigger(save_trigger, save_delay_ms, 1, -1);
}

void lumafx_mgr_c::on_trigger(quint64 id, int)
{
    if (id == save_trigger)
        save_brightness();
}

void lumafx_mgr_c::save_brightness()
{
    const QString path = settings_path();
    // Writable first, so that a file made read-only is written all the same.
    make_user_writable(path);
    if (!write_settings_int(path, brightness_key, m_qira_brightness)) {
        log_line(
            QStringLiteral("The ambient brightness %1 could not be written to %2").arg(m_qira_brightness).arg(path));
        return;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void lumafx_mgr_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id == MSG_DEVICE_INPUT_RECORD && m_hooker)
        post_custom_event_bytes(m_hooker.get(), mouse_event_hooker_c::record_event, std::move(payload));
}
