// The device service as the main program starts it: the real kernel in the test program, the
// service program of the application folder, a virtual desktop, a sound server and processor
// sensors of the test's own.
#include "devices/sim_fixture.h"
#include "kernel/orvex_kernel.h"
#include "platform/processes.h"
#include "rig/desktop.h"
#include "rig/files.h"
#include "rig/message_recorder.h"
#include "rig/program.h"
#include "rig/screenshots.h"
#include "rig/sound_server.h"
#include "rig/wait.h"
#include "shared/byte_reader.h"
#include "shared/ipc_commands.h"
#include "shared/local_server.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"
#include "tools/deviceservice/service_frames.h"

#include <QDir>
#include <QLabel>
#include <QLocalServer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString service_program = QStringLiteral(ORVEX_APP_DIR "/Kelvane Device Service");

constexpr u16 read_render_format = IPC_READ_HIGH_BAND_WIDTH_AUDIO;
constexpr u16 read_capture_format = IPC_READ_HIGH_BAND_WIDTH_MIC;
constexpr u16 read_both_formats = IPC_READ_HIGH_BAND_WIDTH;
constexpr u16 set_render_format = IPC_SET_HIGH_BAND_WIDTH_AUDIO;
constexpr u16 set_capture_format = IPC_SET_HIGH_BAND_WIDTH_MIC;
constexpr u16 cpu_temperature = IPC_CMD_CPU_TEMPERATURE;

QString service_log()
{
    return rig::log_text(data_dir() + QStringLiteral("Log/DeviceService/"));
}

std::vector<int> services_running()
{
    return platform::session_processes_running(service_program.toStdString());
}

/// Processor sensors in millidegrees, under a root that the service reads instead of "/".
class sensor_root {
public:
    sensor_root() { qputenv("ORVEX_SYSTEM_ROOT", QFile::encodeName(m_root.path())); }
    ~sensor_root() { qunsetenv("ORVEX_SYSTEM_ROOT"); }

    void set(const QStringList &millidegrees)
    {
        QDir(m_root.path() + QStringLiteral("/sys")).removeRecursively();
        const QString chip = m_root.path() + QStringLiteral("/sys/class/hwmon/hwmon0/");
        rig::write_file(chip + QStringLiteral("name"), "coretemp\n");
        for (int i = 0; i < millidegrees.size(); ++i)
            rig::write_file(chip + QStringLiteral("temp%1_input").arg(i + 1), millidegrees[i].toUtf8() + '\n');
    }

private:
    QTemporaryDir m_root;
};

/// The real kernel on the build's application folder; it starts the service.
class running_service : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What the services of earlier tests wrote is no part of this one's answers.
        QDir(data_dir() + QStringLiteral("Log/DeviceService")).removeRecursively();
        program_log().open(data_dir(), QStringLiteral("OrvexII"));
        // The quick guide was seen before: it would cover the pages.
        write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
        override_application_dir(QStringLiteral(ORVEX_APP_DIR));
        kernel = new orvex_kernel_c(&window);
        kernel->init();
        // Commands go to the service only while the main window is open.
        kernel->show_main_window();
        ASSERT_TRUE(rig::wait_until([] {
            return rig::log_text(data_dir() + QStringLiteral("Log/OrvexII/"))
                       .count(QStringLiteral("IPC_CONNECTED_KELVANE_DEVICE_SERVICE: 65535")) > m_connections;
        })) << service_log().toStdString();
        ++m_connections;
        ASSERT_EQ(services_running().size(), 1u);
    }
    void TearDown() override
    {
        stop_kernel();
        override_application_dir({});
    }
    void stop_kernel()
    {
        if (kernel)
            std::exchange(kernel, nullptr)->release();
    }

    void send(u16 command, u16 argument, const QByteArray &payload = {})
    {
        query<ipc_server_owner_i>(comp_creator()->owner())->send(argument, command, payload);
    }

    /// The plug-in 5 value, once it is `degrees`.
    bool plugin_receives(qint32 degrees)
    {
        return rig::wait_until([&] {
            QByteArray answer;
            plugin_i *plugin = service<plugin_mgr_i>() ? service<plugin_mgr_i>()->plugin(5) : nullptr;
            if (!plugin || !plugin->get(QStringLiteral("FROM_IPC_CPU_Temperature"), answer))
                return false;
            return byte_reader(answer).i32() == degrees;
        });
    }

    QWidget window;
    orvex_kernel_c *kernel = nullptr;
    static inline int m_connections = 0;
};

