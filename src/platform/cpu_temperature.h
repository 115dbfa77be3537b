#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// The processor's temperature sensors, found once; reading them again is cheap.
class cpu_sensors {
public:
    /// The sensors of the processor under `root`, which stands for the system's "/"; empty, the
    /// folder that ORVEX_SYSTEM_ROOT names, else "/" (so that a test can give one of its own).
    /// Sensors of other parts (disks, graphics, battery) are left out.
    static cpu_sensors find(std::string root = {});

    /// The hottest plausible reading (0 to 125 degrees Celsius) in whole degrees, cut towards
    /// zero; none when no sensor gives one.
    std::optional<int> hottest() const;

    bool empty() const { return m_files.empty(); }

private:
    std::vector<std::string> m_files;
};

}
