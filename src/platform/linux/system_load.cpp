// The loads from the kernel's counters: the first line of /proc/stat (jiffies by kind of work)
// and /proc/meminfo (kibibytes).
#include "platform/system_load.h"

#include "system_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
using system_files::base_of;

processor_load::processor_load(std::string root) : m_file(base_of(std::move(root)) + "proc/stat") {}

std::optional<double> processor_load::sample()
{
    FILE *file = std::fopen(m_file.c_str(), "re");
    if (!file)
        return std::nullopt;
    char line[512];
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (!read || std::strncmp(line, "cpu ", 4) != 0)
        return std::nullopt;

    // user nice system idle iowait irq softirq steal; the guest times are inside user and nice.
    std::uint64_t times[8] = {};
    const char *at = line + 4;
    int fields = 0;
    for (; fields < 8; ++fields) {
        char *end = nullptr;
        times[fields] = std::strtoull(at, &end, 10);
        if (end == at)
            break;
        at = end;
    }
    if (fields < 4)
        return std::nullopt;
    std::uint64_t total = 0;
    for (std::uint64_t t : times)
        total += t;
    const std::uint64_t idle = times[3] + times[4];
    const std::uint64_t busy = total - idle;

    std::optional<double> load;
    if (m_has_last && total > m_last_total) {
        const std::uint64_t busy_delta = busy >= m_last_busy ? busy - m_last_busy : 0;
        const double share = double(busy_delta) * 100.0 / double(total - m_last_total);
        load = share > 100.0 ? 100.0 : share;
    } else if (m_has_last) {
        // Nothing counted since: the last reading stays the one to compare with.
        return std::nullopt;
    }
    m_has_last = true;
    m_last_busy = busy;
    m_last_total = total;
    return load;
}

std::optional<double> memory_load(std::string root)
{
    FILE *file = std::fopen((base_of(std::move(root)) + "proc/meminfo").c_str(), "re");
    if (!file)
        return std::nullopt;
    long long total = -1, available = -1;
    char line[256];
    while (std::fgets(line, sizeof line, file) && (total < 0 || available < 0)) {
        long long kib = 0;
        if (std::sscanf(line, "MemTotal: %lld", &kib) == 1)
            total = kib;
        else if (std::sscanf(line, "MemAvailable: %lld", &kib) == 1)
            available = kib;
    }
    std::fclose(file);
    if (total <= 0 || available < 0)
        return std::nullopt;
    const double used = double(total - (available > total ? total : available)) * 100.0 / double(total);
    return used;
}

}
