#include "descriptor_budget.h"
#include "kernel/ipc_frame.h"
#include "kernel/ipc_server.h"
#include "kernel_fixture.h"
#include "keyfunctions/key_menu_item.h"
#include "platform/file_names.h"
#include "platform/processes.h"
#include "rig/files.h"
#include "rig/message_recorder.h"
#include "rig/plugged_devices.h"
#include "rig/wait.h"
#include "shared/component_interfaces.h"
#include "shared/key_menu_interfaces.h"
#include "shared/local_server.h"
#include "shared/log.h"
#include "shared/macro_interfaces.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/processes.h"
#include "shared/settings_file.h"
#include "update/auto_updater.h"
#include "update/update_processor.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFontInfo>
#include <QLibrary>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>

namespace {

QByteArray input_frame(char fill)
{
    return make_payload(qint16(IPC_CMD_SERVICE_DATA), qint16(-1), qint16(IPC_SUB_INPUT_RECORD), QByteArray(32, fill));
}

QByteArray hello()
{
    return make_payload(qint16(IPC_CONNECTED_KELVANE_DEVICE_SERVICE), qint16(-1));
}

/// A client of the kernel's local server, found as every client finds it.
std::unique_ptr<QLocalSocket> connect_client()
{
    settings_file published(setting_dir(), QStringLiteral("ORVEX.ini"));
    const QString name = published.value(QStringLiteral("local_server_name"), QStringLiteral("kv_orvex_ii")).toString();
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(local_socket_path(name));
    EXPECT_TRUE(socket->waitForConnected(10000)) << name.toStdString();
    return socket;
}

void write_now(QLocalSocket &socket, const QByteArray &bytes)
{
    socket.write(bytes);
    socket.waitForBytesWritten(10000);
}

/// An endpoint-format frame of the microphone: the size the sender gives, then the array.
QByteArray endpoint_frame(qint16 size, const QByteArray &data)
{
    return make_payload(qint16(IPC_CMD_SERVICE_DATA), qint16(-1), qint16(IPC_KVDS_HIGH_BAND_MIC_DATA), size, data);
}

/// The program's log from here on.
QString program_log_text()
{
    if (program_log().folder().isEmpty())
        program_log().open(data_dir(), QStringLiteral("OrvexII"));
    return rig::log_text(program_log().folder());
}

} // namespace

using running_kernel = kernel_fixture;

TEST_F(running_kernel, answers_its_interfaces_and_neutral_values_without_a_main_window)
{
    interface_i *root = comp_creator()->owner();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(query<listener_i>(root), nullptr);
    EXPECT_NE(query<orvex_kernel_i>(root), nullptr);
    EXPECT_EQ(query<main_widget_owner_i>(root)->main_widget_rect(), QRect(0, 0, 800, 600));
    EXPECT_EQ(query<main_frame_owner_i>(root)->main_frame_size(), QSize(100, 100));
    QByteArray out("untouched");
    EXPECT_FALSE(query<generic_usage_i>(root)->get(QStringLiteral("ControlButtonsGeometry"), out));
    EXPECT_EQ(out, "untouched");
    EXPECT_NE(service<message_center_i>(), nullptr) << "the services library is loaded from the application folder";
    EXPECT_NE(service<settings_tool_i>(), nullptr);
    EXPECT_EQ(service<settings_tool_i>()->dll_version(1), QStringLiteral(ORVEX_VERSION));
}

TEST_F(running_kernel, holds_every_service_once_its_libraries_are_in_place)
{
    const std::pair<const char *, bool> held[] = {
        {"module manager", service<module_mgr_i>() != nullptr},
        {"translation manager", service<translator_mgr_i>() != nullptr},
        {"settings tool", service<settings_tool_i>() != nullptr},
        {"general settings", service<general_settings_mgr_i>() != nullptr},
        {"volume monitor", service<system_volume_monitor_i>() != nullptr},
        {"microphone monitor", service<mic_monitor_i>() != nullptr},
        {"macro manager", service<macro_mgr_i>() != nullptr},
        {"message centre", service<message_center_i>() != nullptr},
        {"notification centre", service<notification_center_i>() != nullptr},
        {"light-effect manager", service<lumafx_mgr_i>() != nullptr},
        {"static data", service<static_data_mgr_i>() != nullptr},
        {"update client", service<auto_updater_i>() != nullptr},
        {"support client", service<support_i>() != nullptr},
        {"analytics tool", service<google_analytics_tool_i>() != nullptr},
        {"low-battery centre", service<low_battery_center_i>() != nullptr},
        {"plug-in manager", service<plugin_mgr_i>() != nullptr},
        {"overlay queue", service<queue_overlay_mgr_i>() != nullptr},
        {"battery tray icons", service<battery_tray_icon_i>() != nullptr},
        {"game input", service<game_input_i>() != nullptr},
    };
    for (const auto &[name, present] : held)
        EXPECT_TRUE(present) << name;
}

