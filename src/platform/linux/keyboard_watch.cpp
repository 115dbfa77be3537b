// The keys from the X server's raw input events, which every client may watch without a grab.
#include "platform/keyboard.h"
#include "platform/linux/event_thread.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>

namespace platform {

namespace {

// X's key codes are the input layer's, moved up by 8.
constexpr int x_keycode_offset = 8;

class x_keyboard_watch : public keyboard_watch_i {
public:
    x_keyboard_watch(Display *display, int opcode, handler on_event)
        : m_display(display), m_opcode(opcode), m_on_event(std::move(on_event))
    {
        // A lost X server ends the watch, not the process.
        XSetIOErrorExitHandler(
            m_display, [](Display *, void *self) { static_cast<x_keyboard_watch *>(self)->m_lost = true; }, this);
        m_thread = std::make_unique<linux_impl::event_thread>([this] { return ConnectionNumber(m_display); },
                                                              [] { return int(POLLIN); }, [] { return -1; },
                                                              [this] { return read_events(); });
    }

    ~x_keyboard_watch() override
    {
        m_thread.reset();
        XCloseDisplay(m_display);
    }

private:
    bool read_events()
    {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            XGenericEventCookie *cookie = &event.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != m_opcode || !XGetEventData(m_display, cookie))
                continue;
            if (cookie->evtype == XI_RawKeyPress || cookie->evtype == XI_RawKeyRelease) {
                const auto *raw = static_cast<const XIRawEvent *>(cookie->data);
                const bool pressed = cookie->evtype == XI_RawKeyPress;
                if (raw->detail >= x_keycode_offset && !(pressed && (raw->flags & XIKeyRepeat)))
                    m_on_event(key_event{std::uint16_t(raw->detail - x_keycode_offset), pressed});
            }
            XFreeEventData(m_display, cookie);
        }
        return !m_lost;
    }

    Display *m_display;
    int m_opcode;
    handler m_on_event;
    /// Set on the watch's thread when the connection broke.
    bool m_lost = false;
    std::unique_ptr<linux_impl::event_thread> m_thread;
};

}

std::unique_ptr<keyboard_watch_i> keyboard_watch_i::start(handler on_event)
{
    // Xlib's own handler of a lost connection ends the process. This one leaves that to the
    // display's exit handler, whose default still does, and which the watch replaces for its own.
    XSetIOErrorHandler([](Display *) { return 0; });
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int opcode = 0, first_event = 0, first_error = 0;
    // Raw events reach every client from version 2.1 on, also while another one holds a grab.
    int major = 2, minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &first_event, &first_error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        XCloseDisplay(display);
        return nullptr;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    if (XISelectEvents(display, DefaultRootWindow(display), &mask, 1) != Success) {
        XCloseDisplay(display);
        return nullptr;
    }
    XSync(display, False);
    return std::make_unique<x_keyboard_watch>(display, opcode, std::move(on_event));
}

}
