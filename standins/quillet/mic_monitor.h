#pragma once
// Component 516: the default input's level and mute state; its listeners hear kind 1.
#include "audio_watch.h"
#include "shared/component_interfaces.h"

class mic_monitor_c final : public mic_monitor_i, public listener_mgr_i {
public:
    mic_monitor_c() : m_watch({platform::audio_endpoint::input}) {}
    ~mic_monitor_c() override { m_watch.drop_listeners(this); }

    void *query_interface(const iid &asked) override
    {
        return answer_query<mic_monitor_i, listener_mgr_i>(this, asked);
    }
    void release() override { delete this; }

    int volume() override { return m_watch.volume(platform::audio_endpoint::input); }
    bool is_muted() override { return m_watch.is_muted(platform::audio_endpoint::input); }
    void toggle_mute() override { m_watch.toggle_mute(platform::audio_endpoint::input); }

    void add_listener(listener_i *listener) override { m_watch.add_listener(listener); }
    void remove_listener(listener_i *listener) override { m_watch.remove_listener(listener); }

private:
    audio_watch_c m_watch;
};
