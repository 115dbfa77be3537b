// The game-controller library as modules load it, against the gamepads of the device bench.
#include "devices/bench_fixture.h"
#include "gameinput/controller_api.h"
#include "platform/hid_devices.h"
#include "rig/qt_messages.h"
#include "rig/wait.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QScopeGuard>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>

namespace {

using rig::bench;

/// The exports of the loaded library.
struct controller_library {
    controller_library() : file(QStringLiteral(ORVEX_APP_DIR "/KVGameInput.so"))
    {
        if (!file.load())
            return;
        resolve(initialize, "ControllerDll_Initialize");
        resolve(shutdown, "ControllerDll_Shutdown");
        resolve(refresh, "ControllerDll_RefreshControllerList");
        resolve(count, "ControllerDll_GetControllerCount");
        resolve(info, "ControllerDll_GetControllerInfo");
        resolve(select, "ControllerDll_SelectController");
        resolve(set_callback, "ControllerDll_SetInputCallback");
        resolve(rumble, "ControllerDll_SetRumble");
        resolve(start, "ControllerDll_StartInput");
        resolve(stop, "ControllerDll_StopInput");
        resolve(add_receiver, "add_controller_data_event_receiver");
        resolve(remove_receiver, "remove_controller_data_event_receiver");
    }

    template <class F>
    void resolve(F &function, const char *name)
    {
        function = reinterpret_cast<F>(file.resolve(name));
    }

    bool loaded() const { return remove_receiver != nullptr; }

    QLibrary file;
    decltype(&ControllerDll_Initialize) initialize = nullptr;
    decltype(&ControllerDll_Shutdown) shutdown = nullptr;
    decltype(&ControllerDll_RefreshControllerList) refresh = nullptr;
    decltype(&ControllerDll_GetControllerCount) count = nullptr;
    decltype(&ControllerDll_GetControllerInfo) info = nullptr;
    decltype(&ControllerDll_SelectController) select = nullptr;
    decltype(&ControllerDll_SetInputCallback) set_callback = nullptr;
    decltype(&ControllerDll_SetRumble) rumble = nullptr;
    decltype(&ControllerDll_StartInput) start = nullptr;
    decltype(&ControllerDll_StopInput) stop = nullptr;
    decltype(&add_controller_data_event_receiver) add_receiver = nullptr;
    decltype(&remove_controller_data_event_receiver) remove_receiver = nullptr;
};

controller_library &library()
{
    static auto *instance = new controller_library;
    return *instance;
}

const auto reading_event = static_cast<QEvent::Type>(QEvent::User + 17);

/// Keeps the readings that it is sent.
class reading_receiver : public QObject {
public:
    bool event(QEvent *event) override
    {
        if (event->type() != reading_event)
            return QObject::event(event);
        const auto *reading = static_cast<controller_data_event_c *>(event);
        // The event's type information is the library's, though this program has a copy of its own.
        typed = typed && dynamic_cast<controller_data_event_c *>(event) != nullptr;
        states.push_back(reading->state.value<ControllerInputState>());
        path = reading->hid_path;
        container = reading->container_id;
        return true;
    }

    std::vector<ControllerInputState> states;
    QString path, container;
    bool typed = true;
};

class controllers : public rig::bench_devices {
protected:
    void SetUp() override
    {
        bench_devices::SetUp();
        ASSERT_TRUE(library().loaded()) << library().file.errorString().toStdString();
    }
    void TearDown() override
    {
        library().shutdown();
        bench_devices::TearDown();
    }

    /// Plugs the model and starts the library with it listed.
    void start_with(const std::string &model)
    {
        ASSERT_TRUE(bench().plug(model));
        ASSERT_TRUE(library().initialize());
    }

    ControllerInfo info_at(int index)
    {
        ControllerInfo info{};
        EXPECT_TRUE(library().info(index, &info));
        return info;
    }

