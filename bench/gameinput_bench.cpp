// The game-controller library with the simulated gamepad: how punctually readings come while
// input runs, its share of a core, and its quiet once input is stopped. Prints the figures whose
// name holds the first argument (all without one).
#include "bench_kit.h"
#include "gameinput/controller_api.h"
#include "rig/device_simulator.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace {

constexpr int run_ms = 10000;
constexpr int quiet_ms = 3000;
constexpr double period_us = 4000, tolerance_us = 2000;
const auto reading_event = static_cast<QEvent::Type>(QEvent::User + 1);

class timestamps : public QObject {
public:
    bool event(QEvent *event) override
    {
        if (event->type() != reading_event)
            return QObject::event(event);
        const auto state = static_cast<controller_data_event_c *>(event)->state.value<ControllerInputState>();
        if (state.valid)
            taken.push_back(state.timestamp);
        return true;
    }
    std::vector<std::uint64_t> taken;
};

/// Processor time in seconds of the process's threads of that name.
double thread_cpu_seconds(const QString &name)
{
    double total = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        QFile stat(QStringLiteral("/proc/self/task/%1/schedstat").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name.toUtf8() ||
            !stat.open(QIODevice::ReadOnly))
            continue;
        total += stat.readAll().split(' ').value(0).toDouble() / 1e9;
    }
    return total;
}

template <class F>
F resolved(QLibrary &library, const char *name)
{
    return reinterpret_cast<F>(library.resolve(name));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString word = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto wanted = [&](const char *name) { return word.isEmpty() || QLatin1String(name).contains(word); };

    QTemporaryDir folder;
    const QString socket = folder.filePath(QStringLiteral("devices.sock"));
    qputenv("ORVEX_SIMULATED_DEVICES", socket.toUtf8());
    rig::device_simulator simulator(socket.toStdString());
    if (!simulator.listening() || !simulator.plug("gamepad"))
        return 1;

    QLibrary library(QStringLiteral(ORVEX_APP_DIR "/KVGameInput.so"));
    if (!library.load())
        return 1;
    const auto initialize = resolved<decltype(&ControllerDll_Initialize)>(library, "ControllerDll_Initialize");
    const auto shutdown = resolved<decltype(&ControllerDll_Shutdown)>(library, "ControllerDll_Shutdown");
    const auto refresh =
        resolved<decltype(&ControllerDll_RefreshControllerList)>(library, "ControllerDll_RefreshControllerList");
    const auto info = resolved<decltype(&ControllerDll_GetControllerInfo)>(library, "ControllerDll_GetControllerInfo");
    const auto start = resolved<decltype(&ControllerDll_StartInput)>(library, "ControllerDll_StartInput");
    const auto stop = resolved<decltype(&ControllerDll_StopInput)>(library, "ControllerDll_StopInput");
    const auto add =
        resolved<decltype(&add_controller_data_event_receiver)>(library, "add_controller_data_event_receiver");
    const auto remove =
        resolved<decltype(&remove_controller_data_event_receiver)>(library, "remove_controller_data_event_receiver");
    ControllerInfo pad{};
    if (!initialize || !initialize() || refresh() != 1 || !info(0, &pad))
        return 1;

    timestamps receiver;
    add(&receiver, reading_event, QString::fromUtf8(pad.hid_path));
    const double cpu_before = bench::cpu_seconds();
    start();
    // The poller's thread is named once it runs.
    bench::serve_events(run_ms / 10);
    const double poller_before = thread_cpu_seconds(QStringLiteral("gamepad input"));
    bench::serve_events(run_ms - run_ms / 10);
    const double poller_share =
        (thread_cpu_seconds(QStringLiteral("gamepad input")) - poller_before) / ((run_ms - run_ms / 10) / 1000.0);
    stop();
    const double cpu_share = (bench::cpu_seconds() - cpu_before) / (run_ms / 1000.0);
    bench::serve_events(100);

    if (wanted("gamepad_readings_on_time")) {
        std::size_t on_time = 0;
        for (std::size_t i = 1; i < receiver.taken.size(); ++i)
            on_time += std::fabs(double(receiver.taken[i] - receiver.taken[i - 1]) - period_us) <= tolerance_us;
        const std::size_t intervals = receiver.taken.size() > 1 ? receiver.taken.size() - 1 : 0;
        const double share = intervals ? double(on_time) / double(intervals) : 0;
        bench::report("gamepad_readings_on_time",
                      QStringLiteral("%1%").arg(share * 100, 0, 'f', 2) + QStringLiteral(" of %1").arg(intervals),
                      ">=99% within 4+-2 ms", share >= 0.99);
    }
    if (wanted("gamepad_input_cpu"))
        bench::report("gamepad_input_cpu", QStringLiteral("%1%").arg(cpu_share * 100, 0, 'f', 2), "<=1.5% of a core",
                      cpu_share <= 0.015);
    // The input thread alone, without the receiving thread's handling of the events.
    if (wanted("gamepad_input_thread_cpu"))
        bench::report("gamepad_input_thread_cpu", QStringLiteral("%1%").arg(poller_share * 100, 0, 'f', 2),
                      "<=1.5% of a core", poller_share <= 0.015);
    if (wanted("gamepad_wakeups_stopped")) {
        const long before = bench::thread_switches();
        bench::serve_events(quiet_ms);
        const long woken = bench::thread_switches() - before;
        bench::report("gamepad_wakeups_stopped", QString::number(woken), "0 in 3 s", woken == 0);
    }
    remove(&receiver);
    shutdown();
    return 0;
}
