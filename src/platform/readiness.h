#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

/// A descriptor that any thread makes readable, to wake a thread that waits in `wait_readable`.
class wakeup_i {
public:
    /// Null when no descriptor can be made.
    static std::unique_ptr<wakeup_i> create();

    virtual int descriptor() const = 0;
    virtual void raise() = 0;
    virtual void clear() = 0;

    virtual ~wakeup_i() = default;
};

/// Waits until one of `descriptors` (negative ones are left out) is readable or has ended, or
/// until `timeout` passes (negative: no limit); the indexes of the ready ones, empty on time-out.
std::vector<std::size_t> wait_readable(const std::vector<int> &descriptors, std::chrono::milliseconds timeout);

}