    static std::string pad_collection_path(std::uint16_t product_id)
    {
        for (const auto &collection : platform::hid_devices_i::instance().collections())
            if (collection.product_id == product_id && collection.usage == 5)
                return collection.path;
        return {};
    }
};

constexpr std::uint16_t gamepad_id = 0x2001;

/// How many terminals the process holds open beyond its standard streams: the bench's nodes are
/// terminals, held by the bench and by whoever opened them.
[[maybe_unused]] int open_terminals()
{
    int count = 0;
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        count += fd.fileName().toInt() > 2 && fd.symLinkTarget().startsWith(QLatin1String("/dev/pts/"));
    return count;
}

// One name for each back end, so that CTest tells their tests apart.
#ifdef ORVEX_UMOCKDEV_BENCH
using controllers_on_evdev = controllers;
#define controllers controllers_on_evdev
#endif

} // namespace

TEST_F(controllers, one_pad_is_listed_after_a_refresh_and_paired_with_its_hid_interface)
{
    start_with("gamepad");
    EXPECT_EQ(library().count(), 0) << "the list changes only by a refresh";
    ASSERT_EQ(library().refresh(), 1);
    const auto info = info_at(0);
    EXPECT_EQ(info.match_level, 3u);
    EXPECT_EQ(info.has_gameinput, 1);
    EXPECT_EQ(info.has_hid, 1);
    EXPECT_EQ(info.rumble_capable, 1);
    EXPECT_STREQ(info.name, "Orvex Sim Gamepad");
    EXPECT_EQ(info.vendor_id, rig::sim_vendor);
    EXPECT_EQ(info.product_id, gamepad_id);
    EXPECT_EQ(info.usage_page, 1);
    EXPECT_EQ(info.usage, 5);
    EXPECT_EQ(std::strlen(info.key), 3 + 64u);
    EXPECT_EQ(std::strncmp(info.key, "GI:", 3), 0);
    EXPECT_EQ(info.hid_path, pad_collection_path(gamepad_id));
    EXPECT_STREQ(info.gi_pnp_path, info.hid_mi00_instance_id) << "the text of its USB interface 0";
    EXPECT_STRCASEEQ(info.gi_instance_path, info.hid_mi00_instance_id);
    EXPECT_NE(std::strstr(info.gi_instance_path, "MI_00"), nullptr);
    EXPECT_STREQ(info.gi_container_id, info.hid_container_id);
    EXPECT_EQ(std::strlen(info.gi_container_id), 38u) << "in braces";
    EXPECT_EQ(std::strlen(info.gi_device_id), 64u);
    EXPECT_STRNE(info.gi_device_id, info.gi_root_device_id);

    EXPECT_TRUE(library().select(info.key));
    EXPECT_FALSE(library().select("GI:unknown"));
}

TEST_F(controllers, two_tied_interfaces_stay_unpaired)
{
    start_with("twinpad");
    ASSERT_EQ(library().refresh(), 3);
    const auto pad = info_at(0);
    EXPECT_EQ(pad.has_gameinput, 1);
    EXPECT_EQ(pad.has_hid, 0);
    EXPECT_EQ(pad.match_level, 0u);
    for (int i : {1, 2}) {
        const auto hid = info_at(i);
        EXPECT_EQ(hid.has_gameinput, 0);
        EXPECT_EQ(hid.rumble_capable, 0);
        EXPECT_STREQ(hid.name, "Orvex Sim Twin Pad");
        EXPECT_EQ(std::string(hid.key), std::string("HID:") + hid.hid_container_id + "|" + hid.hid_path);
        EXPECT_FALSE(library().select(hid.key)) << "no gamepad to select";
        EXPECT_FALSE(library().rumble(hid.key, 1, 1, 0, 0, 0));
    }
}

