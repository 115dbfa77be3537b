#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

/// The processor's load: the share of its time, over all its cores, that was not idle between
/// two readings of its time counters.
class processor_load {
public:
    /// The counters of the system under `root`, which stands for the system's "/"; empty, the
    /// folder that ORVEX_SYSTEM_ROOT names, else "/".
    explicit processor_load(std::string root = {});

    /// Reads the counters again: the load in percent (0 to 100) since the last reading that
    /// counted any time; none for the first reading, when nothing was counted since, or when
    /// the counters can't be read.
    std::optional<double> sample();

private:
    std::string m_file;
    bool m_has_last = false;
    std::uint64_t m_last_busy = 0;
    std::uint64_t m_last_total = 0;
};

/// The memory in use, in percent of all memory: what the system can't give to programs without
/// swapping. None when it can't be read. `root` as for `processor_load`.
std::optional<double> memory_load(std::string root = {});

}
