// The module manager inside the real kernel, with the sample module and simulated devices.
#include "devices/sim_fixture.h"
#include "kernel/orvex_kernel.h"
#include "rig/files.h"
#include "rig/message_recorder.h"
#include "rig/wait.h"
#include "shared/macro_interfaces.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <thread>

namespace {

constexpr u16 mouse_type = 301, keyboard_type = 302;

bool sample_module_mapped()
{
    return rig::library_mapped("SampleModule.so");
}

class modules : public rig::simulated_devices {
protected:
    void SetUp() override
    {
        rig::simulated_devices::SetUp();
        override_application_dir(QStringLiteral(ORVEX_APP_DIR));
        kernel = new orvex_kernel_c(&window);
        kernel->init();
        manager = kernel->module_mgr();
        ASSERT_NE(manager, nullptr);
        recorder = std::make_unique<rig::message_recorder>(
            std::initializer_list<u32>{MSG_DEVICE_UNSUPPORTED, MSG_DEVICE_CONNECTED, MSG_DEVICE_DISCONNECTED,
                                       MSG_MODULE_LOADED, MSG_MODULE_UNLOADED, MSG_BATTERY_STATUS});
    }
    void TearDown() override
    {
        recorder.reset();
        if (kernel)
            kernel->release();
        override_application_dir({});
        rig::simulated_devices::TearDown();
    }

    /// The debug output while `plugging` runs and the arrivals that it causes are served; a mouse
    /// plugged after them arrives in the same series, and its module shows that the series was
    /// served. Nothing when it was not.
    std::optional<std::string> output_of_arrivals(const std::function<void()> &plugging)
    {
        testing::internal::CaptureStderr();
        plugging();
        rig::simulator().plug("mouse");
        const bool served = rig::wait_until([&] { return recorder->count(MSG_MODULE_LOADED) == 1; });
        std::string output = testing::internal::GetCapturedStderr();
        return served ? std::optional(std::move(output)) : std::nullopt;
    }

    QWidget window;
    orvex_kernel_c *kernel = nullptr;
    module_mgr_i *manager = nullptr;
    std::unique_ptr<rig::message_recorder> recorder;
};

} // namespace

TEST_F(modules, a_plugged_device_loads_its_module_once_and_only_unloading_releases_it)
{
    ASSERT_TRUE(rig::simulator().plug("mouse"));
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MODULE_LOADED) == 1; }));
    EXPECT_EQ(recorder->count(MSG_DEVICE_CONNECTED), 1) << "three interfaces, one arrival";
    ASSERT_NE(manager->find_module(mouse_type), nullptr);
    EXPECT_EQ(manager->loaded_types(), QList<u16>{mouse_type});
    EXPECT_TRUE(sample_module_mapped());

    ASSERT_TRUE(rig::simulator().plug("keyboard"));
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MODULE_LOADED) == 2; }));
    EXPECT_EQ(manager->module_count(), 2);

    rig::simulator().unplug("mouse");
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_DEVICE_DISCONNECTED) == 1; }));
    EXPECT_NE(manager->find_module(mouse_type), nullptr) << "removal never unloads";
    EXPECT_EQ(manager->loaded_types(), QList<u16>{keyboard_type});

    manager->unload_module(mouse_type);
    manager->unload_module(keyboard_type);
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MODULE_UNLOADED) == 2; }));
    EXPECT_EQ(manager->module_count(), 0);
    EXPECT_FALSE(sample_module_mapped()) << "the library's last module is gone";
    EXPECT_EQ(create_component<device_module_i>(mouse_type), nullptr) << "exit_module unregistered the types";

    // Modules replaced: the keyboard, still plugged in, gets its module again, once, however
    // many loads are queued.
    post_message(MSG_MODULES_REPLACED);
    manager->load_module(keyboard_type);
    manager->load_module(keyboard_type);
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MODULE_LOADED) == 3; }));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder->count(MSG_MODULE_LOADED), 3);
    EXPECT_EQ(manager->module_count(), 1);
    EXPECT_TRUE(sample_module_mapped());
}

