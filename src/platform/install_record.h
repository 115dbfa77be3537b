#pragma once
#include <string>
#include <string_view>

namespace platform {

/// The folder that the installer recorded for `product` of `vendor`; empty when none is recorded.
std::string install_location(std::string_view vendor, std::string_view product);

}
