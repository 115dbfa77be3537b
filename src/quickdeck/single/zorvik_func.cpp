#include "quickdeck/single/zorvik_func.h"

#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/update_interfaces.h"

namespace {
// Blinking, at a fixed speed and brightness: only the colour and the second LED are the user's.
const light_setting suite_defaults{quickdeck_effect::blink, 6, 255, QColor(125, 225, 228, 255), 0};
} // namespace

zorvik_func_c::zorvik_func_c()
    : single_state_func_c(suite_defaults, light_setting::color_key | light_setting::led2_key, 0, false)
{}

zorvik_func_c::~zorvik_func_c()
{
    unsubscribe_messages(this);
}

void zorvik_func_c::set_function_id(int id)
{
    single_state_func_c::set_function_id(id);
    subscribe_messages(this, {MSG_UPDATE_SEARCH_FINISHED, MSG_UPDATE_LIST_CHANGED});
}

bool zorvik_func_c::read_update_state()
{
    auto *updater = service<auto_updater_i>();
    return updater && updater->has_update();
}

void zorvik_func_c::show_update_state()
{
    if (read_update_state()) {
        set_lit(true);
        request_effect_update();
    } else {
        go_dark();
    }
}

void zorvik_func_c::go_dark()
{
    set_lit(false);
    leave_effect();
    // The key shows black, not the blink's last colour.
    post_led_off();
}

bool zorvik_func_c::do_start()
{
    if (!mgr())
        return false;
    show_update_state();
    return true;
}

void zorvik_func_c::do_action(int value, quickdeck_key_listener_i *listener)
{
    single_state_func_c::do_action(value, listener);
    if (auto *kernel = kernel_part<orvex_kernel_i>())
        kernel->show_main_window();
}

void zorvik_func_c::on_msg_notify(u32 msg_id, QByteArray)
{
    if (msg_id == MSG_UPDATE_SEARCH_FINISHED) {
        show_update_state();
    } else if (msg_id == MSG_UPDATE_LIST_CHANGED) {
        go_dark();
    }
}

void zorvik_func_c::after_change(field)
{
    // A lit key takes the colour at once; a dark one stays dark.
    if (is_lit())
        request_effect_update();
    post_function_changed();
}

void zorvik_func_c::after_reset()
{
    if (is_lit())
        request_effect_update();
    post_function_changed();
    tell_listeners_display_option(m_light.display_option);
}
