// The Quickdeck keys of the simulated devices in the real suite, against a sound server of the
// test's own: the monitors' platform facility, the mute and volume keys on a real sink, the
// profile keys of two devices and the open-the-suite key.
#include "devices/sim_fixture.h"
#include "kernel/orvex_kernel.h"
#include "platform/audio_levels.h"
#include "quickdeck/key_reports.h"
#include "quickdeck/recording_keys.h"
#include "rig/files.h"
#include "rig/sound_server.h"
#include "rig/wait.h"
#include "shared/component_interfaces.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/paths.h"
#include "shared/quickdeck_interfaces.h"
#include "shared/settings_file.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <atomic>

namespace {

using platform::audio_endpoint;
namespace f = quickdeck_function_id;

using namespace quickdeck_keys_seen;
constexpr u16 mouse_type = 301;

TEST(audio_levels, follow_the_sound_server_and_switch_its_mute_states)
{
    rig::sound_server server;
    ASSERT_TRUE(server.ready());
    std::atomic<int> changes{0};
    auto levels = platform::audio_levels_i::open([&](audio_endpoint) { ++changes; });
    ASSERT_TRUE(levels);
    // The first state comes as a change.
    EXPECT_TRUE(
        rig::wait_until([&] { return levels->level(audio_endpoint::output).volume_percent == server.sink_volume(); }));

    ASSERT_EQ(server.pactl({"set-sink-volume", "@DEFAULT_SINK@", "37%"}), 0);
    ASSERT_TRUE(rig::wait_until([&] { return levels->level(audio_endpoint::output).volume_percent == 37; }));
    EXPECT_GE(changes.load(), 1);

    const int before = changes.load();
    ASSERT_TRUE(levels->set_muted(audio_endpoint::input, true));
    EXPECT_TRUE(levels->level(audio_endpoint::input).muted);
    EXPECT_EQ(changes.load(), before + 1) << "a switch of its own is reported too";
    EXPECT_TRUE(server.source_muted());
    ASSERT_EQ(server.pactl({"set-sink-mute", "@DEFAULT_SINK@", "1"}), 0);
    ASSERT_TRUE(rig::wait_until([&] { return levels->level(audio_endpoint::output).muted; }));
}

TEST(audio_levels, keep_their_last_state_while_the_sound_server_stands_still)
{
    rig::sound_server server;
    ASSERT_TRUE(server.ready());
    auto levels = platform::audio_levels_i::open([](audio_endpoint) {});
    ASSERT_TRUE(levels);
    const int percent = server.sink_volume();
    ASSERT_TRUE(rig::wait_until([&] { return levels->level(audio_endpoint::output).volume_percent == percent; }));
    server.pause();
    // On a thread of its own, so that a switch or a connection that waited for the server would
    // still be waiting at the end of the test's limit.
    bool switched = true;
    std::atomic<int> late_changes{0};
    std::unique_ptr<platform::audio_levels_i> late;
    ASSERT_TRUE(rig::ends_within(rig::stand_still_limit, [&] {
        switched = levels->set_muted(audio_endpoint::output, true);
        late = platform::audio_levels_i::open([&](audio_endpoint) { ++late_changes; });
    }));
    EXPECT_FALSE(switched);
    EXPECT_EQ(levels->level(audio_endpoint::output).volume_percent, percent);
    ASSERT_TRUE(late) << "a new connection waits for nothing";
    EXPECT_EQ(late_changes.load(), 0);
    server.resume();
    EXPECT_TRUE(rig::wait_until([&] { return levels->set_muted(audio_endpoint::output, true); }));
    EXPECT_TRUE(server.sink_muted());
    // The connection made meanwhile tells the state once the server answers.
    EXPECT_TRUE(rig::wait_until([&] { return late->level(audio_endpoint::output).muted; }));
    EXPECT_GE(late_changes.load(), 1);
    EXPECT_EQ(late->level(audio_endpoint::output).volume_percent, percent);
}

TEST(audio_levels, tell_that_there_is_no_sound_server)
{
    const QByteArray old = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/pa");
    std::atomic<bool> unavailable{false};
    auto levels = platform::audio_levels_i::open([](audio_endpoint) {}, [&] { unavailable = true; });
    EXPECT_TRUE(rig::wait_until([&] { return unavailable.load(); }));
    EXPECT_EQ(levels->level(audio_endpoint::output), platform::audio_level{});
    levels.reset();
    if (old.isEmpty())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", old);
}

class quickdeck_keys : public rig::simulated_devices {
protected:
    void SetUp() override
    {
        rig::simulated_devices::SetUp();
        ASSERT_TRUE(server.ready());
        QFile::remove(setting_dir() + QStringLiteral("QuickdeckSettings.ini"));
        // The processor's and the memory's counters are the test's.
        qputenv("ORVEX_SYSTEM_ROOT", QFile::encodeName(system_root.path()));
        write_counters(0, 0, 50);
        write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
        override_application_dir(QStringLiteral(ORVEX_APP_DIR));
        // In the tray: the open-the-suite key brings up the window.
        kernel = new orvex_kernel_c(&window);
        kernel->init();
    }
    void TearDown() override
    {
        if (kernel)
            kernel->release();
        kernel = nullptr;
        override_application_dir({});
        qunsetenv("ORVEX_SYSTEM_ROOT");
        rig::simulated_devices::TearDown();
    }
    static quickdeck_mgr_i *quickdeck()
    {
        auto *plugins = service<plugin_mgr_i>();
        return query<quickdeck_mgr_i>(plugins ? plugins->plugin(quickdeck_plugin_id) : nullptr);
    }
    /// Plugs the device and waits until the function has `keys` bound keys.
    void plug(const std::string &name, int bound_function, int keys = 1)
    {
        ASSERT_TRUE(rig::simulator().plug(name));
        ASSERT_TRUE(rig::wait_until([&] {
            auto *mgr = quickdeck();
            return mgr && mgr->function(bound_function) && mgr->function(bound_function)->listener_count() >= keys;
        })) << name;
    }
    void press(int key) { ASSERT_TRUE(rig::simulator().press("keyboard", first_key + key)); }
    device_module_i *module_of(u16 type)
    {
        auto *modules = service<module_mgr_i>();
        for (u16 i = 0; modules && i < modules->module_count(); ++i)
            if (modules->module_at(i) && modules->module_at(i)->type() == type)
                return modules->module_at(i);
        return nullptr;
    }

