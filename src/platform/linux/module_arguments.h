#pragma once
#include <string>
#include <string_view>

namespace platform::linux_impl {

/// A sound server module's argument line with its "rate" and "format" replaced by these, or
/// added; every other argument stays as it was written.
std::string with_sample_format(std::string_view arguments, unsigned rate, std::string_view format);

}
