// The system-media plug-in with its helper, a player on a private session bus and a private sound
// server: how soon a player's change becomes message 104, how often each side wakes up idle, and how
// long the thread that starts a session monitor waits while the sound server stands still.
#include "bench_kit.h"
#include "platform/processes.h"
#include "rig/buses.h"
#include "rig/empty_comp_creator.h"
#include "rig/mpris_player.h"
#include "rig/sound_server.h"
#include "rig/wait.h"
#include "shared/kernel_interfaces.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/services.h"
#include "sonbridge/audio_sessions.h"
#include "sonbridge/sonbridge.h"
#include "sonbridge/sonbridge_keys.h"

#include <QApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

/// The host's message centre: it notes when each timeline notification arrives.
class host final : public message_center_owner_i, public message_center_i {
public:
    host() : m_factory(static_cast<message_center_owner_i *>(this)) {}

    void *query_interface(const iid &asked) override { return answer_query<message_center_owner_i>(this, asked); }
    void release() override {}
    message_center_i *message_center() override { return this; }
    void post(u32 msg_id, QByteArray payload) override
    {
        QDataStream stream(payload);
        quint16 plugin = 0;
        QString key;
        QVariant value;
        stream >> plugin >> key >> value;
        if (msg_id == MSG_SONBRIDGE_NOTIFY && key.startsWith(KV_SB::MEDIA_PLAYER_TIMELINE_CHANGED))
            last_position = value.toULongLong();
    }
    void subscribe(u32, msg_observer_i *) override {}
    void unsubscribe(msg_observer_i *) override {}

    qulonglong last_position = 0;

private:
    rig::empty_comp_creator m_factory;
};

} // namespace

int main(int argc, char **argv)
{
    // No window: the plug-in needs the picture classes, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    override_application_dir(QStringLiteral(ORVEX_APP_DIR "/"));
    rig::bus bus("DBUS_SESSION_BUS_ADDRESS");
    rig::sound_server sound;
    rig::mpris_player player("benchplayer");
    host center;
    auto plugin = std::make_unique<sonbridge_c>();
    const std::string helper_path = ORVEX_APP_DIR "/Plugin/Sonbridge/Kelvane Quaverline";
    std::vector<int> helper;
    if (!bus.ready() || !player.ready() ||
        !rig::wait_until([&] { return (helper = platform::session_processes_running(helper_path)).size() == 1; }) ||
        !rig::wait_until([&] {
            QByteArray out;
            plugin->get(KV_SB::MEDIA_PLAYER_LIST, out);
            return out.size() > 4;
        })) {
        bench::report("media_change_to_message_104", QStringLiteral("none"), "p99<=20ms", false);
        return 1;
    }

    // A jump of the player's own, until its notification arrives.
    std::vector<double> ms;
    for (int i = 1; i <= 300; ++i) {
        const qulonglong position = qulonglong(i) * 1000;
        QElapsedTimer clock;
        clock.start();
        player.jump_to(std::int64_t(position) * 1000);
        while (center.last_position != position && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const double p99 = ms[ms.size() * 99 / 100];
    bench::report("media_change_to_message_104", QStringLiteral("p99 %1ms").arg(p99, 0, 'f', 2), "p99<=20ms",
                  p99 <= 20.0);

    // Idle: no player changes and no stream; both sides sleep.
    bench::serve_events(2000);
    const int seconds = 10;
    const long plugin_before = bench::thread_switches(true);
    const long helper_before = bench::task_switches(QString::number(helper.front()));
    bench::serve_events(seconds * 1000);
    const double plugin_rate = double(bench::thread_switches(true) - plugin_before) / seconds;
    const double helper_rate = double(bench::task_switches(QString::number(helper.front())) - helper_before) / seconds;
    bench::report("media_idle_wakeups_plugin", QStringLiteral("%1/s").arg(plugin_rate, 0, 'f', 1), "<=1/s",
                  plugin_rate <= 1.0);
    bench::report("media_idle_wakeups_helper", QStringLiteral("%1/s").arg(helper_rate, 0, 'f', 1), "<=1/s",
                  helper_rate <= 1.0);

    // The sound server stands still as a session monitor starts, as one started by its socket at
    // log-in may: the thread that makes the monitor waits for nothing.
    sound.pause();
    QElapsedTimer start_clock;
    start_clock.start();
    {
        audio_sessions_c monitor(nullptr);
    }
    const double start_ms = double(start_clock.nsecsElapsed()) / 1e6;
    sound.resume();
    bench::report("sessions_start_with_the_sound_server_stopped", QStringLiteral("%1ms").arg(start_ms, 0, 'f', 2),
                  "<=50ms", start_ms <= 50.0);
    plugin.reset();
    return 0;
}
