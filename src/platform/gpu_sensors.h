#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// The graphics processors' load and temperature, as their kernel drivers report them, found once;
/// reading them again is cheap.
class gpu_sensors {
public:
    /// The graphics cards under `root`, which stands for the system's "/"; empty, the folder that
    /// ORVEX_SYSTEM_ROOT names, else "/".
    static gpu_sensors find(std::string root = {});

    /// The busiest card's share of time at work, in whole percent (0 to 100); none when no card
    /// reports one.
    std::optional<int> load() const;
    /// The hottest card's temperature in whole degrees Celsius, cut towards zero; none when no
    /// card reports a plausible one (above 0, up to 150).
    std::optional<int> temperature() const;

    bool empty() const { return m_load_files.empty() && m_temperature_files.empty(); }

private:
    std::vector<std::string> m_load_files;
    std::vector<std::string> m_temperature_files;
};

}
