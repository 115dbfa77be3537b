#pragma once
#include "platform/session_events.h"

#include <functional>

namespace platform::linux_impl {

/// Session lock, power and shutdown from logind on the system bus. Null without the bus.
/// `on_lost`, when given, runs once the bus is gone or when this user has no session.
std::unique_ptr<session_watch_i> watch_logind(session_watch_i::handler on_event,
                                              std::function<void()> on_lost = nullptr);

/// Display blanking from the X server's screen-saver events. Null without a display.
std::unique_ptr<session_watch_i> watch_screen_saver(session_watch_i::handler on_event);

}