TEST_F(controllers, a_receiver_gets_the_readings_and_invalid_ones_after_unplugging)
{
    start_with("gamepad");
    ASSERT_EQ(library().refresh(), 1);
    const auto info = info_at(0);
    reading_receiver receiver;
    // Another case than the system's path finds the controller.
    library().add_receiver(&receiver, reading_event, QString::fromUtf8(info.hid_path).toUpper());
    ASSERT_TRUE(library().start());
    ASSERT_TRUE(library().start()) << "a second start changes nothing";

    platform::gamepad_state moved;
    moved.buttons = controller_buttons::a | controller_buttons::dpad_left | controller_buttons::guide;
    moved.left_x = -1;
    moved.left_y = 0.5f;
    moved.right_x = 0.25f;
    moved.right_y = -0.75f;
    moved.left_trigger = 1;
    moved.right_trigger = 0.5f;
    ASSERT_TRUE(bench().set_pad("gamepad", moved));
    const auto matches = [&](const ControllerInputState &s) {
        const auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
        return s.valid && s.buttons == moved.buttons && near(s.left_thumb_x, -1) && near(s.left_thumb_y, 0.5f) &&
               near(s.right_thumb_x, 0.25f) && near(s.right_thumb_y, -0.75f) && near(s.left_trigger, 1) &&
               near(s.right_trigger, 0.5f);
    };
    ASSERT_TRUE(rig::wait_until([&] { return !receiver.states.empty() && matches(receiver.states.back()); }));
    EXPECT_EQ(receiver.container, QString::fromUtf8(info.hid_container_id));
    EXPECT_TRUE(receiver.typed);
    EXPECT_EQ(receiver.path, QString::fromUtf8(info.hid_path).toUpper()) << "as it was registered";
    // Idle, the readings go on.
    const auto seen = receiver.states.size();
    ASSERT_TRUE(rig::wait_until([&] { return receiver.states.size() > seen + 3; }));
    EXPECT_TRUE(matches(receiver.states.back()));
    EXPECT_GT(receiver.states.back().timestamp, receiver.states[seen - 1].timestamp);

#ifdef ORVEX_UMOCKDEV_BENCH
    EXPECT_GT(open_terminals(), 0);
#endif
    ASSERT_TRUE(bench().unplug("gamepad"));
    ASSERT_TRUE(rig::wait_until([&] { return !receiver.states.back().valid; }));
    const auto &gone = receiver.states.back();
    EXPECT_EQ(gone.buttons, 0u);
    EXPECT_EQ(gone.left_trigger, 0);
    EXPECT_EQ(library().count(), 1) << "until the next refresh";
    EXPECT_FALSE(library().rumble(info.key, 1, 1, 0, 0, 0)) << "the device is gone";
#ifdef ORVEX_UMOCKDEV_BENCH
    EXPECT_TRUE(rig::wait_until([] { return open_terminals() == 0; })) << "the node is let go though its records stay";
#endif
    EXPECT_TRUE(library().select(info.key)) << "the record stays until the next refresh";
    library().remove_receiver(&receiver);
    library().stop();
}

TEST_F(controllers, a_timed_rumble_reaches_the_device_and_ends)
{
    start_with("gamepad");
    ASSERT_EQ(library().refresh(), 1);
    const std::string key = info_at(0).key;
    ASSERT_TRUE(library().start());
    ASSERT_TRUE(library().rumble(key.c_str(), 1, 0.5f, 0, 0, 200));
    auto rumbles = bench().rumbles("gamepad");
    ASSERT_EQ(rumbles.size(), 1u);
    EXPECT_EQ(rumbles[0].low_frequency, 1);
    EXPECT_NEAR(rumbles[0].high_frequency, 0.5f, 0.001f);
    EXPECT_EQ(rumbles[0].duration_ms, 200u) << "the device ends it too";
    ASSERT_TRUE(rig::wait_until([&] { return bench().rumbles("gamepad").size() == 2; }));
    rumbles = bench().rumbles("gamepad");
    EXPECT_EQ(rumbles[1].low_frequency, 0);
    EXPECT_EQ(rumbles[1].high_frequency, 0);
}

