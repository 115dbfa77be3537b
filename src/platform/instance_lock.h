#pragma once
#include <memory>
#include <string>

namespace platform {

/// Held by at most one process of the current user at a time; freed when it is destroyed or the
/// process ends in any way.
class instance_lock_i {
public:
    /// Null when another process holds the lock of that name. When no lock can be made at all,
    /// the object holds nothing: nobody else can hold it either.
    static std::unique_ptr<instance_lock_i> take(const std::string &name);

    /// False when the lock could not be made and guards nothing.
    virtual bool holds() const = 0;

    virtual ~instance_lock_i() = default;
};

}
