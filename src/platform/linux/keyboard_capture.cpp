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
    x_keyboard_capture(Display *display, handler on_key) : m_display(display), m_on_key(std::move(on_key))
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
    if (XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime) !=
        GrabSuccess) {
        XCloseDisplay(display);
        return nullptr;
    }
    XSync(display, False);
    return std::make_unique<x_keyboard_capture>(display, std::move(on_key));
}

}
