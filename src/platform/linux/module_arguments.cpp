#include "platform/linux/module_arguments.h"

namespace platform::linux_impl {
namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// The end of the argument that starts at `at`: a quoted value runs to its closing quote, and a
/// backslash takes the next character as it is.
std::size_t argument_end(std::string_view line, std::size_t at)
{
    char quote = 0;
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '\\') {
            ++at;
        } else if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (blank(c)) {
            break;
        }
    }
    return at < line.size() ? at : line.size();
}

} // namespace

std::string with_sample_format(std::string_view arguments, unsigned rate, std::string_view format, unsigned channels)
{
    std::string kept;
    for (std::size_t at = 0; at < arguments.size();) {
        if (blank(arguments[at])) {
            ++at;
            continue;
        }
        const std::size_t end = argument_end(arguments, at);
        const std::string_view argument = arguments.substr(at, end - at);
        at = end;
        const std::string_view key = argument.substr(0, argument.find('='));
        if (key == "rate" || key == "format" || (channels && (key == "channels" || key == "channel_map")))
            continue;
        kept.append(argument).push_back(' ');
    }
    kept += "rate=" + std::to_string(rate) + " format=" + std::string(format);
    return channels ? kept + " channels=" + std::to_string(channels) : kept;
}

bool takes_channels(std::string_view module)
{
    for (const std::string_view known : {"module-null-sink", "module-null-source", "module-pipe-sink",
                                         "module-pipe-source", "module-alsa-sink", "module-alsa-source"})
        if (module == known)
            return true;
    return false;
}

}
