#pragma once
#include "platform/session_events.h"

namespace platform::linux_impl {

/// Session lock, power and shutdown from logind on the system bus. Null without the bus.
std::unique_ptr<session_watch_i> watch_logind(session_watch_i::handler on_event);

/// Display blanking from the X server's screen-saver events. Null without a display.
std::unique_ptr<session_watch_i> watch_screen_saver(session_watch_i::handler on_event);

}