TEST_F(running_kernel, stores_the_first_language_and_posts_only_a_change)
{
    settings_file settings(setting_dir(), QStringLiteral("OrvexSettings.ini"));
    EXPECT_TRUE(settings.contains(QStringLiteral("GeneralSettings"), QStringLiteral("Language")))
        << "the language of the first start is kept for the next";
    rig::message_recorder recorder{MSG_LANGUAGE_CHANGED};
    kernel->set_language(kernel->language());
    kernel->set_language(4);
    kernel->set_language(4);
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_LANGUAGE_CHANGED) >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.received, (QList<QPair<u32, QByteArray>>{{MSG_LANGUAGE_CHANGED, make_payload(qint16(4))}}));
    EXPECT_EQ(settings_file(setting_dir(), QStringLiteral("OrvexSettings.ini"))
                  .value(QStringLiteral("GeneralSettings"), QStringLiteral("Language"))
                  .toInt(),
              4);
}

class kernel_with_settings : public kernel_fixture {
protected:
    // The settings file of an earlier start, which stored only that the quick guide was seen.
    kernel_with_settings() : kernel_fixture(true) {}
};

TEST_F(kernel_with_settings, a_settings_file_without_a_language_means_the_first_one)
{
    EXPECT_EQ(kernel->language(), 0);
    EXPECT_FALSE(settings_file(setting_dir(), QStringLiteral("OrvexSettings.ini"))
                     .contains(QStringLiteral("GeneralSettings"), QStringLiteral("Language")))
        << "only a first start stores the desktop's language";
}

TEST_F(running_kernel, input_records_arrive_whole_whether_joined_or_split)
{
    rig::message_recorder recorder{MSG_DEVICE_INPUT_RECORD};
    auto client = connect_client();
    write_now(*client, hello() + input_frame('a') + input_frame('b'));
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_DEVICE_INPUT_RECORD) == 2; }));
    // A second client, every byte of it on its own.
    auto split = connect_client();
    for (char byte : QByteArray(hello() + input_frame('c') + input_frame('d'))) {
        write_now(*split, QByteArray(1, byte));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_DEVICE_INPUT_RECORD) == 4; }));
    QList<QByteArray> payloads;
    for (const auto &message : recorder.received)
        payloads.append(message.second);
    EXPECT_EQ(payloads, (QList<QByteArray>{input_frame('a').mid(6), input_frame('b').mid(6), input_frame('c').mid(6),
                                           input_frame('d').mid(6)}));
}

TEST_F(running_kernel, garbage_on_the_socket_harms_nothing)
{
    rig::message_recorder recorder{MSG_DEVICE_INPUT_RECORD};
    auto noisy = connect_client();
    write_now(*noisy, QByteArray::fromHex("0102030405060708090a") + QByteArray(8000, '\xff'));
    write_now(*noisy, QByteArray::fromHex("ff06ffff"));
    auto client = connect_client();
    write_now(*client, hello() + input_frame('z'));
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_DEVICE_INPUT_RECORD) == 1; }));
    EXPECT_EQ(recorder.received.first().second, input_frame('z').mid(6));
}