TEST_F(modules, a_device_of_the_makers_second_vendor_id_is_watched_like_the_first)
{
    EXPECT_EQ(get_supported_vids(), (QList<u16>{0x3A17, 0x3A18}));
    ASSERT_TRUE(rig::simulator().plug("travel_mouse"));
    ASSERT_TRUE(rig::wait_until([&] { return manager->find_module(308) != nullptr; }));
    EXPECT_EQ(manager->loaded_types(), QList<u16>{308});
}

TEST_F(modules, the_sample_module_talks_to_its_device_through_the_exported_functions)
{
    rig::simulator().plug("headset");
    ASSERT_TRUE(rig::wait_until([&] { return manager->find_module(303) != nullptr; }));
    device_module_i *module = manager->find_module(303);
    auto *ui = query<module_ui_i>(module);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(rig::wait_until([&] { return ui->battery_level() == 100; })) << "read from the feature report";

    rig::simulator().set_battery("headset", 23);
    ASSERT_TRUE(rig::wait_until([&] { return ui->battery_level() == 23; }));
    const auto battery_reported = [&] {
        for (const auto &[id, payload] : recorder->received) {
            QDataStream stream(payload);
            qint16 type = 0, level = 0;
            stream >> type >> level;
            if (id == MSG_BATTERY_STATUS && type == 303 && level == 23)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(rig::wait_until(battery_reported));

    module->profile_owner()->profile_mgr()->set_current_profile(2);
    const auto received = rig::simulator().received("headset");
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().bytes.size(), 32u);
    EXPECT_EQ(received.back().bytes[0], 0x11);
    EXPECT_EQ(received.back().bytes[2], 2);

    auto *identity = query<device_identity_i>(module);
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(identity->pid(), 0x1003);
    const auto records = manager->dravel_coordinator()->collect_devices();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(QString::fromUtf16(records[0].name), QStringLiteral("Orvex Sim Headset"));
}

TEST_F(modules, a_device_without_its_module_is_reported_once_and_loads_nothing)
{
    // The spare product's folder holds no module.
    rig::simulator().plug("broken");
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_DEVICE_CONNECTED) == 1; }));
    EXPECT_EQ(recorder->count(MSG_DEVICE_UNSUPPORTED), 1);
    EXPECT_EQ(manager->missing_module_types(), QList<u16>{304});
    EXPECT_EQ(manager->module_count(), 0);

    post_message(MSG_MODULES_REPLACED);
    manager->load_module(304);
    // Both requests are served from the event queue.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder->count(MSG_MODULE_LOADED), 0) << "no library, no define value";

    rig::simulator().unplug("broken");
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_DEVICE_DISCONNECTED) == 1; }));
    EXPECT_TRUE(manager->missing_module_types().isEmpty());
    rig::simulator().plug("broken");
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_DEVICE_CONNECTED) == 2; }));
    EXPECT_EQ(recorder->count(MSG_DEVICE_UNSUPPORTED), 2) << "reported again once it had left";
}

TEST_F(modules, a_device_without_its_module_adds_a_notification_only_while_notifications_are_on)
{
    // The settings window stores the switch as "Notification"; its page answers it as "ShowNotify".
    const QString general = setting_dir() + QStringLiteral("OrvexSettings.ini");
    for (const bool on : {false, true}) {
        recorder.reset();
        kernel->release();
        settings_file stored(general);
        stored.set_value(QStringLiteral("GeneralSettings"), QStringLiteral("Notification"), on);
        ASSERT_TRUE(stored.sync());
        kernel = new orvex_kernel_c(&window);
        kernel->init();
        manager = kernel->module_mgr();
        recorder = std::make_unique<rig::message_recorder>(
            std::initializer_list<u32>{MSG_DEVICE_UNSUPPORTED, MSG_DEVICE_DISCONNECTED});
        auto *center = service<notification_center_i>();
        ASSERT_NE(center, nullptr);
        const u32 before = center->unread_count();

        rig::simulator().plug("broken");
        ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_DEVICE_UNSUPPORTED) == 1; }));
        EXPECT_EQ(center->unread_count(), before + (on ? 1 : 0)) << "notifications " << on;
        rig::simulator().unplug("broken");
        ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_DEVICE_DISCONNECTED) == 1; }));
    }
    QFile::remove(general);
}

