// The graphics cards of the DRM subsystem: the share of time at work that a driver reports in
// "gpu_busy_percent", and the temperatures of the card's hwmon chip in millidegrees Celsius.
#include "platform/gpu_sensors.h"

#include "system_files.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

using system_files::entries;
using system_files::first_line;

constexpr long highest_millidegrees = 150000;

/// "card0", "card1", ...: the cards, not their connectors ("card0-DP-1").
bool is_card(const std::string &name)
{
    return name.size() > 4 && std::all_of(name.begin() + 4, name.end(), [](char c) { return std::isdigit(c); });
}

/// The greatest reading in `files` that lies in [low, high].
std::optional<long> greatest(const std::vector<std::string> &files, long low, long high)
{
    std::optional<long> found;
    for (const std::string &file : files) {
        long value = 0;
        if (!system_files::whole_number(first_line(file), value) || value < low || value > high)
            continue;
        if (!found || value > *found)
            found = value;
    }
    return found;
}

} // namespace

gpu_sensors gpu_sensors::find(std::string root)
{
    const std::string drm = system_files::base_of(std::move(root)) + "sys/class/drm/";
    gpu_sensors found;
    for (const std::string &card : entries(drm, "card")) {
        if (!is_card(card))
            continue;
        const std::string device = drm + card + "/device/";
        if (!first_line(device + "gpu_busy_percent").empty())
            found.m_load_files.push_back(device + "gpu_busy_percent");
        const std::string hwmon = device + "hwmon/";
        for (const std::string &chip : entries(hwmon, "hwmon")) {
            const std::string folder = hwmon + chip + '/';
            for (const std::string &file : entries(folder, "temp"))
                if (file.ends_with("_input"))
                    found.m_temperature_files.push_back(folder + file);
        }
    }
    return found;
}

std::optional<int> gpu_sensors::load() const
{
    const std::optional<long> busy = greatest(m_load_files, 0, 100);
    return busy ? std::optional<int>(int(*busy)) : std::nullopt;
}

std::optional<int> gpu_sensors::temperature() const
{
    const std::optional<long> hottest = greatest(m_temperature_files, 1, highest_millidegrees);
    return hottest ? std::optional<int>(int(*hottest / 1000)) : std::nullopt;
}

}
