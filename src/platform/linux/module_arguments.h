#pragma once
#include <string>
#include <string_view>

namespace platform::linux_impl {

/// A sound server module's argument line with its "rate" and "format" replaced by these, or
/// added, and with `channels` other than 0 its "channels" too (a "channel_map", which would no
/// longer fit, is dropped); every other argument stays as it was written.
std::string with_sample_format(std::string_view arguments, unsigned rate, std::string_view format,
                               unsigned channels = 0);
/// Whether the module of that name takes a "channels" argument.
bool takes_channels(std::string_view module);

}
