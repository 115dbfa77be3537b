// The processor's sensors: hwmon chips of processor drivers and thermal zones of processor types,
// both in millidegrees Celsius.
#include "platform/cpu_temperature.h"

#include "system_files.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace platform {
namespace {

using system_files::entries;
using system_files::first_line;

// hwmon chips whose temperatures are the processor's.
constexpr std::array<std::string_view, 7> cpu_chips = {"coretemp",    "k10temp",     "k8temp",     "zenpower",
                                                       "cpu_thermal", "via_cputemp", "soc_thermal"};
// Thermal zone types of the processor.
constexpr std::array<std::string_view, 5> cpu_zones = {"x86_pkg_temp", "cpu-thermal", "cpu_thermal", "cpu",
                                                       "soc_thermal"};
// A sensor that reads exactly 0 has no reading; above this it is not the processor's.
constexpr long highest_millidegrees = 125000;

template <std::size_t N>
bool listed(const std::array<std::string_view, N> &names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

cpu_sensors cpu_sensors::find(std::string root)
{
    const std::string base = system_files::base_of(std::move(root));
    cpu_sensors found;
    const std::string hwmon = base + "sys/class/hwmon/";
    for (const std::string &chip : entries(hwmon, "hwmon")) {
        const std::string folder = hwmon + chip + '/';
        if (!listed(cpu_chips, first_line(folder + "name")))
            continue;
        for (const std::string &file : entries(folder, "temp"))
            if (file.ends_with("_input"))
                found.m_files.push_back(folder + file);
    }
    const std::string thermal = base + "sys/class/thermal/";
    for (const std::string &zone : entries(thermal, "thermal_zone"))
        if (listed(cpu_zones, first_line(thermal + zone + "/type")))
            found.m_files.push_back(thermal + zone + "/temp");
    return found;
}

std::optional<int> cpu_sensors::hottest() const
{
    std::optional<long> highest;
    for (const std::string &file : m_files) {
        long value = 0;
        if (!system_files::whole_number(first_line(file), value) || value <= 0 || value > highest_millidegrees)
            continue;
        if (!highest || value > *highest)
            highest = value;
    }
    if (!highest)
        return std::nullopt;
    return int(*highest / 1000);
}

}
