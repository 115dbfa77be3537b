#include "sample_quickdeck_keys.h"

#include "shared/kernel_access.h"

namespace {

namespace f = quickdeck_function_id;

constexpr u16 mouse_type = 301;
constexpr u16 keyboard_type = 302;
constexpr u16 headset_type = 303;
const QColor dark(0, 0, 0);

quickdeck_mgr_i *quickdeck()
{
    auto *plugins = service<plugin_mgr_i>();
    return query<quickdeck_mgr_i>(plugins ? plugins->plugin(quickdeck_plugin_id) : nullptr);
}

bool is_profile(int function_id)
{
    return function_id >= f::profile_1 && function_id <= f::profile_5;
}

/// Keys whose value is a state that comes from elsewhere: the profile keys the device's profile, the
/// battery keys the charges that the devices report. A press of one of them reports nothing.
bool shows_a_state(int function_id)
{
    return is_profile(function_id) || function_id == f::cycle_profile ||
           (function_id >= f::mouse_battery && function_id <= f::headset_battery);
}

} // namespace

sample_quickdeck_keys_c::sample_quickdeck_keys_c(QList<int> functions, color_writer write)
    : m_functions(std::move(functions)), m_write(std::move(write))
{}

sample_quickdeck_keys_c::~sample_quickdeck_keys_c()
{
    unbind();
}

QList<int> sample_quickdeck_keys_c::keys_of(u16 type)
{
    switch (type) {
    case keyboard_type:
        return {1,
                2,
                3,
                4,
                5,
                f::cycle_profile,
                f::open_suite,
                f::mute_mic,
                f::mute_speaker,
                f::next_track,
                f::previous_track,
                f::play_pause,
                f::volume_up,
                f::volume_down,
                f::cpu_load,
                f::memory_load,
                f::mouse_battery,
                f::keyboard_battery};
    case mouse_type:
        return {1, 2, 3, 4, 5, f::cycle_profile};
    case headset_type:
        return {f::mute_mic, f::mute_speaker};
    default:
        return {};
    }
}

void sample_quickdeck_keys_c::bind(int current_profile)
{
    m_profile = current_profile;
    auto *mgr = m_bound || m_functions.isEmpty() ? nullptr : quickdeck();
    if (!mgr)
        return;
    m_bound = true;
    m_shown.clear();
    for (int function_id : m_functions)
        mgr->attach_listener(function_id, this);
    profile_changed(current_profile);
}

void sample_quickdeck_keys_c::unbind()
{
    if (!m_bound)
        return;
    m_bound = false;
    // The plug-in goes before the devices when the suite ends: only a plug-in still there is told.
    if (auto *mgr = quickdeck())
        mgr->detach_listener_everywhere(this);
}

void sample_quickdeck_keys_c::press(int key)
{
    auto *mgr = m_bound && key >= 0 && key < m_functions.size() ? quickdeck() : nullptr;
    const int function_id = mgr ? m_functions[key] : 0;
    if (mgr && !shows_a_state(function_id))
        mgr->run_action(function_id, 1, this);
}

void sample_quickdeck_keys_c::profile_changed(int index)
{
    m_profile = index;
    auto *mgr = m_bound ? quickdeck() : nullptr;
    if (!mgr)
        return;
    for (int function_id : m_functions) {
        if (is_profile(function_id))
            mgr->run_action(function_id, function_id - 1 == index ? 1 : 0, this);
        else if (function_id == f::cycle_profile)
            mgr->run_action(function_id, index, this);
    }
    // A profile key that goes out shows dark at once.
    for (int key = 0; key < m_functions.size(); ++key)
        if (is_profile(m_functions[key]) && !shows(m_functions[key]))
            show(key, dark);
}

bool sample_quickdeck_keys_c::shows(int function_id)
{
    if (is_profile(function_id))
        return function_id - 1 == m_profile;
    if (function_id == f::cycle_profile)
        return true;
    auto *mgr = quickdeck();
    return mgr && mgr->lit_flags().value(function_id);
}

void sample_quickdeck_keys_c::on_led_color(int function_id, QColor color)
{
    const bool lit = shows(function_id);
    for (int key = 0; key < m_functions.size(); ++key)
        if (m_functions[key] == function_id)
            show(key, lit ? color : dark);
}

void sample_quickdeck_keys_c::show(int key, const QColor &color)
{
    // The functions repeat their colours on their beat; the device is told only of changes.
    const auto shown = m_shown.constFind(key);
    if (shown != m_shown.cend() && *shown == color)
        return;
    m_shown.insert(key, color);
    m_write(key, color);
}