TEST_F(modules, a_receiver_counts_only_below_its_hub)
{
    const auto output = output_of_arrivals([] { rig::simulator().plug("receiver"); });
    ASSERT_TRUE(output);
    EXPECT_NE(output->find("No present hub matched hub VID/PID + hub GUID"), std::string::npos) << *output;
    EXPECT_EQ(recorder->count(MSG_DEVICE_CONNECTED), 1);
    EXPECT_EQ(manager->find_module(305), nullptr);

    rig::simulator().unplug("receiver");
    rig::simulator().plug("receiver", 0x1A40, 0x0101);
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MODULE_LOADED) == 2; }));
    EXPECT_EQ(recorder->count(MSG_DEVICE_CONNECTED), 2);
    EXPECT_NE(manager->find_module(305), nullptr);
}

TEST_F(modules, a_receiver_gone_before_its_arrival_is_served_is_below_no_hub)
{
    const auto output = output_of_arrivals([] {
        rig::simulator().plug("receiver", 0x1A40, 0x0101);
        rig::simulator().unplug("receiver");
    });
    ASSERT_TRUE(output);
    EXPECT_NE(output->find("No present child device matched child VID/PID"), std::string::npos) << *output;
    EXPECT_EQ(output->find("No present hub matched"), std::string::npos) << *output;
    EXPECT_EQ(manager->find_module(305), nullptr);
}

namespace {

struct recording_listener : listener_i, module_mgr_listener_i, device_connection_listener_i {
    void *query_interface(const iid &asked) override
    {
        return answer_query<listener_i, module_mgr_listener_i, device_connection_listener_i>(this, asked);
    }
    void release() override {}
    void on_listener_mgr_destroyed(listener_mgr_i *) override { ++destroyed; }
    void on_module_loaded(u16 type) override { calls << QStringLiteral("loaded %1").arg(type); }
    void on_module_unloading(u16 type) override { calls << QStringLiteral("unloading %1").arg(type); }
    void on_module_unloaded(u16 type) override { calls << QStringLiteral("unloaded %1").arg(type); }
    void on_module_request(u16 value) override { calls << QStringLiteral("request %1").arg(value); }
    void on_device_connected(u16 type) override { calls << QStringLiteral("connected %1").arg(type); }
    void on_device_ready(u16 type) override { calls << QStringLiteral("ready %1").arg(type); }
    void on_device_disconnected(u16 type) override { calls << QStringLiteral("disconnected %1").arg(type); }

    QStringList calls;
    int destroyed = 0;
};

} // namespace

