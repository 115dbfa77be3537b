#pragma once
#include <cstdint>
#include <memory>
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

/// Which program the user works in: the process of the window that the window manager names
/// active, and that process's program file. Holds one connection to the display while it lives.
class foreground_program_i {
public:
    /// Null without a display.
    static std::unique_ptr<foreground_program_i> open();
    virtual ~foreground_program_i() = default;
    /// The full path of the active window's program file; empty when no window is active, it names
    /// no process, or the process can't be read (another user's).
    virtual std::string program_path() = 0;
};

}
