// The light-effect library's cost: three devices with animated effects for ten seconds, how
// punctually their device frames come, and its quiet once every device's effects are stopped.
// Prints one line a figure: name, value, target, met or missed.
#include "bench_kit.h"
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

using namespace bench;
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
        const long before = thread_switches();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const long wakeups = thread_switches() - before;
        report("lighting_wakeups_stopped", QString::number(wakeups) + QStringLiteral(" in 3 s"), "0", wakeups == 0);
    }
    manager->release();
    return 0;
}
