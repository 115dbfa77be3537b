#pragma once
// Components that the kernel creates and holds for plug-ins and device modules to fetch.
#include "shared/kernel_interfaces.h"

/// What the volume monitors tell their listeners (found with `query_interface` on the `listener_i`
/// that was added). Kind 0 is the default output, kind 1 the default input. Called on the GUI
/// thread.
class system_volume_listener_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x9C3E5A71, 0x4D2B, 0x4F08, 0xA61B7E2D95C4038F);

    /// The mute state of that endpoint may have changed: read it again.
    virtual void on_mute_changed(int kind) = 0;
    /// The endpoint's volume in percent.
    virtual void on_volume_changed(int kind, int volume) = 0;
    virtual void on_mute_state(int kind, bool muted) = 0;
    virtual void on_other_notice(QString notice) = 0;
    virtual ~system_volume_listener_i() = default;
};

/// Component 515: the default output's volume and mute state, and the default input's mute state.
/// Its listener list is its `listener_mgr_i`. Without a sound server it reports volume 0, not
/// muted, and switches nothing.
class system_volume_monitor_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xB18091FC, 0xEB1C, 0x4308, 0x98A2B5D34FFB7502);

    virtual int volume() = 0;               // 2
    virtual void reserved_3() {}            // 3
    virtual bool is_speaker_muted() = 0;    // 4
    virtual void toggle_speaker_mute() = 0; // 5
    virtual void reserved_6() {}            // 6
    virtual void reserved_7() {}            // 7
    virtual bool is_mic_muted() = 0;        // 8
    virtual void reserved_9() {}            // 9
    virtual void toggle_mic_mute() = 0;     // 10
    virtual ~system_volume_monitor_i() = default;
};

/// Component 516: the default input's level and mute state; its listeners hear kind 1.
class mic_monitor_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x268F97B3, 0xC8E3, 0x4315, 0x831B4938B95459CB);

    virtual int volume() = 0;
    virtual bool is_muted() = 0;
    virtual void toggle_mute() = 0;
    virtual ~mic_monitor_i() = default;
};

/// Component 523: game controllers.
class game_input_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xE4B29887, 0x75CC, 0x43EB, 0xA37A4A4816628FEC);
    virtual ~game_input_i() = default;
};
