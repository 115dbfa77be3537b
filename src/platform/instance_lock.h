#pragma once
#include <memory>
#include <string>

namespace platform {

/// Held by at most one process of the current user at a time; freed when it is destroyed or the
/// process ends in any way.
class instance_lock_i {
public:
    /// Null when another process holds the lock of that name.
    static std::unique_ptr<instance_lock_i> take(const std::string &name);

    virtual ~instance_lock_i() = default;
};

}
