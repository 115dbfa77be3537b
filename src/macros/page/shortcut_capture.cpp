#include "macros/page/shortcut_capture.h"

#include "platform/key_table.h"

bool shortcut_capture_c::key(u16 evdev_code, bool pressed)
{
    const std::optional<platform::scan_code> scan = platform::scan_of_evdev(evdev_code);
    if (!scan)
        return false;
    const u8 usage = platform::usage_of_scan(*scan);
    if (usage == 0)
        return false;
    const QPair<u8, u8> held{scan->code, scan->extended};
    if (pressed) {
        if (m_held.contains(held))
            return false;
        m_held.append(held);
        if (!m_captured.contains(usage))
            m_captured.append(usage);
    } else if (!m_held.removeOne(held)) {
        return false;
    }
    if (m_held.size() == 1)
        return false;
    m_shortcut = m_captured;
    reset();
    return true;
}

void shortcut_capture_c::reset()
{
    m_held.clear();
    m_captured.clear();
}