TEST_F(running_kernel, the_longest_frame_arrives_whole_in_pieces_and_a_longer_one_is_passed_over)
{
    rig::message_recorder recorder{MSG_HIGH_BAND_MIC_DATA, MSG_DEVICE_INPUT_RECORD};
    auto client = connect_client();
    // 65,547 bytes, whose last four would read as a hello of their own.
    QByteArray format = make_payload(QStringLiteral("Microphone"), qint32(48000), qint16(16));
    format += QByteArray(ipc_array_limit - 1 - format.size() - 4, 'f') + QByteArray::fromHex("ff03ffff");
    const QByteArray longest = endpoint_frame(qint16(format.size()), format);
    ASSERT_EQ(longest.size(), ipc_frame_limit - 1);
    write_now(*client, longest.left(longest.size() - 4));
    ASSERT_TRUE(rig::wait_until([&] { return client->bytesToWrite() == 0; }));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    write_now(*client, longest.right(4));
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_HIGH_BAND_MIC_DATA) == 1; }));
    EXPECT_EQ(recorder.received.first().second, format);

    // A frame longer than any accepted, holding input records: none of them is taken.
    QByteArray records;
    while (records.size() < 3 * ipc_array_limit)
        records += input_frame('x');
    const QByteArray oversized = endpoint_frame(20, records);
    for (qsizetype at = 0; at < oversized.size(); at += 4096) {
        write_now(*client, oversized.mid(at, 4096));
        QCoreApplication::processEvents();
    }
    write_now(*client, input_frame('z'));
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_DEVICE_INPUT_RECORD) >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.received.last().second, input_frame('z').mid(6));
    EXPECT_EQ(recorder.count(MSG_DEVICE_INPUT_RECORD), 1);
}

TEST_F(running_kernel, a_size_that_disagrees_is_logged_as_numbers)
{
    const QString before = program_log_text();
    auto client = connect_client();
    write_now(*client, endpoint_frame(20, QByteArray(24, 'f')) + endpoint_frame(0, QByteArray(3, 'f')));
    const QString line = QStringLiteral("IPC_KVDS_HIGH_BAND_MIC_DATA SIZE: SIZE:0, DATA_SIZE:3");
    ASSERT_TRUE(rig::wait_until([&] { return program_log_text().contains(line); }));
    const QString added = program_log_text().mid(before.size());
    EXPECT_TRUE(added.contains(QLatin1String("IPC_KVDS_HIGH_BAND_MIC_DATA SIZE: SIZE:20, DATA_SIZE:24")));
    EXPECT_FALSE(added.contains(QChar(0)));
}

TEST_F(running_kernel, a_thousand_idle_clients_leave_room_for_one_that_speaks)
{
    rig::message_recorder recorder{MSG_DEVICE_INPUT_RECORD};
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    {
        // Room for the idle clients' own ends and a few more, not for the server's ends of them all.
        descriptor_budget budget(1000 + 2 * ipc_server_c::connection_limit + 40);
        for (int i = 0; i < 1000; ++i) {
            idle.push_back(connect_client());
            QCoreApplication::processEvents();
        }
        auto client = connect_client();
        write_now(*client, hello() + input_frame('n'));
        ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_DEVICE_INPUT_RECORD) == 1; }));
        EXPECT_EQ(recorder.received.first().second, input_frame('n').mid(6));
        client.reset();
    }
    idle.clear();
    auto after = connect_client();
    write_now(*after, hello() + input_frame('m'));
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_DEVICE_INPUT_RECORD) == 2; }));
}

TEST_F(running_kernel, a_start_removes_what_saves_killed_at_their_rename_left)
{
    kernel->release();
    kernel = nullptr;
    // Named as a save names its new file: of a process that is gone, and of this one, whose
    // save may be under way.
    const QStringList left{setting_dir() + QStringLiteral("OrvexSettings.ini.saving-999999999-17"),
                           macro_dir() + QStringLiteral("macro_list.dat.saving-123456789012")};
    const QString own =
        setting_dir() + QStringLiteral("banner.json.saving-%1-5").arg(QCoreApplication::applicationPid());
    for (const QString &path : left + QStringList{own})
        ASSERT_TRUE(rig::write_file(path, "copy"));
    kernel = new orvex_kernel_c(&window);
    kernel->init();
    for (const QString &path : left)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(own));
    QFile::remove(own);
}

