#pragma once
#include "shared/component_interfaces.h"

/// Component 523, held by the kernel for device modules that fetch it; controllers themselves
/// are read through the game-controller library.
class game_input_c final : public game_input_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<game_input_i>(this, asked); }
    void release() override { delete this; }
};