struct format {
    QString name;
    qint32 rate = 0;
    qint16 bits = 0;
    bool operator==(const format &) const = default;
};

std::optional<format> read_format(const QByteArray &payload)
{
    const auto read = service_frame::read_endpoint_format(payload);
    return read ? std::optional<format>(format{read->name, read->rate, read->bits}) : std::nullopt;
}

void PrintTo(const format &f, std::ostream *out)
{
    *out << f.name.toStdString() << ' ' << f.rate << ' ' << f.bits;
}

/// The service with a desktop, a sound server with a null sink and source, and two sensors.
class service_on_a_desktop : public running_service {
protected:
    rig::virtual_desktop desktop;
    rig::sound_server sound{{QStringLiteral("module-null-sink sink_name=speakers rate=48000 "
                                            "sink_properties=\"device.description='Orvex Sim Headset'\""),
                             QStringLiteral("module-null-source source_name=mic rate=32000 "
                                            "description='Orvex Sim Headset Microphone'")}};
    sensor_root sensors;

    void SetUp() override
    {
        ASSERT_TRUE(desktop.ready());
        ASSERT_TRUE(sound.ready());
        sensors.set({QStringLiteral("41000"), QStringLiteral("57900")});
        running_service::SetUp();
    }

    /// The next format report of message `id` under that name: changes are reported besides,
    /// under the endpoint's name.
    std::optional<format> next_report(rig::message_recorder &recorder, u32 id, const QString &name)
    {
        std::optional<format> found;
        rig::wait_until([&] {
            for (qsizetype i = m_seen; i < recorder.received.size() && !found; ++i) {
                const auto report = read_format(recorder.received[i].second);
                if (recorder.received[i].first == id && report && report->name == name) {
                    found = report;
                    m_seen = i + 1;
                }
            }
            return found.has_value();
        });
        return found;
    }
    qsizetype m_seen = 0;
};

} // namespace

TEST_F(service_on_a_desktop, clicks_arrive_in_order_while_temperatures_flow_and_quitting_leaves_no_service)
{
    send(cpu_temperature, 1);
    ASSERT_TRUE(plugin_receives(57)) << "the hotter of the two sensors, in whole degrees";

    ASSERT_TRUE(rig::wait_until([] { return service_log().contains(QStringLiteral("Start mouse hook process...")); }));
    rig::message_recorder recorder{MSG_DEVICE_INPUT_RECORD};
    rig::desktop_tool(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("200")});
    rig::desktop_tool(QStringLiteral("xdotool"),
                      {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("100"),
                       QStringLiteral("--delay"), QStringLiteral("2"), QStringLiteral("1")});
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_DEVICE_INPUT_RECORD) >= 200; }))
        << recorder.count(MSG_DEVICE_INPUT_RECORD);
    for (qsizetype i = 0; i < recorder.received.size(); ++i) {
        byte_reader in(recorder.received[i].second);
        const QByteArray record = in.bytes().value_or(QByteArray());
        ASSERT_EQ(record.size(), 32);
        const bool press = i % 2 == 0;
        EXPECT_EQ(record.left(3).toHex(), press ? "000001" : "000000") << i;
        EXPECT_EQ(record.mid(8, 8).toHex(), press ? "0102000000000000" : "0202000000000000") << i;
        EXPECT_EQ(record.mid(16, 16).toHex(), "2c01000000000000c800000000000000") << "the pointer at 300, 200";
    }
    EXPECT_EQ(recorder.count(MSG_DEVICE_INPUT_RECORD), 200);

    // The right and middle buttons, and one notch each way.
    recorder.received.clear();
    for (const char *button : {"3", "2", "4", "5"})
        rig::desktop_tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QLatin1String(button)});
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_DEVICE_INPUT_RECORD) >= 6; }));
    QStringList values;
    for (const auto &message : std::as_const(recorder.received))
        values.append(byte_reader(message.second).bytes().value_or(QByteArray()).left(16).toHex());
    EXPECT_EQ(values, (QStringList{QStringLiteral("0000010000000000"
                                                  "0402000000000000"),
                                   QStringLiteral("0000000000000000"
                                                  "0502000000000000"),
                                   QStringLiteral("0000010000000000"
                                                  "0702000000000000"),
                                   QStringLiteral("0000000000000000"
                                                  "0802000000000000"),
                                   QStringLiteral("0300010000000000"
                                                  "0000780000000000"),
                                   QStringLiteral("0300010000000000"
                                                  "000088ff00000000")}));

    // Without a plausible sensor the service sends -1, from the next start on.
    sensors.set({QStringLiteral("0"), QStringLiteral("200000")});
    send(cpu_temperature, 0);
    send(cpu_temperature, 1);
    EXPECT_TRUE(plugin_receives(-1));
    send(cpu_temperature, 2);

    stop_kernel();
    EXPECT_TRUE(services_running().empty()) << "the kernel waits for its service to end";
    EXPECT_TRUE(service_log().contains(QStringLiteral("Stop mouse hook process...")));
}