TEST_F(running_kernel, the_leftovers_of_an_update_stay_while_its_updater_runs_from_them)
{
    const QString folder = data_dir() + QStringLiteral("Install/");
    const QString updater = folder + update_processor_c::updater_name();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), updater));
    QProcess running;
    running.start(updater, {QStringLiteral("600")});
    ASSERT_TRUE(running.waitForStarted(10000));
    kernel->remove_install_leftovers();
    EXPECT_TRUE(QFileInfo::exists(updater)) << "the updater installs from the folder";
    running.kill();
    running.waitForFinished();

    const QString before = program_log_text();
    kernel->remove_install_leftovers();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(rig::wait_until([&] {
        return program_log_text().mid(before.size()).contains(QStringLiteral("Remove update files, ") + folder);
    }));
}

TEST_F(running_kernel, the_install_folder_that_this_program_prepared_stays_until_it_quits)
{
    // An installation whose updater program only notes that it started; nothing was downloaded.
    QTemporaryDir installation;
    const QString updater = installation.filePath(update_processor_c::updater_name());
    ASSERT_TRUE(rig::write_file(updater, "#!/bin/sh\n: > \"$0.started\"\n"));
    QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
    const QString books = update_dir() + QStringLiteral("Update.ini");
    ASSERT_TRUE(rig::write_file(books, ""));
    override_application_dir(installation.path() + u'/');

    auto *client = dynamic_cast<auto_updater_c *>(kernel->auto_updater());
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(client->start_update());
    const QString folder = update_processor_c::install_dir();
    ASSERT_TRUE(rig::wait_until([&] {
        return QFileInfo::exists(folder + update_processor_c::updater_name() + QStringLiteral(".started")) &&
               !client->processor()->busy();
    }));
    // A shell script is no program of the folder that a process look-up finds: only the
    // preparation keeps the folder here.
    kernel->remove_install_leftovers();
    EXPECT_TRUE(QFileInfo::exists(folder + update_processor_c::updater_name()));

    override_application_dir(application_dir);
    QFile::remove(books);
    QDir(folder).removeRecursively();
}

TEST_F(running_kernel, sends_to_the_device_service_are_dropped_while_the_main_window_is_closed)
{
    auto service = connect_client();
    write_now(*service, hello());
    rig::message_recorder recorder{MSG_DEVICE_INPUT_RECORD};
    write_now(*service, input_frame('s'));
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_DEVICE_INPUT_RECORD) == 1; })) << "the hello was taken";
    query<ipc_server_owner_i>(comp_creator()->owner())->send(1, IPC_CMD_CPU_TEMPERATURE, {});
    QCoreApplication::processEvents();
    EXPECT_FALSE(service->waitForReadyRead(200));
    EXPECT_EQ(service->bytesAvailable(), 0);
}

TEST_F(running_kernel, the_suite_font_families_keep_their_weights)
{
    struct row {
        const char *family;
        const char *face;
    };
    const row rows[] = {{"KELVANE OX Light", "Light"}, {"Kelvane OX Light", "Light"}, {"KELVANE", "Regular"},
                        {"KELVANE Medium", "Medium"},  {"KELVANE Bold", "Bold"},      {"ZORVIKType Light", "Light"}};
    // Registered at the start, before any widget is polished.
    for (const auto &r : rows) {
        const QFontInfo info(QFont(QLatin1String(r.family)));
        EXPECT_EQ(info.family().compare(QLatin1String(r.family), Qt::CaseInsensitive), 0)
            << r.family << " is " << info.family().toStdString();
        EXPECT_EQ(info.styleName(), QLatin1String(r.face)) << r.family;
    }
}

