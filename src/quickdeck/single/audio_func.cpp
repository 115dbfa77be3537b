#include "quickdeck/single/audio_func.h"

#include "shared/custom_event.h"
#include "shared/kernel_access.h"

#include <QDataStream>

audio_func_c::~audio_func_c()
{
    watch(false);
}

void *audio_func_c::query_interface(const iid &asked)
{
    if (asked == system_volume_listener_i::id)
        return static_cast<system_volume_listener_i *>(this);
    return single_state_func_c::query_interface(asked);
}

system_volume_monitor_i *audio_func_c::monitor()
{
    return service<system_volume_monitor_i>();
}

void audio_func_c::watch(bool on)
{
    auto *list = query<listener_mgr_i>(monitor());
    if (!list)
        return;
    if (on)
        list->add_listener(this);
    else
        list->remove_listener(this);
}

system_volume_monitor_i *audio_func_c::start_watching()
{
    auto *found = mgr() ? monitor() : nullptr;
    if (found)
        watch(true);
    return found;
}

void audio_func_c::stop_watching()
{
    if (!mgr())
        return;
    watch(false);
    leave_effect();
}

void audio_func_c::on_mute_changed(int kind)
{
    post_notice({notice::mute_changed, kind, 0});
}

void audio_func_c::on_volume_changed(int kind, int volume)
{
    post_notice({notice::volume_changed, kind, volume});
}

void audio_func_c::on_mute_state(int kind, bool muted)
{
    post_notice({notice::mute_state, kind, muted});
}

void audio_func_c::post_notice(const notice &n)
{
    post_custom_event_bytes(this, quickdeck_event_type::value_changed,
                            make_payload(qint32(n.what), qint32(n.kind), qint32(n.value)));
}

void audio_func_c::customEvent(QEvent *event)
{
    if (int(event->type()) != quickdeck_event_type::value_changed) {
        single_state_func_c::customEvent(event);
        return;
    }
    QDataStream stream(static_cast<custom_event_c *>(event)->payload().toByteArray());
    qint32 what = 0, kind = 0, value = 0;
    stream >> what >> kind >> value;
    on_notice({notice::kind_of(what), kind, value});
}
