#pragma once
// The X server's raw input events, which every client may watch without a grab, read on a thread
// of the watch's own. The keyboard and the mouse watches are made of it.
#include "platform/linux/event_thread.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <functional>
#include <initializer_list>
#include <memory>

namespace platform::linux_impl {

class raw_input_watch {
public:
    /// Runs on the watch's thread for each raw event of the chosen types.
    using handler = std::function<void(Display *, int evtype, const XIRawEvent &)>;

    /// Null when the desktop offers no raw input.
    static std::unique_ptr<raw_input_watch> start(std::initializer_list<int> evtypes, handler on_event);

    raw_input_watch(Display *display, int opcode, handler on_event);
    ~raw_input_watch();

private:
    bool read_events();

    Display *m_display;
    int m_opcode;
    handler m_on_event;
    /// Set on the watch's thread when the connection broke.
    bool m_lost = false;
    std::unique_ptr<event_thread> m_thread;
};

}
