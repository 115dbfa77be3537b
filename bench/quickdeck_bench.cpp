// The Quickdeck plug-in's cost: its quiet with no key attached and nobody signed in to the streaming
// service, and the share of a core that its 23 key functions take with a key on each of them, lit
// as the sample devices light them, their apps reporting a call, unread messages and a live stream.
// Prints one line a figure: name, value, target, met or missed.
#include "bench_kit.h"
#include "quickdeck/communication_app.h"
#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck/quickdeck_host.h"
#include "quickdeck/streaming_app.h"
#include "standins/annexor/load_apps.h"

#include <QCoreApplication>
#include <QTemporaryDir>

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
    // The streaming service configured, so that its client listens for a sign-in.
    QTemporaryDir deployment;
    const QString deployment_file = deployment.path() + QStringLiteral("/deployment.ini");
    {
        QFile file(deployment_file);
        if (file.open(QIODevice::WriteOnly))
            file.write("[Twitch]\noauth_endpoint=http://127.0.0.1:9\napi_endpoint=http://127.0.0.1:9\n"
                       "client_id=client\nclient_secret=secret\n");
    }
    qputenv("ORVEX_DEPLOYMENT", QFile::encodeName(deployment_file));
    std::vector<released_ptr<third_party_app_function_i>> apps = make_load_apps();
    communication_app chat;
    streaming_app studio(quickdeck_app_id::stream_studio);
    auto make_plugin = [&] {
        auto *mgr = new quickdeck_mgr_c;
        for (auto &made : apps)
            mgr->register_app(made.get());
        mgr->register_app(&chat);
        mgr->register_app(&studio);
        mgr->init();
        return mgr;
    };

    if (wanted("quickdeck_wakeups_idle")) {
        // The same window without and with the plug-in: what the plug-in adds.
        serve_events(200);
        const long baseline = quiet_window_switches(window_ms);
        auto *mgr = make_plugin();
        serve_events(200);
        const long with_plugin = quiet_window_switches(window_ms);
        static_cast<plugin_i *>(mgr)->release();
        const long added = std::max(0L, with_plugin - baseline);
        report("quickdeck_wakeups_idle", QString::number(added) + QStringLiteral(" in 3 s"), "0 beyond the loop's",
               added == 0);
    }

    if (wanted("quickdeck_functions_cpu")) {
        auto *mgr = make_plugin();
        recording_keys keys;
        int attached = 0;
        for (int id = 1; id <= 26; ++id) {
            attached += mgr->has_function(id);
            mgr->attach_listener(id, &keys);
        }
        if (auto *stream = query<third_party_app_quickdeck_function_i>(mgr->function(quickdeck_function_id::streaming)))
            stream->set_app(studio.app_id());
        chat.incoming = true;
        chat.receive();
        studio.post_live(true);
        // The device reports profile 2: one profile key lit, the cycle key on it.
        for (int id = 1; id <= 5; ++id)
            mgr->run_action(id, id == 2 ? 1 : 0, &keys);
        mgr->run_action(quickdeck_function_id::cycle_profile, 1, &keys);
        // The keys' first seconds (the load apps' first readings, the processor key's preparation on
        // the pool) are not what they cost all day.
        serve_events(3000);
        constexpr int measured_ms = 10000;
        const double before = cpu_seconds();
        serve_events(measured_ms);
        const double share = (cpu_seconds() - before) / (measured_ms / 1000.0) * 100.0;
        mgr->detach_listener_everywhere(&keys);
        static_cast<plugin_i *>(mgr)->release();
        report("quickdeck_functions_cpu", QString::asprintf("%.2f%% (%d keys)", share, attached), "<=0.5% of a core",
               share <= 0.5 && attached == 23);
    }
    return 0;
}
