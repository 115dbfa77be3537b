#pragma once
// What the benchmarks measure with: the process's processor time, its threads' context switches,
// an event loop served for a while, and one line a figure.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace bench {

inline double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

/// Context switches of the threads of a process ("self" for this one), but for the thread `skip`.
inline long task_switches(const QString &process, const QString &skip = {})
{
    long total = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(process);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == skip)
            continue;
        QFile status(tasks + u'/' + task + u"/status");
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLong();
    }
    return total;
}

/// Context switches of the process's threads; the calling thread's only with `with_caller`.
inline long thread_switches(bool with_caller = false)
{
    return task_switches(QStringLiteral("self"), with_caller ? QString() : QString::number(gettid()));
}

/// The process's resident memory in KiB.
inline long resident_kib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

/// Serves the calling thread's events until the condition holds; false when `limit_ms` passed first.
inline bool wait_for(const std::function<bool()> &condition, int limit_ms)
{
    QDeadlineTimer deadline(limit_ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

/// Serves the calling thread's events for that long.
inline void serve_events(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

/// One figure: name, value, target, met or missed.
inline void report(const char *name, const QString &value, const char *target, bool met)
{
    std::printf("%-28s %12s %-22s %s\n", name, qPrintable(value), target, met ? "met" : "missed");
}

}
