#pragma once
// Components that the kernel creates and holds for plug-ins and device modules to fetch.
#include "shared/kernel_interfaces.h"

/// Component 515: the volume of the default output.
class system_volume_monitor_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xB18091FC, 0xEB1C, 0x4308, 0x98A2B5D34FFB7502);
    virtual ~system_volume_monitor_i() = default;
};

/// Component 516: the default input's mute state and level.
class mic_monitor_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x268F97B3, 0xC8E3, 0x4315, 0x831B4938B95459CB);
    virtual ~mic_monitor_i() = default;
};

/// Component 523: game controllers.
class game_input_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xE4B29887, 0x75CC, 0x43EB, 0xA37A4A4816628FEC);
    virtual ~game_input_i() = default;
};
