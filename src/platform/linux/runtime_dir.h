#pragma once
#include <string>

namespace platform::linux_impl {

/// The user's runtime folder, or a private folder of the user's own when the session has none.
std::string runtime_dir();

}
