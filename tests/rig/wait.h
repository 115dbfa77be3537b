#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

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

}
