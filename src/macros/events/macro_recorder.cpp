#include "macros/events/macro_recorder.h"

#include "platform/key_table.h"
#include "platform/keyboard.h"
#include "shared/log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace {

constexpr u32 max_delay = 65535;

/// Mouse buttons are told apart from keys, whose ids are the scan code and its extended flag.
constexpr u32 button_id(u8 code)
{
    return 0x20000u | code;
}

u32 key_id(std::uint16_t evdev_code)
{
    if (auto scan = platform::scan_of_evdev(evdev_code))
        return scan->code | (u32(scan->extended & 1) << 8);
    return 0x10000u | evdev_code;
}

}

macro_recorder_c::macro_recorder_c(macro_event_list_c &events, macro_recording_options_i &options)
    : m_events(events), m_options(options)
{}

double macro_recorder_c::now_ms()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void macro_recorder_c::start()
{
    m_events.clear();
    m_pressed.clear();
    m_keys_down.clear();
    m_clicks.clear();
    m_timing = false;
}

void macro_recorder_c::resume(double now_ms)
{
    m_pressed.clear();
    m_keys_down.clear();
    m_last_time = now_ms;
}

QString macro_recorder_c::recorded_key_name(std::uint16_t evdev_code)
{
    if (int n = platform::high_function_key_number(platform::usage_of_evdev(evdev_code)))
        return QStringLiteral("F%1").arg(n);
    return QString::fromStdString(platform::key_name(evdev_code));
}

macro_recorder_c::outcome macro_recorder_c::key(std::uint16_t evdev_code, bool pressed, double time_ms,
                                                const QString &name)
{
    if (m_events.size() >= max_recorded) {
        log_line(QStringLiteral("Macro record: Macro key count  >= 480, stop recording."));
        return outcome::limit_reached;
    }
    const u32 id = key_id(evdev_code);
    const u8 usage = platform::usage_of_evdev(evdev_code);
    auto down = std::find_if(m_keys_down.begin(), m_keys_down.end(), [id](const held &h) { return h.id == id; });
    if (pressed && is_stop_shortcut(usage)) {
        stop_by_shortcut();
        return outcome::stop_shortcut;
    }
    if (pressed && down == m_keys_down.end())
        m_keys_down.append({id, usage, -1});
    else if (!pressed && down != m_keys_down.end())
        m_keys_down.erase(down);
    if (!m_options.is_keyboard_events())
        return outcome::none;

    if (name.isEmpty() && !usage)
        return outcome::none;
    const int before = m_events.size();
    add(usage, pressed ? MACRO_ENTRY_PRESS : MACRO_ENTRY_RELEASE, name, id, time_ms);
    if (pressed && m_events.size() > before) {
        for (held &h : m_keys_down) {
            if (h.id == id)
                h.event = before;
        }
    }
    return outcome::none;
}

macro_recorder_c::outcome macro_recorder_c::button(int button, bool pressed, double time_ms, QPoint where)
{
    // Any mouse message at the limit ends the recording, a wheel notch too; below it only the
    // three buttons are recorded.
    if (m_events.size() >= max_recorded) {
        log_line(QStringLiteral("Macro record: Macro key count  >= 480, stop recording."));
        return outcome::limit_reached;
    }
    u8 code = 0;
    switch (button) {
    case 1:
        code = MACRO_CODE_LEFT_BUTTON;
        break;
    case 2:
        code = MACRO_CODE_MIDDLE_BUTTON;
        break;
    case 3:
        code = MACRO_CODE_RIGHT_BUTTON;
        break;
    default:
        return outcome::none;
    }
    const int before = m_events.size();
    add(code, pressed ? MACRO_ENTRY_PRESS : MACRO_ENTRY_RELEASE, macro_key_name(code), button_id(code), time_ms);
    if (m_events.size() > before)
        m_clicks.append({before, where});
    return outcome::none;
}

void macro_recorder_c::add(u8 code, u8 kind, const QString &name, u32 held_id, double time_ms)
{
    const bool press = kind == MACRO_ENTRY_PRESS;
    if (press && m_pressed.contains(held_id))
        return;
    const bool join = !m_pressed.isEmpty();
    if (press)
        m_pressed.append(held_id);
    else
        m_pressed.removeOne(held_id);

    u32 delay = 0;
    if (m_options.is_record_delays()) {
        if (m_options.is_fixed_delays()) {
            if (!m_events.empty())
                delay = u32(std::max(0, m_options.fixed_delay()));
        } else if (m_events.empty() || !m_timing) {
            m_timing = true;
            m_last_time = time_ms;
        } else {
            const double gap = std::round(time_ms - m_last_time);
            delay = gap < 0 || gap > max_delay ? max_delay : u32(gap);
            m_last_time = time_ms;
        }
    }
    if (delay)
        m_events.set_delay(m_events.size() - 1, delay);
    m_events.append({code, kind, 0, name, 0}, join);
}

bool macro_recorder_c::is_stop_shortcut(u8 usage) const
{
    if (!m_options.is_shortcut_enabled())
        return false;
    const QList<u8> keys = m_options.shortcut_keys();
    if (keys.isEmpty() || !usage || keys.back() != usage)
        return false;
    // The other keys of the shortcut, and no more, are held.
    QList<u8> held_usages;
    for (const held &h : m_keys_down) {
        if (h.usage != usage)
            held_usages.append(h.usage);
    }
    QList<u8> others = keys.mid(0, keys.size() - 1);
    std::sort(held_usages.begin(), held_usages.end());
    std::sort(others.begin(), others.end());
    return held_usages == others;
}

void macro_recorder_c::stop_by_shortcut()
{
    // Only the shortcut's own presses were recorded of it; its releases come after the pause.
    QList<int> own;
    for (const held &h : m_keys_down) {
        if (h.event >= 0)
            own.append(h.event);
    }
    std::sort(own.begin(), own.end(), std::greater<>());
    for (int i : own)
        m_events.remove(i, 1);
    if (!m_events.empty())
        m_events.set_delay(m_events.size() - 1, 0);
    m_pressed.clear();
    m_keys_down.clear();
}

void macro_recorder_c::remove_ending_click(const std::function<bool(QPoint)> &inside)
{
    auto position = [this](int index) -> std::optional<QPoint> {
        for (const auto &c : m_clicks) {
            if (c.first == index)
                return c.second;
        }
        return std::nullopt;
    };
    const int last = m_events.size() - 1;
    if (last < 0 || m_events.at(last).code != MACRO_CODE_LEFT_BUTTON)
        return;
    const auto last_at = position(last);
    if (!last_at || !inside(*last_at))
        return;
    if (m_events.at(last).kind == MACRO_ENTRY_RELEASE) {
        const int press = m_events.partner(last);
        const auto press_at = position(press);
        m_events.remove(last, 1);
        if (press >= 0 && press_at && inside(*press_at))
            m_events.remove(press, 1);
    } else {
        m_events.remove(last, 1);
    }
    m_pressed.removeAll(button_id(MACRO_CODE_LEFT_BUTTON));
    if (!m_events.empty())
        m_events.set_delay(m_events.size() - 1, 0);
    m_clicks.removeIf([this](const auto &c) { return c.first >= m_events.size(); });
}