TEST_F(controllers, a_later_endless_rumble_is_not_ended_by_the_earlier_ones_expiry)
{
    start_with("gamepad");
    ASSERT_EQ(library().refresh(), 1);
    const auto info = info_at(0);
    const std::string key = info.key;
    reading_receiver receiver;
    library().add_receiver(&receiver, reading_event, QString::fromUtf8(info.hid_path));
    ASSERT_TRUE(library().rumble(key.c_str(), 1, 1, 0, 0, 20));
    ASSERT_TRUE(library().rumble(key.c_str(), 0.5f, 0.5f, 0, 0, 0));
    const auto now_us = [] {
        return std::uint64_t(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    };
    // A cycle whose reading came well after the first rumble's time was up, and one more: the
    // first cycle's expiries were served before the second one read.
    const std::uint64_t due = now_us() + 40000;
    ASSERT_TRUE(library().start());
    ASSERT_TRUE(rig::wait_until([&] {
        const auto later = std::find_if(receiver.states.begin(), receiver.states.end(),
                                        [&](const ControllerInputState &s) { return s.timestamp >= due; });
        return later != receiver.states.end() && later + 1 != receiver.states.end();
    }));
    const auto rumbles = bench().rumbles("gamepad");
    ASSERT_EQ(rumbles.size(), 2u) << "no expiry zeroed the second rumble";
    EXPECT_NEAR(rumbles[1].low_frequency, 0.5f, 0.001f);
    library().remove_receiver(&receiver);
}

#ifndef ORVEX_UMOCKDEV_BENCH
// Only the simulated gamepads can be slow to answer a rumble.
TEST_F(controllers, an_expiry_that_comes_while_a_new_rumble_is_sent_leaves_the_new_one)
{
    // A second gamepad, whose readings show the cycles while the first one is busy.
    rig::sim_model second;
    for (const auto &model : rig::standard_models())
        if (model.name == "gamepad")
            second = model;
    second.name = "second_gamepad";
    second.product_id = 0x2003;
    second.serial_number = "P0003";
    rig::simulator().add_model(second);
    ASSERT_TRUE(bench().plug("second_gamepad"));
    const auto unplug_second = qScopeGuard([] { bench().unplug("second_gamepad"); });
    start_with("gamepad");
    ASSERT_EQ(library().refresh(), 2);
    std::string key;
    QString second_path;
    for (int i = 0; i < 2; ++i) {
        const auto info = info_at(i);
        if (info.product_id == gamepad_id)
            key = info.key;
        else
            second_path = QString::fromUtf8(info.hid_path);
    }
    ASSERT_FALSE(key.empty());
    reading_receiver receiver;
    library().add_receiver(&receiver, reading_event, second_path);
    const auto now_us = [] {
        return std::uint64_t(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    };
    const auto read_after = [&](std::uint64_t time) {
        return std::any_of(receiver.states.begin(), receiver.states.end(),
                           [&](const ControllerInputState &s) { return s.timestamp >= time; });
    };

    // A rumble whose time is up before the cycles start, so that the first cycle ends it.
    ASSERT_TRUE(library().rumble(key.c_str(), 1, 1, 0, 0, 1));
    const std::uint64_t due = now_us() + 2000;
    ASSERT_TRUE(rig::wait_until([&] { return now_us() >= due; }));
    // An endless rumble of the same gamepad is on its way when the cycles start.
    std::future<bool> endless;
    ASSERT_TRUE(rig::simulator().hold_rumble("gamepad", true));
    auto release = qScopeGuard([] { rig::simulator().hold_rumble("gamepad", false); });
    endless = std::async(std::launch::async, [&] { return library().rumble(key.c_str(), 0.5f, 0.5f, 0, 0, 0); });
    ASSERT_TRUE(rig::wait_until([&] { return bench().rumbles("gamepad").size() == 2; }));
    ASSERT_TRUE(library().start());
    // The first cycle reads, then goes on to the expiry.
    ASSERT_TRUE(rig::wait_until([&] { return read_after(due); }));
    release.dismiss();
    ASSERT_TRUE(rig::simulator().hold_rumble("gamepad", false));
    EXPECT_TRUE(endless.get());
    const std::uint64_t answered = now_us();
    ASSERT_TRUE(rig::wait_until([&] { return read_after(answered); }));
    const auto rumbles = bench().rumbles("gamepad");
    ASSERT_EQ(rumbles.size(), 2u) << "the expiry ended the endless rumble";
    EXPECT_NEAR(rumbles[1].low_frequency, 0.5f, 0.001f);
    library().remove_receiver(&receiver);
}
#endif

TEST_F(controllers, levels_are_clamped_a_long_rumble_is_endless_and_shutdown_ends_it)
{
    start_with("gamepad");
    ASSERT_EQ(library().refresh(), 1);
    const std::string key = info_at(0).key;
    ASSERT_TRUE(library().rumble(key.c_str(), 7, std::numeric_limits<float>::quiet_NaN(), -1, 2, 40000));
    ASSERT_TRUE(library().rumble(key.c_str(), -3, 0.25f, 0, 0, 0));
    library().shutdown();
    const auto rumbles = bench().rumbles("gamepad");
    ASSERT_EQ(rumbles.size(), 3u);
    EXPECT_EQ(rumbles[0].low_frequency, 1);
    EXPECT_EQ(rumbles[0].high_frequency, 0) << "not a number is 0";
    EXPECT_EQ(rumbles[0].duration_ms, 0u) << "longer than the device can time: ended by its expiry";
    EXPECT_EQ(rumbles[1].low_frequency, 0);
    EXPECT_NEAR(rumbles[1].high_frequency, 0.25f, 0.001f);
    EXPECT_EQ(rumbles[2].low_frequency + rumbles[2].high_frequency, 0) << "shutdown stops it";
}

TEST_F(controllers, calls_before_initialising_and_with_bad_arguments_fail_cleanly)
{
    ASSERT_TRUE(bench().plug("gamepad"));
    ControllerInfo info;
    std::memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(library().refresh(), 0);
    EXPECT_EQ(library().count(), 0);
    EXPECT_FALSE(library().info(0, &info));
    EXPECT_FALSE(library().select("GI:"));
    EXPECT_FALSE(library().rumble("GI:", 1, 1, 0, 0, 0));
    EXPECT_FALSE(library().set_callback(nullptr, nullptr));
    EXPECT_FALSE(library().start());
    library().stop();
    library().add_receiver(nullptr, reading_event, QString());
    library().remove_receiver(nullptr);
    library().shutdown();

    ASSERT_TRUE(library().initialize());
    ASSERT_TRUE(library().initialize()) << "a second start is harmless";
    EXPECT_TRUE(library().set_callback(&info, &info));
    {
        rig::expected_warning warning(QStringLiteral("no controller currently found for hid_path"));
        reading_receiver early;
        library().add_receiver(&early, reading_event, QStringLiteral("nowhere"));
        library().remove_receiver(&early);
    }
    ASSERT_EQ(library().refresh(), 1);
    for (int index : {-1, 1})
        EXPECT_FALSE(library().info(index, &info));
    EXPECT_EQ(static_cast<unsigned char>(info.key[0]), 0x5A) << "left untouched";
    EXPECT_FALSE(library().info(0, nullptr));
    EXPECT_FALSE(library().select(nullptr));
    EXPECT_FALSE(library().rumble(nullptr, 1, 1, 0, 0, 0));
}

TEST_F(controllers, a_receiver_removed_and_destroyed_while_input_runs_gets_nothing_more)
{
    start_with("gamepad");
    ASSERT_EQ(library().refresh(), 1);
    const QString path = QString::fromUtf8(info_at(0).hid_path);
    ASSERT_TRUE(library().start());
    for (int round = 0; round < 20; ++round) {
        auto receiver = std::make_unique<reading_receiver>();
        library().add_receiver(receiver.get(), reading_event, path);
        ASSERT_TRUE(rig::wait_until([&] { return !receiver->states.empty(); }));
        library().remove_receiver(receiver.get());
        receiver.reset();
    }
    // Registering one receiver twice keeps the second registration only.
    reading_receiver twice;
    {
        rig::expected_warning warning(QStringLiteral("no controller currently found"));
        library().add_receiver(&twice, reading_event, path);
        library().add_receiver(&twice, reading_event, QStringLiteral("elsewhere"));
    }
    library().stop();
    QCoreApplication::sendPostedEvents(&twice);
    twice.states.clear();
    ASSERT_TRUE(library().start());
    reading_receiver witness;
    library().add_receiver(&witness, reading_event, path);
    ASSERT_TRUE(rig::wait_until([&] { return witness.states.size() > 3; }));
    EXPECT_TRUE(twice.states.empty());
    library().remove_receiver(&witness);
    library().remove_receiver(&twice);
}
