#pragma once
// The default endpoints' volume and mute state for the volume monitors: the sound server's
// reports reach the listeners on the GUI thread, one call for each value that changed.
#include "platform/audio_levels.h"
#include "shared/framework.h"
#include "shared/listener_list.h"

#include <QObject>

class audio_watch_c final : public QObject {
public:
    /// Tells the listeners of the endpoints in `told` only.
    explicit audio_watch_c(QList<platform::audio_endpoint> told);
    ~audio_watch_c() override;

    int volume(platform::audio_endpoint endpoint) const;
    bool is_muted(platform::audio_endpoint endpoint) const;
    void toggle_mute(platform::audio_endpoint endpoint);

    void add_listener(listener_i *listener) { m_listeners.add(listener); }
    void remove_listener(listener_i *listener) { m_listeners.remove(listener); }
    /// Tells every listener that the list goes away, owned by `mgr`.
    void drop_listeners(listener_mgr_i *mgr);

protected:
    void customEvent(QEvent *event) override;

private:
    void tell(platform::audio_endpoint endpoint);

    const QList<platform::audio_endpoint> m_told;
    std::unique_ptr<platform::audio_levels_i> m_levels;
    platform::audio_level m_told_level[2];
    listener_list<listener_i> m_listeners;
};