// The main program quits while a read waits for a sound server that stands still: the read gives
// up at once, and the service ends by itself within its grace, letting go of the mouse.
TEST_F(service_on_a_desktop, a_quit_while_a_read_waits_for_a_stopped_sound_server_ends_the_service_by_itself)
{
    const QString read = QStringLiteral("IPC_READ_HIGH_BAND_WIDTH_AUDIO");
    ASSERT_TRUE(rig::wait_until([&] { return service_log().contains(QStringLiteral("Start mouse hook process...")); }));
    sound.pause();
    auto resume = qScopeGuard([&] { sound.resume(); });
    send(read_render_format, 0, make_payload(QStringLiteral("Headset")));
    ASSERT_TRUE(rig::wait_until([&] { return service_log().contains(read); }));
    stop_kernel();
    EXPECT_TRUE(services_running().empty());
    EXPECT_TRUE(service_log().contains(QStringLiteral("Stop mouse hook process...")))
        << "the service ended by itself, not killed";
}

TEST_F(service_on_a_desktop, a_null_sinks_format_is_read_changed_and_read_again)
{
    rig::message_recorder recorder{MSG_HIGH_BAND_MIC_DATA, MSG_HIGH_BAND_AUDIO_DATA};
    const auto name = [](const char *text) { return make_payload(QString::fromLatin1(text)); };
    send(read_render_format, 0, name("HEADSET"));
    EXPECT_EQ(next_report(recorder, MSG_HIGH_BAND_AUDIO_DATA, QStringLiteral("HEADSET")),
              (format{QStringLiteral("HEADSET"), 48000, 16}))
        << "names match without regard to case";
    send(read_capture_format, 0, name("microphone"));
    EXPECT_EQ(next_report(recorder, MSG_HIGH_BAND_MIC_DATA, QStringLiteral("microphone")),
              (format{QStringLiteral("microphone"), 32000, 16}))
        << "the monitor of the sink is no input of its own";

    send(set_render_format, 0, make_payload(QStringLiteral("Headset"), qint32(44100), qint16(24)));
    ASSERT_TRUE(rig::wait_until([] { return service_log().contains(QStringLiteral("Set commit success!")); }));
    send(read_render_format, 0, name("Headset"));
    EXPECT_EQ(next_report(recorder, MSG_HIGH_BAND_AUDIO_DATA, QStringLiteral("Headset")),
              (format{QStringLiteral("Headset"), 44100, 24}));
    EXPECT_TRUE(sound.pactl_output({QStringLiteral("list"), QStringLiteral("sinks")})
                    .contains(QStringLiteral("s24le 2ch 44100Hz")));

    // Refused: a width that isn't offered, a rate that the server rejects, a payload cut short.
    const QByteArray refused[] = {make_payload(QStringLiteral("Headset"), qint32(48000), qint16(20)),
                                  make_payload(QStringLiteral("Headset"), qint32(99999999), qint16(16)),
                                  make_payload(QStringLiteral("Headset"), qint32(48000))};
    for (const QByteArray &payload : refused) {
        const int failures = service_log().count(QStringLiteral("Set the property value fail!"));
        send(set_render_format, 0, payload);
        EXPECT_TRUE(rig::wait_until(
            [&] { return service_log().count(QStringLiteral("Set the property value fail!")) > failures; }));
    }
    send(read_both_formats, 0, name("Headset"));
    EXPECT_EQ(next_report(recorder, MSG_HIGH_BAND_AUDIO_DATA, QStringLiteral("Headset")),
              (format{QStringLiteral("Headset"), 44100, 24}))
        << "the endpoint runs as before";
    EXPECT_EQ(next_report(recorder, MSG_HIGH_BAND_MIC_DATA, QStringLiteral("Headset")),
              (format{QStringLiteral("Headset"), 32000, 16}))
        << "the capture report follows the render report";

    // An input is set to one channel, and its change is seen.
    send(set_capture_format, 0, make_payload(QStringLiteral("Microphone"), qint32(48000), qint16(24)));
    ASSERT_TRUE(rig::wait_until([] {
        return service_log().contains(QStringLiteral("set_high_band_width_mic: Microphone Set commit success!"));
    }));
    EXPECT_TRUE(service_log().contains(QStringLiteral("deviceFormatProperties->nAvgBytesPerSec: 144000")));
    EXPECT_TRUE(service_log().contains(QStringLiteral("deviceFormatProperties->nBlockAlign: 3")));
    EXPECT_TRUE(sound.pactl_output({QStringLiteral("list"), QStringLiteral("sources")})
                    .contains(QStringLiteral("s24le 1ch 48000Hz")));
    EXPECT_TRUE(service_log().contains(QStringLiteral("notification_client_c::OnPropertyValueChanged: mic ")));
    EXPECT_EQ(next_report(recorder, MSG_HIGH_BAND_MIC_DATA, QStringLiteral("Orvex Sim Headset Microphone")),
              (format{QStringLiteral("Orvex Sim Headset Microphone"), 48000, 24}));
    const qsizetype reported = recorder.received.size();

    // A module that serves an output and an input is not loaded again for one of them.
    ASSERT_EQ(sound.pactl({QStringLiteral("load-module"), QStringLiteral("module-echo-cancel"),
                           QStringLiteral("aec_method=null"), QStringLiteral("sink_master=speakers"),
                           QStringLiteral("source_master=mic"), QStringLiteral("sink_name=canceller_out"),
                           QStringLiteral("source_name=canceller_in"),
                           QStringLiteral("sink_properties=device.description=Canceller")}),
              0);
    const auto canceller = [&] {
        return sound.pactl_output({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")})
            .section(QStringLiteral("canceller_out"), 1)
            .section(QLatin1Char('\n'), 0, 0);
    };
    const QString before = canceller();
    ASSERT_FALSE(before.isEmpty());
    const int failures = service_log().count(QStringLiteral("Set the property value fail!"));
    send(set_render_format, 0, make_payload(QStringLiteral("Canceller"), qint32(22050), qint16(24)));
    EXPECT_TRUE(rig::wait_until(
        [&] { return service_log().count(QStringLiteral("Set the property value fail!")) > failures; }));
    EXPECT_EQ(canceller().toStdString(), before.toStdString());
    sound.pactl({QStringLiteral("unload-module"), QStringLiteral("module-echo-cancel")});

    // A change of another kind is no format change; one made elsewhere is reported once, under
    // the endpoint's name.
    sound.pactl({QStringLiteral("set-source-volume"), QStringLiteral("mic"), QStringLiteral("40%")});
    sound.pactl({QStringLiteral("unload-module"), QStringLiteral("module-null-source")});
    sound.pactl({QStringLiteral("load-module"), QStringLiteral("module-null-source"), QStringLiteral("source_name=mic"),
                 QStringLiteral("rate=22050"), QStringLiteral("description=Studio")});
    EXPECT_EQ(next_report(recorder, MSG_HIGH_BAND_MIC_DATA, QStringLiteral("Studio")),
              (format{QStringLiteral("Studio"), 22050, 16}));
    for (const auto &[id, payload] : recorder.received.mid(reported))
        EXPECT_NE(read_format(payload)->name, QStringLiteral("Orvex Sim Headset Microphone"))
            << "the volume is no format";

    // Without its sound server a read says that it can't list the endpoints.
    sound.pactl({QStringLiteral("exit")});
    send(read_render_format, 0, name("Headset"));
    EXPECT_TRUE(rig::wait_until([] {
        return service_log().contains(
            QStringLiteral("read_high_band_width_audio: failed at EnumAudioEndpoints : Headset"));
    }));
}

TEST(device_service, without_a_main_program_to_reach_it_ends_with_exit_code_1)
{
    rig::program service;
    ASSERT_TRUE(service.start(service_program));
    ASSERT_TRUE(service.wait_for_exit());
    EXPECT_EQ(service.exit_code(), 1);
    EXPECT_TRUE(service_log().contains(QStringLiteral("dev service can't connect")));
}

TEST(device_service, a_log_past_the_file_size_limit_fails_without_ending_it)
{
    // As on a full volume: its log lines don't fit, and it ends as it would have all the same.
    rig::program service;
    service.limit_file_size(16);
    ASSERT_TRUE(service.start(service_program));
    ASSERT_TRUE(service.wait_for_exit());
    EXPECT_FALSE(service.crashed()) << "ended by the file-size signal";
    EXPECT_EQ(service.exit_code(), 1);
}

TEST(device_service, a_crash_leaves_a_dump_named_by_its_time_in_the_services_own_dump_folder)
{
    const QDir dumps(data_dir() + QStringLiteral("dmp/Kelvane Device Service"));
    QDir(dumps.path()).removeRecursively();
    // The dump is this test's alone: a later one finds the folder as it was before.
    const auto remove_dumps = qScopeGuard([&] { QDir(dumps.path()).removeRecursively(); });
    const QString name = QStringLiteral("crash_test_server");
    QLocalServer server;
    ASSERT_TRUE(server.listen(local_socket_path(name)));
    publish_server_name(name);
    rig::program service;
    ASSERT_TRUE(service.start(service_program));
    // Connected, so that it would otherwise run on.
    ASSERT_TRUE(rig::wait_until([&] { return server.hasPendingConnections(); }));
    ASSERT_EQ(::kill(pid_t(service.pid()), SIGSEGV), 0);
    ASSERT_TRUE(service.wait_for_exit());
    EXPECT_TRUE(service.crashed());
    EXPECT_EQ(rig::time_named_dumps(dumps.path()).size(), 1) << dumps.entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_TRUE(service.output().contains(QStringLiteral("errCode: b\n"))) << service.output().toStdString();
}

TEST(device_service, ends_with_exit_code_1_at_a_server_of_another_user)
{
    // Only the administrator can be someone else for a moment.
    if (getuid() != 0)
        GTEST_SKIP() << "another user's server needs the administrator";
    // What earlier services wrote is no part of this one's answer.
    QDir(data_dir() + QStringLiteral("Log/DeviceService")).removeRecursively();
    const QString name = QStringLiteral("another_users_server");
    publish_server_name(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(local_socket_path(name));
    ASSERT_LT(std::size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // The peer of a connection is whoever listens: nobody, who serves one connection and says
    // when it listens.
    int listening[2];
    ASSERT_EQ(pipe(listening), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0 || listen(server, 1) != 0)
            _exit(2);
        if (write(listening[1], "l", 1) != 1)
            _exit(4);
        const int accepted = accept(server, nullptr, nullptr);
        char byte = 0;
        _exit(accepted >= 0 && read(accepted, &byte, 1) == 0 ? 0 : 3);
    }
    close(server);
    close(listening[1]);
    char said = 0;
    ASSERT_EQ(read(listening[0], &said, 1), 1);
    close(listening[0]);

    rig::program service;
    ASSERT_TRUE(service.start(service_program));
    EXPECT_TRUE(service.wait_for_exit());
    EXPECT_EQ(service.exit_code(), 1);
    EXPECT_TRUE(service_log().contains(QStringLiteral("the local server belongs to another user")));
    EXPECT_FALSE(service_log().contains(QStringLiteral("dev service socket_connected"))) << "it said nothing to it";
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    QFile::remove(QFile::decodeName(path));
    publish_server_name(unpublished_server_name);
}

class service_without_a_display : public running_service {
protected:
    service_without_a_display() { qunsetenv("DISPLAY"); }
    sensor_root none;
};

TEST_F(service_without_a_display, runs_on_without_its_mouse_hook)
{
    ASSERT_TRUE(rig::wait_until([] { return service_log().contains(QStringLiteral("Hook mouse failed ")); }));
    send(cpu_temperature, 1);
    EXPECT_TRUE(plugin_receives(-1));
}

// Nor a sound server: the service says so at every read and set, as one with nothing to ask.
TEST_F(service_without_a_display, says_at_every_read_and_set_that_it_has_no_sound_server)
{
    const QStringList lines{QStringLiteral("read_high_band_width_audio: fail , m_immdev_enumerator empty!"),
                            QStringLiteral("read_high_band_width_mic: fail , m_immdev_enumerator empty!"),
                            QStringLiteral("set_high_band_width_audio: fail , m_immdev_enumerator empty!"),
                            QStringLiteral("set_high_band_width_mic: fail , m_immdev_enumerator empty!")};
    const QString listing_failed = QStringLiteral("failed at EnumAudioEndpoints");
    const auto counts = [&] {
        const QString log = service_log();
        QList<qsizetype> found;
        for (const QString &line : lines)
            found.append(log.count(line));
        found.append(log.count(listing_failed));
        return found;
    };
    ASSERT_TRUE(rig::wait_until(
        [] { return service_log().contains(QStringLiteral("dev service listener failed at CoCreateInstance")); }));
    const QList<qsizetype> before = counts();
    const QByteArray device = make_payload(QStringLiteral("Headset"));
    send(read_render_format, 0, device);
    send(read_capture_format, 0, device);
    send(set_render_format, 0, make_payload(QStringLiteral("Headset"), qint32(44100), qint16(24)));
    send(set_capture_format, 0, make_payload(QStringLiteral("Headset"), qint32(44100), qint16(24)));
    ASSERT_TRUE(rig::wait_until([&] { return counts()[3] > before[3]; })) << service_log().toStdString();
    const QList<qsizetype> after = counts();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(after[i], before[i] + 1) << lines[i].toStdString();
    EXPECT_EQ(after.last(), before.last()) << "nothing was asked of a server that is not there";
}

class service_losing_its_desktop : public running_service {
protected:
    std::optional<rig::virtual_desktop> desktop{std::in_place};
    sensor_root sensors;

    void SetUp() override
    {
        ASSERT_TRUE(desktop->ready());
        sensors.set({QStringLiteral("45000")});
        running_service::SetUp();
    }
};

TEST_F(service_losing_its_desktop, runs_on_without_its_mouse_watch)
{
    ASSERT_TRUE(rig::wait_until([] { return service_log().contains(QStringLiteral("Start mouse hook process...")); }));
    rig::message_recorder recorder{MSG_DEVICE_INPUT_RECORD};
    // A click shows that the watch listens.
    ASSERT_TRUE(rig::wait_until([&] {
        rig::desktop_tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        return rig::wait_until([&] { return recorder.count(MSG_DEVICE_INPUT_RECORD) >= 2; }, 500);
    }));
    desktop.reset();
    send(cpu_temperature, 1);
    EXPECT_TRUE(plugin_receives(45));
    EXPECT_EQ(services_running().size(), 1u);
    stop_kernel();
    EXPECT_TRUE(services_running().empty());
    EXPECT_TRUE(QDir(data_dir() + QStringLiteral("dmp/Kelvane Device Service")).isEmpty()) << "it ended whole";
}

namespace {

/// With the simulated devices, whose module shows what the service reports on its pages.
class headset_page : public service_on_a_desktop {
protected:
    // The devices are chosen before the kernel starts.
    headset_page() { rig::simulator(); }
    void TearDown() override
    {
        service_on_a_desktop::TearDown();
        for (const auto &model : rig::standard_models())
            rig::simulator().unplug(model.name);
    }
};

QString kernel_log()
{
    return rig::log_text(data_dir() + QStringLiteral("Log/OrvexII/"));
}

} // namespace

TEST_F(headset_page, shows_the_processor_temperature_and_the_headsets_formats_while_it_is_shown)
{
    constexpr u16 headset_type = 303;
    ASSERT_TRUE(rig::simulator().plug("headset"));
    ASSERT_TRUE(rig::wait_until([&] { return kernel->module_mgr()->find_module(headset_type); }));
    orvex_kernel_fm_c *form = kernel->main_form();
    ASSERT_NE(form, nullptr);
    form->resize(1280, 800);
    post_message(MSG_SHOW_DEVICE_PAGE, make_payload(qint16(headset_type)));
    QLabel *details = nullptr;
    ASSERT_TRUE(rig::wait_until([&] {
        auto *page = form->findChild<QWidget *>(QStringLiteral("sample_module_page"));
        details = page ? page->findChild<QLabel *>(QStringLiteral("lb_details")) : nullptr;
        return details && details->isVisible() &&
               details->text().contains(QStringLiteral("CPU temperature: 57 \u00b0C")) &&
               details->text().contains(QStringLiteral("Playback: 48000 Hz, 16 bit")) &&
               details->text().contains(QStringLiteral("Microphone: 32000 Hz, 16 bit"));
    })) << (details ? details->text().toStdString() : std::string());
    rig::save_screenshot(form->grab(), QStringLiteral("sample_headset_page"));

    // Closing the window stops the temperatures while the service still takes commands.
    const QString stop = QStringLiteral("ipc_send_data;Product_type:0;CMD:65290");
    const int stops = kernel_log().count(stop);
    kernel->close_main_window();
    EXPECT_TRUE(rig::wait_until([&] { return kernel_log().count(stop) > stops; }));
}

// The sound server stands still while the headset page asks for its formats: clicks and
// temperatures go out while the read still waits for it, and the formats follow once it answers.
TEST_F(headset_page, clicks_and_temperatures_go_out_while_the_sound_server_stands_still)
{
    constexpr u16 headset_type = 303;
    ASSERT_TRUE(rig::simulator().plug("headset"));
    ASSERT_TRUE(rig::wait_until([&] { return kernel->module_mgr()->find_module(headset_type); }));
    ASSERT_TRUE(rig::wait_until([] { return service_log().contains(QStringLiteral("Start mouse hook process...")); }));
    orvex_kernel_fm_c *form = kernel->main_form();
    ASSERT_NE(form, nullptr);
    form->resize(1280, 800);

    sound.pause();
    auto resume = qScopeGuard([&] { sound.resume(); });
    rig::message_recorder recorder{MSG_DEVICE_INPUT_RECORD};
    post_message(MSG_SHOW_DEVICE_PAGE, make_payload(qint16(headset_type)));
    ASSERT_TRUE(rig::wait_until([] { return service_log().contains(QStringLiteral("IPC_READ_HIGH_BAND_WIDTH")); }));
    const QString given_up = QStringLiteral("failed at EnumAudioEndpoints");
    ASSERT_TRUE(rig::wait_until([&] {
        rig::desktop_tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        return rig::wait_until([&] { return recorder.count(MSG_DEVICE_INPUT_RECORD) >= 2; }, 500);
    }));
    EXPECT_FALSE(service_log().contains(given_up)) << "the clicks came while the read still waited";
    EXPECT_TRUE(plugin_receives(57));
    EXPECT_FALSE(service_log().contains(given_up)) << "the temperature came while the read still waited";

    sound.resume();
    resume.dismiss();
    QLabel *details = nullptr;
    EXPECT_TRUE(rig::wait_until([&] {
        auto *page = form->findChild<QWidget *>(QStringLiteral("sample_module_page"));
        details = page ? page->findChild<QLabel *>(QStringLiteral("lb_details")) : nullptr;
        return details && details->text().contains(QStringLiteral("Playback: 48000 Hz, 16 bit")) &&
               details->text().contains(QStringLiteral("Microphone: 32000 Hz, 16 bit"));
    })) << (details ? details->text().toStdString() : std::string());
    EXPECT_FALSE(service_log().contains(given_up));
}
