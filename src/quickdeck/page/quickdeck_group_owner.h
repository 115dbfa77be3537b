#pragma once
// What a group of function buttons asks of the page that holds it.
class quickdeck_group_fm_c;

class quickdeck_group_owner_i {
public:
    /// The group's reset button was clicked.
    virtual void reset_group(quickdeck_group_fm_c *group) = 0;

protected:
    ~quickdeck_group_owner_i() = default;
};
