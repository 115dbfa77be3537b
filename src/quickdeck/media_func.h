#pragma once
// Play/pause (12), next track (10) and previous track (11): the key is lit while a device hosts
// it, and a press goes back to the device's key listeners, which act on it.
#include "single_state_func.h"

class media_func_c final : public single_state_func_c {
public:
    /// The function id decides the defaults, so it is known at construction.
    explicit media_func_c(int function_id);

    QString name() override;

    /// What tells the three keys apart.
    struct kind;

protected:
    bool do_start() override;
    void do_stop() override { leave_effect(); }
    void on_update_timer() override { request_effect_update(); }
    QString group() override;
    QString usage_target() override;

private:
    const kind &own() const;

    const int m_kind;
};
