// The Quickdeck plug-in's cost: its quiet with no key attached, and the share of a core that its
// key functions take with a key on each of them, lit as the sample devices light them.
// Prints one line a figure: name, value, target, met or missed.
#include "bench_kit.h"
#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck/quickdeck_host.h"

#include <QCoreApplication>

namespace {

using namespace bench;

/// The switches of a window in which the event loop is served and nothing else is asked.
long quiet_window_switches(int ms)
{
    const long before = thread_switches(true);
    serve_events(ms);
    return thread_switches(true) - before;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString word = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto wanted = [&](const char *name) { return word.isEmpty() || QString::fromLatin1(name).contains(word); };
    constexpr int window_ms = 3000;

    quickdeck_host host;
    host.speaker_muted = host.mic_muted = true;
    host.update_available = true;

    if (wanted("quickdeck_wakeups_idle")) {
        // The same window without and with the plug-in: what the plug-in adds.
        serve_events(200);
        const long baseline = quiet_window_switches(window_ms);
        auto *mgr = new quickdeck_mgr_c;
        mgr->init();
        serve_events(200);
        const long with_plugin = quiet_window_switches(window_ms);
        static_cast<plugin_i *>(mgr)->release();
        const long added = std::max(0L, with_plugin - baseline);
        report("quickdeck_wakeups_idle", QString::number(added) + QStringLiteral(" in 3 s"), "0 beyond the loop's",
               added == 0);
    }

    if (wanted("quickdeck_functions_cpu")) {
        auto *mgr = new quickdeck_mgr_c;
        mgr->init();
        recording_keys keys;
        for (int id = 1; id <= 26; ++id)
            mgr->attach_listener(id, &keys);
        // The device reports profile 2: one profile key lit, the cycle key on it.
        for (int id = 1; id <= 5; ++id)
            mgr->run_action(id, id == 2 ? 1 : 0, &keys);
        mgr->run_action(quickdeck_function_id::cycle_profile, 1, &keys);
        serve_events(500);
        constexpr int measured_ms = 10000;
        const double before = cpu_seconds();
        serve_events(measured_ms);
        const double share = (cpu_seconds() - before) / (measured_ms / 1000.0) * 100.0;
        mgr->detach_listener_everywhere(&keys);
        static_cast<plugin_i *>(mgr)->release();
        report("quickdeck_functions_cpu", QString::asprintf("%.2f%%", share), "<=0.5% of a core", share <= 0.5);
    }
    return 0;
}