TEST_F(modules, tells_its_listeners_and_answers_its_named_values)
{
    recording_listener listener;
    auto *listeners = query<listener_mgr_i>(manager);
    ASSERT_NE(listeners, nullptr);
    listeners->add_listener(&listener);
    listeners->add_listener(&listener);
    // A failed wait ends the test here: the listener, which goes with it, leaves the list first.
    auto forget_listener = qScopeGuard([&] { listeners->remove_listener(&listener); });

    rig::simulator().plug("mouse");
    ASSERT_TRUE(rig::wait_until([&] { return listener.calls.contains(QStringLiteral("ready 301")); }));
    EXPECT_EQ(listener.calls, (QStringList{"connected 301", "loaded 301", "ready 301"}));

    auto *values = query<generic_usage_i>(manager);
    ASSERT_NE(values, nullptr);
    QByteArray out;
    EXPECT_TRUE(values->get(QStringLiteral("GetAllDllModules"), out));
    QDataStream modules_stream(out);
    quint32 libraries = 0, count = 0;
    QString name;
    quint16 type = 0;
    modules_stream >> libraries >> name >> count >> type;
    EXPECT_EQ(libraries, 1u);
    EXPECT_EQ(name, QStringLiteral("SampleModule"));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(type, mouse_type);
    const std::pair<const char *, bool> loaded[] = {
        {"IsDllLoaded_301", true},  {"IsDllLoaded_302", true}, // one library serves both
        {"IsDllLoaded_304", false}, {"IsDllLoaded_x", false},  {"IsDllLoaded", false}, {"Unknown", false}};
    for (const auto &[key, expected] : loaded)
        EXPECT_EQ(values->get(QLatin1String(key), out), expected) << key;
    EXPECT_FALSE(values->set(QStringLiteral("GetAllDllModules"), {}));

    post_message(MSG_MODULE_REQUEST, make_payload(qint16(mouse_type), qint16(7)));
    ASSERT_TRUE(rig::wait_until([&] { return listener.calls.contains(QStringLiteral("request 301")); }));
    EXPECT_FALSE(listener.calls.contains(QStringLiteral("request 7"))) << "the listeners get the type, not the value";

    EXPECT_EQ(manager->module_at(manager->module_count()), nullptr);
    manager->set_active_type(mouse_type);
    EXPECT_EQ(manager->active_module(), manager->find_module(mouse_type));
    manager->set_active_type(keyboard_type);
    EXPECT_EQ(manager->active_module(), nullptr) << "a type without module leaves no page";
    manager->set_active_type(mouse_type);

    // A connected device changes its type: the new one counts as connected.
    post_message(MSG_MODULE_STATE_CHANGED, make_payload(qint16(mouse_type), qint16(303)));
    ASSERT_TRUE(rig::wait_until([&] { return manager->loaded_types().contains(303); }));
    EXPECT_TRUE(manager->loaded_types().contains(mouse_type)) << "its device is still present";
    manager->unload_module(0);
    manager->unload_module(mouse_type);
    ASSERT_TRUE(rig::wait_until([&] { return listener.calls.contains(QStringLiteral("unloaded 301")); }));
    EXPECT_EQ(manager->active_module(), nullptr) << "the released module's page is gone with it";
    EXPECT_EQ(listener.calls.mid(listener.calls.indexOf(QStringLiteral("unloading 301"))),
              (QStringList{"unloading 301", "unloaded 301"}));

    forget_listener.dismiss();
    listeners->remove_listener(&listener);
    kernel->release();
    kernel = nullptr;
    EXPECT_EQ(listener.destroyed, 0) << "a removed listener isn't told";
}

TEST_F(modules, repeated_plugging_with_a_running_module_leaks_no_descriptor)
{
    const auto descriptors = [] {
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
    };
    rig::simulator().plug("mouse");
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MODULE_LOADED) == 1; }));
    ASSERT_TRUE(rig::wait_until([&] { return rig::simulator().open_connections("mouse") == 4; }));
    rig::simulator().unplug("mouse");
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_DEVICE_DISCONNECTED) == 1; }));
    const auto before = descriptors();
    for (int round = 1; round <= 10; ++round) {
        rig::simulator().plug("mouse");
        // The module opens its two handles again when it hears of the arrival; each handle has a
        // connection for its reports and one for its requests.
        ASSERT_TRUE(rig::wait_until([&] { return rig::simulator().open_connections("mouse") == 4; }));
        rig::simulator().unplug("mouse");
        ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_DEVICE_DISCONNECTED) == round + 1; }));
    }
    EXPECT_EQ(recorder->count(MSG_MODULE_LOADED), 1);
    EXPECT_TRUE(rig::wait_until([&] { return descriptors() <= before; })) << descriptors() << " > " << before;
}

