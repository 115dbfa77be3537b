#pragma once
#include <string>
#include <string_view>

namespace platform {

/// The file of a library that the suite names by its portable name ("Lumafx/Lumafx.dll").
std::string library_file(std::string_view name);

/// The file of a program that the suite names by its portable name ("Kelvane Device Service.exe").
std::string program_file(std::string_view name);

/// Whether the file at `path` (a link itself, not what it names) belongs to the current user.
bool owned_by_current_user(const std::string &path);

}

namespace platform {

/// The user's private folder for sockets and locks of the running session.
std::string runtime_folder();

}
