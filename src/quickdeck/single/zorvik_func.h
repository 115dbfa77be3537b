#pragma once
// Open the suite (7): a press brings up the main window; the key blinks while an update of the
// suite is available. Only its colour and second-LED option can be edited.
#include "quickdeck/single/single_state_func.h"

class zorvik_func_c final : public single_state_func_c {
public:
    zorvik_func_c();
    ~zorvik_func_c() override;

    void set_function_id(int id) override;
    QString name() override { return QStringLiteral("Orvex II"); }
    void do_action(int value, quickdeck_key_listener_i *listener) override;
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

protected:
    bool do_start() override;
    void do_stop() override { leave_effect(); }
    QString group() override { return QStringLiteral("Kelvane"); }
    QString usage_target() override { return QStringLiteral("Orvex II"); }
    bool editable(field f) override { return f == field::color || f == field::display_option; }
    void before_change(field) override {}
    void after_change(field f) override;
    void after_reset() override;

private:
    /// Whether the update client knows of an update; false when it can't be reached.
    static bool read_update_state();
    /// Lit while an update is available, dark otherwise.
    void show_update_state();
    void go_dark();
};