TEST(kernel_server, gives_up_listening_when_no_name_can_be_listened_on)
{
    // A runtime folder so deep that no socket path in it fits: every attempt fails.
    const QString deep =
        qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + QString(100, u'r') + u'/' + QString(100, u'r');
    ASSERT_TRUE(QDir().mkpath(deep));
    QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deep));
    override_application_dir(QStringLiteral(ORVEX_APP_DIR));
    QFile::remove(setting_dir() + QStringLiteral("ORVEX.ini"));
    QWidget window;
    auto *kernel = new orvex_kernel_c(&window);
    kernel->init();
    EXPECT_FALSE(QFile::exists(setting_dir() + QStringLiteral("ORVEX.ini"))) << "no name is published";
    kernel->release();
    override_application_dir({});
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST_F(running_kernel, shares_the_default_key_menu_with_translated_names)
{
    auto *owner = query<root_key_menu_owner_i>(service<static_data_mgr_i>());
    ASSERT_NE(owner, nullptr);
    key_menu_i *root = owner->get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->count(), 17);
    // The English text equals the catalogue name: what shows the translator at work is the text id
    // that the node took and the text that it got for it.
    auto *hotkey = dynamic_cast<key_menu_item_c *>(root->child_at(0));
    ASSERT_NE(hotkey, nullptr);
    EXPECT_TRUE(hotkey->is_translated());
    EXPECT_EQ(hotkey->text_id(), 561);
    EXPECT_EQ(hotkey->name(), QStringLiteral("HOTKEY")) << "named by the translator";
    auto *open = query<key_menu_i>(root->find_child(FUNC_CATEGORY_OPEN));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(query<key_menu_item_i>(open)->name(), QStringLiteral("OPEN"));
    EXPECT_EQ(open->child_at(1)->name(), QStringLiteral("OPEN APPLICATION"));
}

TEST_F(running_kernel, the_macro_library_is_plugin_2_from_the_start_and_fills_the_shared_macro_category)
{
    // The event loop has not run yet: the plug-in manager answers the built-in plug-in already.
    macro_mgr_i *macros = service<macro_mgr_i>();
    ASSERT_NE(macros, nullptr);
    ASSERT_NE(service<plugin_mgr_i>(), nullptr);
    EXPECT_EQ(service<plugin_mgr_i>()->plugin(PLUGIN_ID_MACRO_MGR), query<plugin_i>(macros));
    EXPECT_FALSE(service<plugin_mgr_i>()->plugin_ids().contains(PLUGIN_ID_MACRO_MGR));
    EXPECT_TRUE(QFileInfo::exists(macro_dir() + QStringLiteral("macro_list.dat")));
    ASSERT_GT(macros->group_count(), 0) << "the default library";

    key_menu_i *root = query<root_key_menu_owner_i>(service<static_data_mgr_i>())->get();
    auto *category = query<key_menu_i>(root->find_child(FUNC_CATEGORY_MACROS));
    ASSERT_NE(category, nullptr);
    ASSERT_EQ(category->count(), 2 + macros->group_count());
    const QString first_group = macros->get_group_names().first();
    auto *group = query<key_menu_i>(category->child_at(2));
    EXPECT_EQ(query<key_menu_item_i>(group)->name(), first_group);
    macro_i *first_macro = macros->get_group_members(first_group).first();
    EXPECT_EQ(group->child_at(0)->name(), first_macro->name());
    EXPECT_EQ(group->child_at(0)->data(), make_payload(qint32(first_macro->macro_id())));

    // A change asked for just before the end is carried out and kept for the next start.
    query<plugin_i>(macros)->set(QStringLiteral("AddNewMacro"),
                                 make_payload(QStringLiteral("Last minute"), QByteArray("\x01\x00\x00\x01\x00"
                                                                                        "Dash",
                                                                                        9)));
    kernel->release();
    kernel = new orvex_kernel_c(&window);
    kernel->init();
    EXPECT_EQ(service<macro_mgr_i>()->get_group_names().first(), QStringLiteral("Last minute"));
    EXPECT_EQ(service<macro_mgr_i>()->get_member_names(QStringLiteral("Last minute")),
              QList<QString>{QStringLiteral("Dash")});
}

namespace {

/// Runs its check when the list that holds it goes.
struct told_listener : listener_i {
    explicit told_listener(std::function<void()> check) : check(std::move(check)) {}
    void *query_interface(const iid &asked) override { return asked == listener_i::id ? this : nullptr; }
    void release() override {}
    void on_listener_mgr_destroyed(listener_mgr_i *) override
    {
        told = true;
        check();
    }
    std::function<void()> check;
    bool told = false;
};

/// A kernel that starts on a device simulator of its own. At each listing of the devices made
/// during the module manager's scan (the scan's own log line is the newest), the simulator notes
/// whether the battery icons had started: they open their log as they start.
class kernel_on_a_simulator : public kernel_fixture {
protected:
    void SetUp() override
    {
        simulator = rig::plug_simulated_devices("order.sock", {});
        ASSERT_NE(simulator, nullptr);
        QDir(battery_log).removeRecursively();
        program_log().open(data_dir(), QStringLiteral("OrvexII"));
        simulator->on_listing([this, log = program_log().folder()] {
            const QStringList lines = rig::log_text(log).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            if (!lines.isEmpty() && lines.last().endsWith(QLatin1String(" Checking products...")))
                battery_icons_at_scan.push_back(QDir(battery_log).exists());
        });
        kernel_fixture::SetUp();
        simulator->on_listing({});
    }
    void TearDown() override
    {
        kernel_fixture::TearDown();
        qunsetenv("ORVEX_SIMULATED_DEVICES");
        simulator.reset();
    }

