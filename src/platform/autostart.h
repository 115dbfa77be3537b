#pragma once
// Starting a program when the user logs in to the desktop.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The command, program first, that the desktop runs at log-in for the entry called `name`;
/// empty when there is no such entry or it is switched off.
std::vector<std::string> autostart_command(std::string_view name);

/// Switches the entry called `name` on with `command` (program first) or off. An entry that is
/// off stays in place, disabled. False when the entry could not be written.
bool set_autostart(std::string_view name, const std::vector<std::string> &command, bool on);

/// The command as the desktop writes it in an entry's Exec line, and back.
std::string exec_line(const std::vector<std::string> &command);
std::vector<std::string> parse_exec_line(std::string_view line);

}
