#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <chrono>
#include <functional>
#include <future>

namespace rig {

/// Serves events until `condition` holds or the (generous) limit passes; true when it held.
/// Tests wait on conditions, never on time.
inline bool wait_until(const std::function<bool()> &condition, int limit_ms = 20000)
{
    QDeadlineTimer deadline(limit_ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    return true;
}

/// How long a block of calls may take while a server it talks to stands still: several times
/// the platform layer's own answer limit (400 ms), so that a loaded machine never trips it,
/// and short of what a wait of its own of several seconds would take.
constexpr std::chrono::milliseconds stand_still_limit{3000};

/// Runs `work` on a thread of its own and tells whether it ended within `limit`, so that a call
/// that waits for a stopped server fails the test instead of holding it. The thread is joined
/// either way before this returns.
inline bool ends_within(std::chrono::milliseconds limit, const std::function<void()> &work)
{
    return std::async(std::launch::async, work).wait_for(limit) == std::future_status::ready;
}

}