    const QString battery_log = data_dir() + QStringLiteral("Log/BatteryTrayIcon/");
    std::unique_ptr<rig::device_simulator> simulator;
    std::vector<bool> battery_icons_at_scan;
};

/// The build's installation, with the translation library's place taken by a probe that notes, as
/// the kernel loads it, what the kernel already holds.
class kernel_with_a_probe : public kernel_fixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installation.isValid());
        const QDir built(QStringLiteral(ORVEX_APP_DIR));
        for (const QString &entry : built.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (entry != probed) {
                ASSERT_TRUE(QFile::link(built.filePath(entry), installation.filePath(entry)));
            }
        ASSERT_TRUE(QFile::link(QStringLiteral(ORVEX_LIBRARY_PROBE), installation.filePath(probed)));
        application_dir = installation.path() + u'/';
        kernel_fixture::SetUp();
    }

    /// What the probe noted; -1 when it was not loaded.
    int services_at_load()
    {
        QLibrary probe(installation.filePath(probed));
        auto noted = reinterpret_cast<int (*)()>(probe.resolve("services_at_load"));
        const int held = noted ? noted() : -1;
        probe.unload();
        return held;
    }

    QTemporaryDir installation;
    const QString probed = QString::fromStdString(platform::library_file("Verbano.dll"));
};

/// A device service of this session that the kernel finds running, as another start left it.
class kernel_with_a_running_service : public kernel_fixture {
protected:
    void SetUp() override
    {
        kernel_fixture::SetUp();
        // Started beside the kernel's own, once the kernel's server listens: it connects.
        service.setProgram(application_dir +
                           QString::fromStdString(platform::program_file("Kelvane Device Service.exe")));
        service.setStandardOutputFile(QProcess::nullDevice());
        service.setStandardErrorFile(QProcess::nullDevice());
        const QString log = data_dir() + QStringLiteral("Log/DeviceService/");
        const qsizetype connected = rig::log_text(log).count(QStringLiteral("dev service socket_connected"));
        service.start();
        ASSERT_TRUE(service.waitForStarted(10000));
        ASSERT_TRUE(rig::wait_until(
            [&] { return rig::log_text(log).count(QStringLiteral("dev service socket_connected")) > connected; }));
        ASSERT_EQ(service.state(), QProcess::Running);
    }
    void TearDown() override
    {
        kernel_fixture::TearDown();
        if (service.state() != QProcess::NotRunning) {
            service.kill();
            service.waitForFinished();
        }
    }
    QProcess service;
};

/// A kernel whose event loop has not run when it stops, as when a quit comes while the plug-ins
/// load: the test serves no events. Its service is stopped at once, before it has connected, or
/// once it has connected and its hello waits unread.
class kernel_held_up : public kernel_fixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        connections = rig::log_text(service_log).count(connected);
        kernel_fixture::SetUp();
    }
    const QString service_log = data_dir() + QStringLiteral("Log/DeviceService/");
    const QString connected = QStringLiteral("dev service socket_connected");
    /// The services' connections that earlier kernels saw.
    qsizetype connections = 0;
};

} // namespace

TEST_F(running_kernel, tells_its_listeners_of_the_stop_while_its_services_are_held_and_opens_no_window)
{
    // Whether the services that go later in the stop are still there when the listeners are told.
    bool services_held = false, window_opened = false;
    told_listener listener([&] {
        services_held = kernel->general_settings_mgr() && kernel->auto_updater() && kernel->support() &&
                        kernel->faq() && kernel->eula_handler() && kernel->queue_overlay_mgr() &&
                        service<message_center_i>();
        // A request to show the window that comes once the stop has begun opens nothing.
        kernel->show_main_window();
        window_opened = kernel->main_form() != nullptr;
    });
    kernel->add_listener(&listener);
    kernel->release();
    kernel = nullptr;
    EXPECT_TRUE(listener.told);
    EXPECT_TRUE(services_held);
    EXPECT_FALSE(window_opened);
}

