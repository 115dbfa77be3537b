#include "platform/keyboard.h"
#include "platform/linux/event_thread.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <set>

namespace platform {

namespace {

// X numbers keys as the input layer does, moved up by 8.
constexpr int x_keycode_offset = 8;

class x_keyboard_capture : public keyboard_capture_i {
public:
    x_keyboard_capture(Display *display, Window grab_window, handler on_key)
        : m_display(display), m_grab_window(grab_window), m_on_key(std::move(on_key))
    {
        m_thread = std::make_unique<linux_impl::event_thread>([this] { return ConnectionNumber(m_display); },
                                                              [] { return int(POLLIN); }, [] { return -1; },
                                                              [this] { return read_events(); });
    }

    ~x_keyboard_capture() override
    {
        m_thread.reset();
        XUngrabKeyboard(m_display, CurrentTime);
        XCloseDisplay(m_display);
    }

private:
    bool read_events()
    {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            // A window that goes from the screen ends its grab: the desktop's root keeps the keyboard.
            if (event.type == UnmapNotify && event.xunmap.window == m_grab_window) {
                m_grab_window = DefaultRootWindow(m_display);
                XGrabKeyboard(m_display, m_grab_window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
                continue;
            }
            if (event.type != KeyPress && event.type != KeyRelease)
                continue;
            const auto code = std::uint16_t(event.xkey.keycode - x_keycode_offset);
            const bool pressed = event.type == KeyPress;
            // With detectable auto-repeat a held key repeats only its press.
            if (pressed && !m_down.insert(code).second)
                continue;
            if (!pressed)
                m_down.erase(code);
            m_on_key({code, pressed});
        }
        return true;
    }

    Display *m_display;
    Window m_grab_window;
    handler m_on_key;
    std::set<std::uint16_t> m_down;
    std::unique_ptr<linux_impl::event_thread> m_thread;
};

}

std::unique_ptr<keyboard_capture_i> keyboard_capture_i::start(handler on_key)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    // The grab is taken on the window that has the focus: the focus then stays where it is. Taken on the
    // root, it would move the focus out of that window for as long as it lasts, and its program would
    // take its window for inactive.
    Window grab_window = None;
    int revert_to = 0;
    XGetInputFocus(display, &grab_window, &revert_to);
    if (grab_window == None || grab_window == PointerRoot)
        grab_window = DefaultRootWindow(display);
    else
        XSelectInput(display, grab_window, StructureNotifyMask);
    if (XGrabKeyboard(display, grab_window, False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess) {
        XCloseDisplay(display);
        return nullptr;
    }
    XSync(display, False);
    return std::make_unique<x_keyboard_capture>(display, grab_window, std::move(on_key));
}

}
