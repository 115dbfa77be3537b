#pragma once
// The light-effect manager that the kernel creates as component 1537.
#include "shared/kernel_interfaces.h"

class lumafx_mgr_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x7FD6E13B, 0x7252, 0x43F1, 0xB6575755C96B4221);

    /// Called once by the kernel after creating the manager.
    virtual void set_owner(lumafx_mgr_owner_i *owner) = 0;
    virtual ~lumafx_mgr_i() = default;
};