TEST_F(modules, a_device_of_the_previous_generation_is_listed_until_it_was_offered)
{
    constexpr quint32 classic = 0x3A170F01;
    recorder = std::make_unique<rig::message_recorder>(
        std::initializer_list<u32>{MSG_DEVICE_CONNECTED, MSG_MODULE_TYPES_AVAILABLE});
    rig::simulator().plug("classic");
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MODULE_TYPES_AVAILABLE) == 1; }));
    EXPECT_EQ(recorder->count(MSG_DEVICE_CONNECTED), 0) << "no module for it";
    EXPECT_EQ(recorder->received.last().second, make_payload(qint32(1), qint32(classic)));
    QByteArray listed;
    EXPECT_TRUE(query<generic_usage_i>(manager)->get(QStringLiteral("Orvex1LegacyDevices"), listed));
    EXPECT_EQ(listed, make_payload(qint32(1), qint32(classic)));
    // A rescan reports the present devices again, and lists none of them twice.
    query<generic_usage_i>(manager)->trigger(QStringLiteral("ReEnumerateDevices"), {});
    EXPECT_TRUE(query<generic_usage_i>(manager)->get(QStringLiteral("Orvex1LegacyDevices"), listed));
    EXPECT_EQ(listed, make_payload(qint32(1), qint32(classic)));

    // Once offered, the device is left out at the next check.
    rig::simulator().unplug("classic");
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MODULE_TYPES_AVAILABLE) == 2; }));
    EXPECT_EQ(recorder->received.last().second, make_payload(qint32(0)));
    {
        settings_file settings(setting_dir(), QStringLiteral("OrvexSettings.ini"));
        settings.set_value({}, QStringLiteral("Orvex1Devices"), make_payload(qint32(1), quint32(classic)));
        settings.sync();
    }
    rig::simulator().plug("classic");
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MODULE_TYPES_AVAILABLE) == 3; }));
    EXPECT_EQ(recorder->received.last().second, make_payload(qint32(1), qint32(classic)));
    EXPECT_TRUE(query<generic_usage_i>(manager)->get(QStringLiteral("Orvex1LegacyDevices"), listed));
    EXPECT_EQ(listed, make_payload(qint32(0)));
}

TEST_F(modules, a_damaged_module_file_is_logged_and_harms_nothing)
{
    // Failures are also written to the debug output, which is watched here.
    static QStringList echoed;
    static QtMessageHandler previous = nullptr;
    echoed.clear();
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        echoed.append(text);
        previous(type, context, text);
    });
    rig::simulator().plug("faulty");
    rig::simulator().plug("mouse");
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MODULE_LOADED) == 1; }));
    qInstallMessageHandler(previous);
    EXPECT_EQ(recorder->count(MSG_DEVICE_CONNECTED), 2);
    EXPECT_EQ(manager->find_module(306), nullptr);
    EXPECT_NE(manager->find_module(mouse_type), nullptr);
    EXPECT_TRUE(
        echoed.join(u'\n').contains(QStringLiteral("FaultyModule.so failed! Need to check the compatible libraries.")));
}

namespace {

/// The modules fixture on an application folder of the test's own, whose sample module is not
/// installed until the test installs it.
class module_install : public rig::simulated_devices {
protected:
    void SetUp() override
    {
        rig::simulated_devices::SetUp();
        const QString built = QStringLiteral(ORVEX_APP_DIR "/");
        for (const char *file : {"Quillet.so", "Verbano.so", "Data/products.json"}) {
            QDir().mkpath(QFileInfo(app(QLatin1String(file))).path());
            ASSERT_TRUE(QFile::link(built + QLatin1String(file), app(QLatin1String(file))));
        }
        override_application_dir(m_folder.path());
        kernel = new orvex_kernel_c(&window);
        kernel->init();
        recorder = std::make_unique<rig::message_recorder>(
            std::initializer_list<u32>{MSG_DEVICE_UNSUPPORTED, MSG_DEVICE_CONNECTED, MSG_MODULE_LOADED});
    }
    void TearDown() override
    {
        recorder.reset();
        kernel->release();
        override_application_dir({});
        rig::simulated_devices::TearDown();
    }

    QString app(const QString &path) const { return m_folder.path() + u'/' + path; }

    QTemporaryDir m_folder;
    QWidget window;
    orvex_kernel_c *kernel = nullptr;
    std::unique_ptr<rig::message_recorder> recorder;
};

} // namespace

