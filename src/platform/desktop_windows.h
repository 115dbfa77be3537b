#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct desktop_window {
    std::uint32_t id = 0;
    std::string class_name;
};

/// The normal windows of process `pid` that the window manager lists, in its order. Tray icons,
/// pop-ups, tool windows and notifications are left out. Empty without a display.
std::vector<desktop_window> normal_windows_of(int pid);

}
