#include "platform/linux/raw_input_watch.h"

#include <poll.h>

namespace platform::linux_impl {

raw_input_watch::raw_input_watch(Display *display, int opcode, handler on_event)
    : m_display(display), m_opcode(opcode), m_on_event(std::move(on_event))
{
    // A lost X server ends the watch, not the process.
    XSetIOErrorExitHandler(
        m_display, [](Display *, void *self) { static_cast<raw_input_watch *>(self)->m_lost = true; }, this);
    m_thread =
        std::make_unique<event_thread>([this] { return ConnectionNumber(m_display); }, [] { return int(POLLIN); },
                                       [] { return -1; }, [this] { return read_events(); });
}

raw_input_watch::~raw_input_watch()
{
    m_thread.reset();
    XCloseDisplay(m_display);
}

bool raw_input_watch::read_events()
{
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        XGenericEventCookie *cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != m_opcode || !XGetEventData(m_display, cookie))
            continue;
        m_on_event(m_display, cookie->evtype, *static_cast<const XIRawEvent *>(cookie->data));
        XFreeEventData(m_display, cookie);
    }
    return !m_lost;
}

std::unique_ptr<raw_input_watch> raw_input_watch::start(std::initializer_list<int> evtypes, handler on_event)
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
    for (int evtype : evtypes)
        XISetMask(bits, evtype);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    if (XISelectEvents(display, DefaultRootWindow(display), &mask, 1) != Success) {
        XCloseDisplay(display);
        return nullptr;
    }
    XSync(display, False);
    return std::make_unique<raw_input_watch>(display, opcode, std::move(on_event));
}

}
