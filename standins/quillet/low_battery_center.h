#pragma once
#include "shared/services.h"

/// Exists for the kernel to hold; the suite asks nothing more of it.
class low_battery_center_c final : public low_battery_center_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<low_battery_center_i>(this, asked); }
    void release() override { delete this; }
};