TEST_F(kernel_on_a_simulator, the_battery_icons_start_after_the_device_scan_and_go_after_the_device_modules)
{
    EXPECT_FALSE(battery_icons_at_scan.empty()) << "the scan made no listing";
    EXPECT_EQ(std::count(battery_icons_at_scan.begin(), battery_icons_at_scan.end(), true), 0);
    ASSERT_TRUE(QDir(battery_log).exists()) << "the battery icons started";

    // The module manager tells its listeners as it begins to release the device modules.
    bool battery_icons_held = false;
    told_listener listener([&] { battery_icons_held = kernel->battery_tray_icon() != nullptr; });
    query<listener_mgr_i>(kernel->module_mgr())->add_listener(&listener);
    kernel->release();
    kernel = nullptr;
    EXPECT_TRUE(listener.told);
    EXPECT_TRUE(battery_icons_held);
}

TEST_F(kernel_with_a_probe, the_overlay_queue_is_made_after_the_translation_library_is_loaded)
{
    // The services library, loaded before it, is there (1); the overlay queue (2) is not yet.
    EXPECT_EQ(services_at_load(), 1);
}

TEST_F(running_kernel, ends_the_service_it_started_from_the_folder_it_was_started_from)
{
    const std::string service =
        QFile::encodeName(application_dir +
                          QString::fromStdString(platform::program_file("Kelvane Device Service.exe")))
            .toStdString();
    std::vector<int> started;
    ASSERT_TRUE(rig::wait_until([&] { return !(started = platform::session_processes_running(service)).empty(); }));
    // It hears no quit, and the application folder is another one by the stop.
    ASSERT_EQ(::kill(started.front(), SIGSTOP), 0);
    QTemporaryDir elsewhere;
    override_application_dir(elsewhere.path() + u'/');
    kernel->release();
    kernel = nullptr;
    EXPECT_TRUE(platform::session_processes_running(service).empty());
}

TEST_P(kernel_held_up, its_service_hears_the_quit)
{
    const QString quit = QStringLiteral("dev service socket_read_data, cmd = 65282");
    const QString hello_taken = QStringLiteral("IPC_CONNECTED_KELVANE_DEVICE_SERVICE: 65535");
    const QString stopped = QStringLiteral("Stop Kelvane Device Service.exe finish");
    const qsizetype quits = rig::log_text(service_log).count(quit);
    const qsizetype hellos = program_log_text().count(hello_taken);
    const qsizetype stops = program_log_text().count(stopped);
    // Serving no events meanwhile.
    QDeadlineTimer limit(20000);
    while (GetParam() && rig::log_text(service_log).count(connected) == connections && !limit.hasExpired())
        QThread::msleep(5);
    ASSERT_EQ(program_log_text().count(hello_taken), hellos) << "the event loop served the hello";
    kernel->release();
    kernel = nullptr;
    EXPECT_EQ(rig::log_text(service_log).count(quit), quits + 1) << rig::log_text(service_log).toStdString();
    // Its hello was taken in before the stop sent the quit.
    const QString text = program_log_text();
    EXPECT_EQ(text.count(hello_taken), hellos + 1);
    EXPECT_EQ(text.count(stopped), stops + 1);
    EXPECT_LT(text.lastIndexOf(hello_taken), text.lastIndexOf(stopped));
}

INSTANTIATE_TEST_SUITE_P(kernel_stop, kernel_held_up, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "connected_unserved" : "just_started");
});

TEST_F(kernel_with_a_running_service, ends_at_its_stop_a_service_of_the_session_that_it_did_not_start)
{
    // A service that no longer reads its frames ends only when it is made to.
    ASSERT_EQ(::kill(static_cast<pid_t>(service.processId()), SIGSTOP), 0);
    kernel->release();
    kernel = nullptr;
    EXPECT_TRUE(service.state() == QProcess::NotRunning || service.waitForFinished(10000));
    EXPECT_FALSE(is_session_process_running(service.program()));
}
