#pragma once
#include <cstdint>
#include <string>

namespace platform {

/// The bytes that the current user may still write on the volume that holds `folder`; -1 when the
/// volume cannot be asked.
std::int64_t available_bytes(const std::string &folder);

}
