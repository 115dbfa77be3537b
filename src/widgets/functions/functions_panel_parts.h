#pragma once
// What the parts of the functions panel share: the events it posts to itself and the guard of its
// deferred steps.
#include "widgets/functions/functions_panel.h"

namespace functions_panel_parts {

inline constexpr int event_toggle_group = 1000;
inline constexpr int event_scroll_top = 1001;
inline constexpr int event_scroll_bottom = 1002;

} // namespace functions_panel_parts

/// Runs `handler` only while the rows it was made for still live.
template <class F>
auto functions_panel_c::guarded(F &&handler)
{
    return [this, generation = m_generation, handler = std::forward<F>(handler)]() mutable {
        if (generation == m_generation)
            handler();
    };
}
