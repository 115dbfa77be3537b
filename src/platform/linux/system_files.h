#pragma once
// Reading the kernel's files under a system root that a test can move.
#include <string>
#include <string_view>
#include <vector>

namespace platform::system_files {

/// `root` with a closing slash; empty, the folder that ORVEX_SYSTEM_ROOT names, else "/".
std::string base_of(std::string root);

/// The first line of a file without its line end and trailing blanks; empty when it can't be read.
std::string first_line(const std::string &path);

/// The entries of a folder whose names begin with `prefix`, sorted.
std::vector<std::string> entries(const std::string &folder, std::string_view prefix);

/// Whether `text` is a whole decimal number, and which.
bool whole_number(const std::string &text, long &value);

}
