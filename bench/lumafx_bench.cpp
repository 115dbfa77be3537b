// The light-effect library's cost: three devices with animated effects for ten seconds, how
// punctually their device frames come, and its quiet once every device's effects are stopped.
// Prints one line a figure: name, value, target, met or missed.
#include "lumafx/fake_module.h"
#include "lumafx/lumafx_mgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

using clock_type = std::chrono::steady_clock;

class timed_module : public fake_module {
public:
    using fake_module::fake_module;
    QList<clock_type::time_point> arrivals;

protected:
    void customEvent(QEvent *event) override
    {
        if (int(event->type()) == event_type())
            arrivals.append(clock_type::now());
    }
};

double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

/// Context switches of every thread but the calling one.
long other_threads_switches()
{
    long total = 0;
    const QString self = QString::number(gettid());
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == self)
            continue;
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(task));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches") || line.startsWith("nonvoluntary_ctxt_switches"))
                total += line.split(':').last().trimmed().toLong();
    }
    return total;
}

void report(const char *name, const QString &value, const char *target, bool met)
{
    std::printf("%-28s %12s %-22s %s\n", name, qPrintable(value), target, met ? "met" : "missed");
}

void serve_events(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString word = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto wanted = [&](const char *name) { return word.isEmpty() || QString::fromLatin1(name).contains(word); };

    auto *manager = new lumafx_mgr_c();
    // A full keyboard, a mouse and a headset: wave, breath, snake and heartbeat sweep.
    timed_module keyboard(1), mouse(2), headset(3);
    keyboard.rect = QRect(0, 0, 22, 6);
    keyboard.zones[0][1] = {10, 6, 255, 2, grid(22, 6)};
    keyboard.zones[0][2] = {3, 6, 255, 2, grid(22, 6, QColor(0, 0, 255))};
    mouse.rect = QRect(0, 0, 3, 4);
    mouse.zones[0][1] = {6, 6, 255, 2, grid(3, 4)};
    mouse.zones[0][2] = {8, 6, 255, 2, grid(3, 4, QColor(0, 255, 0), 20)};
    headset.rect = QRect(0, 0, 2, 2);
    headset.zones[0][1] = {4, 6, 255, 2, grid(2, 2)};
    timed_module *devices[] = {&keyboard, &mouse, &headset};
    for (timed_module *device : devices)
        manager->start_device_effects(device);

    serve_events(1000); // settled
    for (timed_module *device : devices)
        device->arrivals.clear();
    const double cpu_before = cpu_seconds();
    const auto wall_before = clock_type::now();
    serve_events(10000);
    const double cpu = cpu_seconds() - cpu_before;
    const double wall = std::chrono::duration<double>(clock_type::now() - wall_before).count();

    if (wanted("lighting_three_devices_cpu")) {
        const double share = 100.0 * cpu / wall;
        report("lighting_three_devices_cpu", QString::asprintf("%.2f%%", share), "<=1.5% of a core", share <= 1.5);
    }
    if (wanted("device_frames_on_time")) {
        int on_time = 0, frames = 0;
        for (timed_module *device : devices)
            for (qsizetype n = 1; n < device->arrivals.size(); ++n) {
                const double ms =
                    std::chrono::duration<double, std::milli>(device->arrivals[n] - device->arrivals[n - 1]).count();
                on_time += std::abs(ms - 50.0) <= 5.0;
                ++frames;
            }
        const double share = frames ? 100.0 * on_time / frames : 0.0;
        report("device_frames_on_time", QString::asprintf("%.2f%%", share), ">=99% within 5 ms", share >= 99.0);
    }

    for (timed_module *device : devices)
        manager->stop_device_effects(device);
    QCoreApplication::sendPostedEvents();
    if (wanted("lighting_wakeups_stopped")) {
        // Once the loop's thread has gone, no thread of the library is left to wake.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long before = other_threads_switches();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const long wakeups = other_threads_switches() - before;
        report("lighting_wakeups_stopped", QString::number(wakeups) + QStringLiteral(" in 3 s"), "0", wakeups == 0);
    }
    manager->release();
    return 0;
}