    /// The processor's counters after `busy` and `idle` more jiffies, and the memory `used` percent full.
    void write_counters(int busy, int idle, int used)
    {
        m_busy += busy;
        m_idle += idle;
        rig::write_file(system_root.path() + "/proc/stat",
                        QStringLiteral("cpu  %1 0 0 %2 0 0 0 0 0 0\n").arg(m_busy).arg(m_idle).toUtf8());
        rig::write_file(
            system_root.path() + "/proc/meminfo",
            QStringLiteral("MemTotal: 1000 kB\nMemFree: 0 kB\nMemAvailable: %1 kB\n").arg(1000 - used * 10).toUtf8());
    }

    QTemporaryDir system_root;
    qint64 m_busy = 1000, m_idle = 1000;
    rig::sound_server server;
    QWidget window;
    orvex_kernel_c *kernel = nullptr;
};

TEST_F(quickdeck_keys, the_mute_key_switches_a_real_sink_and_breathes_while_muted)
{
    plug("keyboard", f::mute_speaker);
    ASSERT_FALSE(server.sink_muted());
    press(mute_speaker_key);
    ASSERT_TRUE(rig::wait_until([&] { return server.sink_muted(); }));
    ASSERT_TRUE(rig::wait_until([&] {
        QSet<int> reds;
        for (const QColor &c : key_colors("keyboard", mute_speaker_key))
            if (c.green() == 0 && c.blue() == 0)
                reds.insert(c.red());
        return reds.size() >= 5;
    })) << "it breathes in its red";

    press(mute_speaker_key);
    ASSERT_TRUE(rig::wait_until([&] { return !server.sink_muted(); }));
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", mute_speaker_key) == QColor(0, 0, 0); }));
    // Muted from outside the suite, the key lights again.
    ASSERT_EQ(server.pactl({"set-sink-mute", "@DEFAULT_SINK@", "1"}), 0);
    ASSERT_TRUE(rig::wait_until([&] { return qRed(last_color("keyboard", mute_speaker_key).rgb()) > 0; }));
}

TEST_F(quickdeck_keys, the_volume_key_follows_pactl_and_goes_dark)
{
    plug("keyboard", f::volume_up);
    // A volume that pactl sets shows as the key's brightness; the first reports after the start
    // only light it, so the volume moves until the key shows it.
    int next = 59;
    ASSERT_TRUE(rig::wait_until([&] {
        server.pactl({"set-sink-volume", "@DEFAULT_SINK@", QStringLiteral("%1%").arg(next)});
        next = next == 59 ? 60 : 59;
        const QList<QColor> colors = key_colors("keyboard", volume_up_key);
        return colors.contains(QColor(153, 153, 153)) || colors.contains(QColor(150, 150, 150));
    }));
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", volume_up_key) == QColor(0, 0, 0); }))
        << "dark after the last change";
}

TEST_F(quickdeck_keys, profile_keys_follow_the_profile_on_two_devices_at_once)
{
    plug("keyboard", 1);
    plug("mouse", f::cycle_profile, 2);
    auto *mouse = module_of(mouse_type);
    ASSERT_NE(mouse, nullptr);
    mouse->profile_owner()->profile_mgr()->set_current_profile(2);

    // The mouse shows profile 3 and its cycle key too; the keyboard stays on profile 1.
    ASSERT_TRUE(rig::wait_until([&] {
        return last_color("mouse", 2) == QColor(81, 255, 0) && last_color("mouse", 5) == QColor(81, 255, 0) &&
               last_color("keyboard", 0) == QColor(35, 25, 255);
    }));
    EXPECT_EQ(last_color("mouse", 0), QColor(0, 0, 0));
    EXPECT_EQ(last_color("keyboard", 2), QColor(0, 0, 0));
}

TEST_F(quickdeck_keys, the_open_the_suite_key_opens_the_window)
{
    plug("keyboard", f::open_suite);
    ASSERT_FALSE(kernel->has_main_window());
    press(suite_key);
    ASSERT_TRUE(rig::wait_until([&] { return kernel->has_main_window(); }));
}

TEST_F(quickdeck_keys, the_load_keys_follow_the_counters_through_the_apps_that_the_plugin_manager_registered)
{
    plug("keyboard", f::cpu_load);
    ASSERT_TRUE(rig::wait_until([&] { return quickdeck()->function(f::memory_load)->listener_count() == 1; }));
    EXPECT_NE(query<cpu_usage_source_i>(quickdeck()->app(quickdeck_app_id::processor_load)), nullptr);

    // 90 of 100 jiffies busy: High, red; then 10 of 100: Mid, yellow.
    write_counters(90, 10, 95);
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", cpu_key) == QColor(244, 0, 0); }));
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", memory_key) == QColor(244, 0, 0); }));
    write_counters(10, 90, 20);
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", cpu_key) == QColor(246, 255, 57); }));
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", memory_key) == QColor(246, 255, 57); }));

    // While the processor's key changes twice, the memory's steady colour is not sent again.
    const qsizetype memory_colors = key_colors("keyboard", memory_key).size();
    write_counters(90, 10, 20);
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", cpu_key) == QColor(244, 0, 0); }));
    write_counters(10, 90, 20);
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", cpu_key) == QColor(246, 255, 57); }));
    EXPECT_EQ(key_colors("keyboard", memory_key).size(), memory_colors);
}

TEST_F(quickdeck_keys, the_battery_keys_follow_the_simulated_devices_and_go_dark_with_them)
{
    plug("keyboard", f::keyboard_battery);
    ASSERT_TRUE(rig::simulator().plug("mouse"));
    ASSERT_TRUE(rig::simulator().set_battery("mouse", 15));
    ASSERT_TRUE(rig::simulator().set_battery("keyboard", 30));
    // The mouse Low in red, the keyboard Mid in yellow; then the mouse charged, in green.
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", mouse_battery_key) == QColor(244, 0, 0); }));
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", keyboard_battery_key) == QColor(246, 255, 57); }));
    ASSERT_TRUE(rig::simulator().set_battery("mouse", 80));
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", mouse_battery_key) == QColor(81, 255, 0); }));
    EXPECT_EQ(last_color("keyboard", keyboard_battery_key), QColor(246, 255, 57));
    // A press of a battery key is no charge; the suite key pressed after it shows that it was served.
    recording_keys told;
    quickdeck()->attach_listener(f::mouse_battery, &told);
    const auto detach = qScopeGuard([&] { quickdeck()->detach_listener(f::mouse_battery, &told); });
    press(mouse_battery_key);
    press(suite_key);
    ASSERT_TRUE(rig::wait_until([&] { return kernel->has_main_window(); }));
    auto *mouse_charge = query<battery_quickdeck_function_i>(quickdeck()->function(f::mouse_battery));
    ASSERT_NE(mouse_charge, nullptr);
    EXPECT_EQ(mouse_charge->battery_level(), 80);
    // Two frames of the key's effect after the press, the last of them on the device: a blink of
    // a charge taken from the press would show in them.
    const qsizetype frames = told.colors.value(f::mouse_battery).size();
    ASSERT_TRUE(rig::wait_until([&] {
        return told.colors.value(f::mouse_battery).size() >= frames + 2 &&
               last_color("keyboard", mouse_battery_key) == told.last_color(f::mouse_battery);
    }));
    EXPECT_EQ(last_color("keyboard", mouse_battery_key), QColor(81, 255, 0));
    // The mouse unplugged: the module manager's news of it takes the mouse's key dark.
    ASSERT_TRUE(rig::simulator().unplug("mouse"));
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", mouse_battery_key) == QColor(0, 0, 0); }));
    EXPECT_EQ(last_color("keyboard", keyboard_battery_key), QColor(246, 255, 57));
}

TEST_F(quickdeck_keys, a_change_followed_by_quitting_at_once_survives)
{
    plug("keyboard", f::play_pause);
    auto *owner = query<quickdeck_common_fm_owner_i>(quickdeck()->function(f::play_pause));
    ASSERT_NE(owner, nullptr);
    owner->set_color(QColor(10, 20, 30));
    kernel->release();
    kernel = nullptr;
    const QVariant stored =
        settings_file(setting_dir(), QStringLiteral("QuickdeckSettings.ini")).value("PlayPause", "Color");
    EXPECT_EQ(stored.value<QColor>(), QColor(10, 20, 30));
}

} // namespace

namespace {

TEST_F(quickdeck_keys, the_monitors_follow_the_default_endpoints)
{
    auto *volume = service<system_volume_monitor_i>();
    auto *mic = service<mic_monitor_i>();
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(mic, nullptr);
    ASSERT_EQ(server.pactl({"set-source-mute", "@DEFAULT_SOURCE@", "1"}), 0);
    ASSERT_TRUE(rig::wait_until([&] { return mic->is_muted() && volume->is_mic_muted(); }));
    ASSERT_EQ(server.pactl({"set-source-volume", "@DEFAULT_SOURCE@", "25%"}), 0);
    ASSERT_TRUE(rig::wait_until([&] { return mic->volume() == 25; }));
    mic->toggle_mute();
    EXPECT_FALSE(mic->is_muted());
    EXPECT_FALSE(server.source_muted());
    volume->toggle_speaker_mute();
    EXPECT_TRUE(volume->is_speaker_muted());
    EXPECT_TRUE(server.sink_muted());
}

} // namespace
