// The pointer's buttons from the X server's raw input events, which every client may watch
// without a grab. They carry no position: the pointer is asked where it is.
#include "platform/linux/event_thread.h"
#include "platform/mouse_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>

namespace platform {

namespace {

// X's button numbers: 4 and 5 are the wheel's notches away from and towards the user.
constexpr int wheel_away = 4;
constexpr int wheel_towards = 5;

class x_mouse_watch : public mouse_watch_i {
public:
    x_mouse_watch(Display *display, int opcode, handler on_event)
        : m_display(display), m_opcode(opcode), m_on_event(std::move(on_event))
    {
        // A lost X server ends the watch, not the process.
        XSetIOErrorExitHandler(
            m_display, [](Display *, void *self) { static_cast<x_mouse_watch *>(self)->m_lost = true; }, this);
        m_thread = std::make_unique<linux_impl::event_thread>([this] { return ConnectionNumber(m_display); },
                                                              [] { return int(POLLIN); }, [] { return -1; },
                                                              [this] { return read_events(); });
    }

    ~x_mouse_watch() override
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
            if (cookie->evtype == XI_RawButtonPress || cookie->evtype == XI_RawButtonRelease) {
                const auto *raw = static_cast<const XIRawEvent *>(cookie->data);
                handle(raw->detail, cookie->evtype == XI_RawButtonPress);
            }
            XFreeEventData(m_display, cookie);
        }
        return !m_lost;
    }

    void handle(int button, bool pressed)
    {
        mouse_event event;
        if (button >= 1 && button <= 3) {
            event.button = button;
            event.pressed = pressed;
        } else if ((button == wheel_away || button == wheel_towards) && pressed) {
            event.what = mouse_event::kind::wheel;
            event.button = button == wheel_away ? 1 : -1;
        } else {
            return;
        }
        Window root = 0, child = 0;
        int window_x = 0, window_y = 0;
        unsigned mask = 0;
        XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &event.x, &event.y, &window_x, &window_y,
                      &mask);
        m_on_event(event);
    }

    Display *m_display;
    int m_opcode;
    handler m_on_event;
    /// Set on the watch's thread when the connection broke.
    bool m_lost = false;
    std::unique_ptr<linux_impl::event_thread> m_thread;
};

}

std::unique_ptr<mouse_watch_i> mouse_watch_i::start(handler on_event)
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
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    if (XISelectEvents(display, DefaultRootWindow(display), &mask, 1) != Success) {
        XCloseDisplay(display);
        return nullptr;
    }
    XSync(display, False);
    return std::make_unique<x_mouse_watch>(display, opcode, std::move(on_event));
}

}