TEST_F(module_install, a_module_installed_after_its_device_arrived_loads_once_on_message_53)
{
    rig::simulator().plug("mouse");
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_DEVICE_UNSUPPORTED) == 1; }));
    EXPECT_EQ(recorder->count(MSG_MODULE_LOADED), 0);

    const QString folder = QStringLiteral("Data/Devices/ORVEX_SAMPLE/");
    QDir().mkpath(app(folder));
    for (const char *file : {"SampleModule.so", "version.ini"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVEX_APP_DIR "/") + folder + QLatin1String(file),
                                app(folder + QLatin1String(file))));
    // The update posts it after copying the modules; a second post finds the module there.
    post_message(MSG_MODULES_REPLACED);
    post_message(MSG_MODULES_REPLACED);
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MODULE_LOADED) == 1; }));
    rig::message_recorder marker{MSG_NOTIFICATION_REFRESH};
    post_message(MSG_NOTIFICATION_REFRESH);
    ASSERT_TRUE(rig::wait_until([&] { return marker.count(MSG_NOTIFICATION_REFRESH) == 1; }));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder->count(MSG_MODULE_LOADED), 1) << "exactly one module";
    EXPECT_NE(kernel->module_mgr()->find_module(mouse_type), nullptr);
}

TEST_F(modules, the_coordinator_reports_shifts_and_keeps_the_devices_that_take_part)
{
    dravel_coordinator_i *coordinator = manager->dravel_coordinator();
    ASSERT_NE(coordinator, nullptr);
    rig::message_recorder shifts{MSG_DRAVEL_SHIFT};
    std::thread([&] { coordinator->notify_shift(0x1234, 0x5678, 1, 0); }).join();
    ASSERT_TRUE(rig::wait_until([&] { return shifts.count(MSG_DRAVEL_SHIFT) == 1; }));
    EXPECT_EQ(shifts.received.first().second, QByteArray::fromHex("123456780100"));

    ASSERT_TRUE(rig::simulator().plug("mouse"));
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MODULE_LOADED) == 1; }));
    const QList<dravel_device_record> taking_part = coordinator->collect_devices();
    ASSERT_EQ(taking_part.size(), 1) << "the sample module takes part";
    EXPECT_EQ(taking_part[0].vendor_id, get_type_vid(mouse_type));

    dravel_device_record stored{};
    stored.vendor_id = 0x1111;
    stored.product_id = 0x2222;
    coordinator->set_devices({stored, stored});
    coordinator->remove_device(0x1111, 0x2222);
    EXPECT_EQ(coordinator->collect_devices().size(), 2) << "one stored record is left, and the module's";
}

TEST_F(modules, the_sample_module_takes_up_a_changed_macro_library)
{
    rig::message_recorder targets{MSG_MACRO_TARGET_ADDED, MSG_MACRO_TARGET_REMOVED};
    rig::simulator().plug("mouse");
    ASSERT_TRUE(rig::wait_until([&] { return manager->find_module(mouse_type) != nullptr; }));
    auto *macros = query<plugin_i>(service<macro_mgr_i>());
    ASSERT_NE(macros, nullptr);
    ASSERT_TRUE(macros->set(QStringLiteral("AddNewMacro"),
                            make_payload(QStringLiteral("Sample"), QByteArray("\x01\x00\x00\x01\x00"
                                                                              "Tap",
                                                                              8))));
    ASSERT_TRUE(rig::wait_until([&] { return targets.received.size() >= 4; }));
    // The new group, then its macro: each change is taken up between 11 and 12.
    const QByteArray mouse = make_payload(qint16(mouse_type));
    EXPECT_EQ(targets.received, (QList<QPair<u32, QByteArray>>{{MSG_MACRO_TARGET_ADDED, mouse},
                                                               {MSG_MACRO_TARGET_REMOVED, mouse},
                                                               {MSG_MACRO_TARGET_ADDED, mouse},
                                                               {MSG_MACRO_TARGET_REMOVED, mouse}}));
}
