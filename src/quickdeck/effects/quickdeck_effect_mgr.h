#pragma once
// Creates the effect threads on demand, moves a key function between them when its effect
// changes, and ends them.
#include "quickdeck/effects/quickdeck_effect.h"

#include <map>
#include <memory>

class quickdeck_effect_mgr_c final : public quickdeck_effect_mgr_i {
public:
    ~quickdeck_effect_mgr_c() override;

    void *query_interface(const iid &asked) override { return answer_query<quickdeck_effect_mgr_i>(this, asked); }
    void release() override { delete this; }

    void start_effect(quickdeck_function_i *function) override;
    void update_effect(quickdeck_function_i *function) override;
    void remove_effect(quickdeck_function_i *function) override;
    void stop_all() override;

    /// The thread of an effect type, or null while it was never needed.
    quickdeck_effect_c *thread(int effect_type) const;

private:
    /// The thread of a known effect type, created on first use; null (and logged) for another.
    quickdeck_effect_c *thread_for(int effect_type);

    std::map<int, std::unique_ptr<quickdeck_effect_c>> m_threads;
};
