#pragma once
// Files of "[group]" headers and "key=value" lines, as the install record and desktop entries are
// written, and the folders where the desktop keeps them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::linux_impl {

/// The keys of `[group]` with their values, spaces around both trimmed; the first of a repeated key
/// counts. Empty when the file or the group is missing.
std::map<std::string, std::string, std::less<>> key_file_group(const std::string &path, std::string_view group);

/// The user's configuration folder; empty without a home.
std::string config_home();
/// The folders of application data, the user's first.
std::vector<std::string> data_dirs();

}
