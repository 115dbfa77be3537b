#pragma once
// The pieces of a device path that callers look for.
#include <string_view>

namespace hid_path {

/// The hexadecimal number after "&mi_"; -1 when absent or no digit follows.
int interface_number(std::string_view path);

/// The hexadecimal number after "&col", found without regard to case; -1 when absent, when no
/// digit follows or when the digits are followed by anything but the end, "#" or "&".
int collection_id(std::string_view path);

}
