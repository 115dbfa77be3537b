// Display blanking from the X server's screen-saver extension: the blanking starts and ends.
#include "event_thread.h"
#include "watchers.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <memory>

namespace platform::linux_impl {
namespace {

class screen_saver_watch final : public session_watch_i {
public:
    screen_saver_watch(Display *display, int event_base, session_watch_i::handler on_event)
        : m_display(display), m_event_base(event_base), m_on_event(std::move(on_event))
    {
        XScreenSaverSelectInput(m_display, DefaultRootWindow(m_display), ScreenSaverNotifyMask);
        XFlush(m_display);
        m_thread = std::make_unique<event_thread>([this] { return ConnectionNumber(m_display); },
                                                  [] {
                                                      return 1; /* POLLIN */
                                                  },
                                                  [] { return -1; }, [this] { drain(); });
    }

    ~screen_saver_watch() override
    {
        m_thread.reset();
        XCloseDisplay(m_display);
    }

private:
    void drain()
    {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != m_event_base + ScreenSaverNotify)
                continue;
            const auto &notify = reinterpret_cast<const XScreenSaverNotifyEvent &>(event);
            if (notify.state == ScreenSaverOn)
                m_on_event(session_event::display_off);
            else if (notify.state == ScreenSaverOff)
                m_on_event(session_event::display_on);
        }
    }

    Display *m_display;
    int m_event_base;
    session_watch_i::handler m_on_event;
    std::unique_ptr<event_thread> m_thread;
};

} // namespace

std::unique_ptr<session_watch_i> watch_screen_saver(session_watch_i::handler on_event)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int event_base = 0, error_base = 0;
    if (!XScreenSaverQueryExtension(display, &event_base, &error_base)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<screen_saver_watch>(display, event_base, std::move(on_event));
}

}
