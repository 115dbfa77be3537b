// Display blanking from the X server's screen-saver extension: the blanking starts and ends. A dimmed
// display is never reported: the extension knows blanked or not, DPMS's levels are all blanked, and the
// desktops' power managers that dim the backlight tell no other program of it.
#include "event_thread.h"
#include "watchers.h"

#include <cstdlib>
#include <memory>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace platform::linux_impl {
namespace {

class screen_saver_watch final : public session_watch_i {
public:
    screen_saver_watch(xcb_connection_t *connection, uint8_t first_event, session_watch_i::handler on_event)
        : m_connection(connection), m_first_event(first_event), m_on_event(std::move(on_event))
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_screensaver_select_input(m_connection, screen->root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
        xcb_flush(m_connection);
        m_thread = std::make_unique<event_thread>([this] { return xcb_get_file_descriptor(m_connection); },
                                                  [] {
                                                      return 1; /* POLLIN */
                                                  },
                                                  [] { return -1; }, [this] { return drain(); });
    }

    ~screen_saver_watch() override
    {
        m_thread.reset();
        xcb_disconnect(m_connection);
    }

private:
    /// False once the display is gone.
    bool drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == m_first_event + XCB_SCREENSAVER_NOTIFY) {
                const auto *notify = reinterpret_cast<xcb_screensaver_notify_event_t *>(event);
                if (notify->state == XCB_SCREENSAVER_STATE_ON)
                    m_on_event(session_event::display_off);
                else if (notify->state == XCB_SCREENSAVER_STATE_OFF)
                    m_on_event(session_event::display_on);
            }
            std::free(event);
        }
        return xcb_connection_has_error(m_connection) == 0;
    }

    xcb_connection_t *m_connection;
    uint8_t m_first_event;
    session_watch_i::handler m_on_event;
    std::unique_ptr<event_thread> m_thread;
};

} // namespace

std::unique_ptr<session_watch_i> watch_screen_saver(session_watch_i::handler on_event)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_screensaver_id);
    if (!extension || !extension->present) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<screen_saver_watch>(connection, extension->first_event, std::move(on_event));
}

}
