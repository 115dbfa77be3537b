#pragma once
// Component 515: the default output's volume and mute state, and the default input's mute
// state, for the Quickdeck keys and the device modules.
#include "audio_watch.h"
#include "shared/component_interfaces.h"

class volume_monitor_c final : public system_volume_monitor_i, public listener_mgr_i {
public:
    volume_monitor_c() : m_watch({platform::audio_endpoint::output, platform::audio_endpoint::input}) {}
    ~volume_monitor_c() override { m_watch.drop_listeners(this); }

    void *query_interface(const iid &asked) override
    {
        return answer_query<system_volume_monitor_i, listener_mgr_i>(this, asked);
    }
    void release() override { delete this; }

    int volume() override { return m_watch.volume(platform::audio_endpoint::output); }
    bool is_speaker_muted() override { return m_watch.is_muted(platform::audio_endpoint::output); }
    void toggle_speaker_mute() override { m_watch.toggle_mute(platform::audio_endpoint::output); }
    bool is_mic_muted() override { return m_watch.is_muted(platform::audio_endpoint::input); }
    void toggle_mic_mute() override { m_watch.toggle_mute(platform::audio_endpoint::input); }

    void add_listener(listener_i *listener) override { m_watch.add_listener(listener); }
    void remove_listener(listener_i *listener) override { m_watch.remove_listener(listener); }

private:
    audio_watch_c m_watch;
};
