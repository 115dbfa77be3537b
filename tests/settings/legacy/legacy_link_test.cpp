// The link to the previous suite's monitor inside the real kernel, against the test monitor.
#include "kernel/kernel_fixture.h"
#include "rig/files.h"
#include "rig/message_recorder.h"
#include "rig/wait.h"
#include "settings/legacy/orvex_1_ipc_socket.h"
#include "settings/legacy/test_monitor.h"
#include "shared/byte_reader.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"

#include <QDataStream>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QSharedMemory>
#include <QtEndian>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr u16 mouse = 301, keyboard = 302;
constexpr u16 mouse_pid = 0x1001, keyboard_pid = 0x1002;
// The first connection comes on the link's first tick, one second after it starts.
constexpr int about_a_second = 3000;

struct reply {
    bool ok = false;
    qint16 error = -1;
    QList<qint16> types;
};

reply decode_reply(const QByteArray &payload)
{
    QDataStream in(payload);
    reply out;
    qint32 count = 0;
    in >> out.ok >> out.error >> count;
    for (qint32 i = 0; i < count; ++i) {
        qint16 type = 0;
        in >> type;
        out.types.append(type);
    }
    return out;
}

QList<quint16> migration_list()
{
    QList<quint16> list;
    read_settings_u16_list(setting_dir() + QStringLiteral("ORVEX.ini"), QStringLiteral("Migration"), list);
    return list;
}

/// A child process that binds `path`, becomes the user `nobody` and listens there; for each
/// connection it writes to `report` how many bytes came before the other end closed it.
pid_t listen_as_another_user(const std::string &path, int report)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The listener's user is the one it has when it starts to listen.
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(listener, 4) != 0)
        ::_exit(1);
    for (;;) {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        qint64 total = 0;
        char bytes[512];
        for (ssize_t got; (got = ::read(connection, bytes, sizeof bytes)) > 0;)
            total += got;
        ::close(connection);
        if (::write(report, &total, sizeof total) != sizeof total)
            ::_exit(1);
    }
}

/// A local socket of the system's that another user listens on and anyone may reach; empty when
/// there is none.
QString socket_of_another_user()
{
    QDirIterator found(QStringLiteral("/run"), QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QFileInfo entry = found.nextFileInfo();
        if (entry.isSymLink() || entry.ownerId() == ::getuid())
            continue;
        QLocalSocket probe;
        probe.connectToServer(entry.filePath());
        if (probe.waitForConnected(200)) {
            probe.abort();
            return entry.filePath();
        }
    }
    return {};
}

QByteArray request(qint16 direction, const QList<quint16> &types)
{
    return make_payload(direction, types);
}

class legacy_link : public kernel_fixture {
protected:
    legacy_link() : kernel_fixture(true) {}

    void SetUp() override
    {
        QFile::remove(setting_dir() + QStringLiteral("ORVEX.ini"));
        kernel_fixture::SetUp();
        recorder.emplace(
            std::initializer_list<u32>{MSG_MIGRATION_REPLY, MSG_MIGRATION_DONE, MSG_LEGACY_MONITOR_CONNECTION});
        link = kernel->findChild<orvex_1_ipc_socket_c *>(QStringLiteral("orvex_1_ipc_socket_c"));
        ASSERT_NE(link, nullptr);
    }

    void start_monitor()
    {
        ASSERT_TRUE(monitor.start());
        ASSERT_TRUE(rig::wait_until([this] { return link->is_connected() && monitor.connected(); }, about_a_second));
    }

    QList<reply> replies()
    {
        QList<reply> out;
        for (const auto &message : recorder->received)
            if (message.first == MSG_MIGRATION_REPLY)
                out.append(decode_reply(message.second));
        return out;
    }

    /// Waits for the next echo of a layer shift of the given command.
    bool echoed(quint32 command, int count)
    {
        return rig::wait_until([&] {
            return std::count_if(monitor.requests.begin(), monitor.requests.end(),
                                 [&](const auto &r) { return r.command == command; }) >= count;
        });
    }

    test_monitor_c monitor;
    void TearDown() override
    {
        recorder.reset();
        kernel_fixture::TearDown();
    }

    /// Subscribed once the kernel's message centre exists.
    std::optional<rig::message_recorder> recorder;
    rig::message_recorder &messages() { return *recorder; }
    orvex_1_ipc_socket_c *link = nullptr;
};

} // namespace

TEST_F(legacy_link, connects_to_a_monitor_that_starts_late_or_restarts)
{
    // The link runs before the monitor does.
    EXPECT_FALSE(link->is_connected());
    start_monitor();
    ASSERT_TRUE(rig::wait_until([this] { return messages().count(MSG_LEGACY_MONITOR_CONNECTION) == 1; }));
    EXPECT_EQ(messages().received.last().second, make_payload(qint8(1)));

    monitor.stop();
    ASSERT_TRUE(rig::wait_until([this] { return !link->is_connected(); }));
    ASSERT_TRUE(rig::wait_until([this] { return messages().count(MSG_LEGACY_MONITOR_CONNECTION) == 2; }));
    EXPECT_EQ(messages().received.last().second, make_payload(qint8(0)));
    start_monitor();
    EXPECT_EQ(monitor.connections, 2);
}

TEST_F(legacy_link, a_listener_in_the_shared_temporary_folder_gets_nothing)
{
    // Anyone may listen there under the monitor's name.
    QLocalServer stranger;
    int reached = 0;
    QObject::connect(&stranger, &QLocalServer::newConnection, [&] { ++reached; });
    QLocalServer::removeServer(monitor.server_name());
    ASSERT_TRUE(stranger.listen(monitor.server_name()));
    start_monitor();
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(monitor.connections, 1);
}

TEST_F(legacy_link, a_listener_of_another_user_gets_nothing)
{
    if (program_log().folder().isEmpty())
        program_log().open(data_dir(), QStringLiteral("OrvexII"));
    const qsizetype logged = rig::log_text(program_log().folder()).size();
    // Under the monitor's name in the user's own folder: a child that the administrator makes
    // another user, or for an ordinary user a socket of the system's, reached through a link.
    const QString path = local_socket_path(monitor.server_name());
    QFile::remove(path);
    int report[2] = {-1, -1};
    pid_t child = -1;
    if (::geteuid() == 0) {
        ASSERT_EQ(::pipe2(report, O_CLOEXEC | O_NONBLOCK), 0);
        child = listen_as_another_user(QFile::encodeName(path).toStdString(), report[1]);
        ASSERT_GT(child, 0);
    } else {
        const QString system_socket = socket_of_another_user();
        if (system_socket.isEmpty())
            GTEST_SKIP() << "no listener of another user: run as the administrator to test the refusal";
        ASSERT_TRUE(QFile::link(system_socket, path));
    }
    const QString refused = QStringLiteral("the listener belongs to another user, refused");
    const bool was_refused = rig::wait_until(
        [&] { return rig::log_text(program_log().folder()).mid(logged).contains(refused); }, about_a_second);
    EXPECT_FALSE(link->is_connected());
    if (child > 0) {
        // The connection was closed with nothing said.
        qint64 received = -1;
        EXPECT_TRUE(rig::wait_until([&] { return ::read(report[0], &received, sizeof received) == sizeof received; }));
        EXPECT_EQ(received, 0);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(report[0]);
        ::close(report[1]);
    }
    QFile::remove(path);
    EXPECT_TRUE(was_refused);
}

TEST_F(legacy_link, a_refused_key_is_logged_with_its_control_bytes_escaped)
{
    start_monitor();
    const QString key = QStringLiteral("ORVEX_MONITOR_%1\n\x1b[2J").arg(QCoreApplication::applicationPid());
    QSharedMemory segment(key);
    ASSERT_TRUE(segment.create(orvex_1_ipc_socket_c::reply_limit + 1));
    monitor.send_raw(test_monitor_c::frame(9, key.toUtf8()));
    const QString escaped = QStringLiteral("ORVEX_MONITOR_%1\\x0a\\x1b[2J").arg(QCoreApplication::applicationPid());
    if (program_log().folder().isEmpty())
        program_log().open(data_dir(), QStringLiteral("OrvexII"));
    ASSERT_TRUE(rig::wait_until([&] { return rig::log_text(program_log().folder()).contains(escaped); }));
    EXPECT_FALSE(rig::log_text(program_log().folder()).contains(QChar(0x1b)));
}

TEST_F(legacy_link, migrates_devices_and_hands_them_back)
{
    start_monitor();
    monitor.answer_migrations();

    post_message(MSG_MIGRATION_REQUEST, request(0, {mouse, mouse, keyboard}));
    ASSERT_TRUE(rig::wait_until([this] { return messages().count(MSG_MIGRATION_DONE) == 1; }));
    ASSERT_EQ(monitor.requests.size(), 1);
    EXPECT_EQ(monitor.requests[0].command, 7u);
    EXPECT_EQ(monitor.requests[0].payload, test_monitor_c::u16_list({mouse_pid, keyboard_pid}));
    ASSERT_EQ(replies().size(), 1);
    EXPECT_TRUE(replies()[0].ok);
    EXPECT_EQ(replies()[0].error, 0);
    EXPECT_EQ(replies()[0].types, (QList<qint16>{mouse, keyboard}));
    EXPECT_EQ(messages().ids().last(), MSG_MIGRATION_DONE);
    EXPECT_EQ(migration_list(), (QList<quint16>{mouse, keyboard}));

    post_message(MSG_MIGRATION_REQUEST, request(1, {mouse}));
    ASSERT_TRUE(rig::wait_until([this] { return messages().count(MSG_MIGRATION_DONE) == 2; }));
    EXPECT_EQ(monitor.requests[1].command, 8u);
    EXPECT_EQ(monitor.requests[1].payload, test_monitor_c::u16_list({mouse_pid}));
    EXPECT_EQ(replies().last().types, (QList<qint16>{mouse}));
    EXPECT_EQ(migration_list(), (QList<quint16>{keyboard}));

    // Any direction but 1 moves devices to this suite.
    post_message(MSG_MIGRATION_REQUEST, request(5, {mouse}));
    ASSERT_TRUE(rig::wait_until([this] { return messages().count(MSG_MIGRATION_DONE) == 3; }));
    EXPECT_EQ(monitor.requests[2].command, 7u);
    EXPECT_EQ(migration_list(), (QList<quint16>{keyboard, mouse}));
}

TEST_F(legacy_link, fails_a_request_without_devices_or_without_a_monitor)
{
    write_type_list_file(setting_dir() + QStringLiteral("ORVEX.ini"), QStringLiteral("Migration"), {keyboard}, true);
    post_message(MSG_MIGRATION_REQUEST, request(0, {}));
    ASSERT_TRUE(rig::wait_until([this] { return replies().size() == 1; }));
    post_message(MSG_MIGRATION_REQUEST, request(1, {keyboard}));
    ASSERT_TRUE(rig::wait_until([this] { return replies().size() == 2; }));
    EXPECT_FALSE(replies()[0].ok);
    EXPECT_EQ(replies()[0].error, 1);
    EXPECT_FALSE(replies()[1].ok);
    EXPECT_EQ(replies()[1].error, 2);
    EXPECT_TRUE(replies()[1].types.isEmpty());
    EXPECT_EQ(migration_list(), (QList<quint16>{keyboard}));
    EXPECT_EQ(messages().count(MSG_MIGRATION_DONE), 0);
}

TEST_F(legacy_link, a_silent_monitor_loses_no_type_and_a_late_answer_still_counts)
{
    write_type_list_file(setting_dir() + QStringLiteral("ORVEX.ini"), QStringLiteral("Migration"), {keyboard}, true);
    start_monitor();
    link->set_reply_timeout_ms(300);

    // The hand-back drops the type while it waits; no answer gives it back.
    post_message(MSG_MIGRATION_REQUEST, request(1, {keyboard}));
    ASSERT_TRUE(rig::wait_until([this] { return monitor.requests.size() == 1; }));
    EXPECT_TRUE(migration_list().isEmpty());
    ASSERT_TRUE(rig::wait_until([this] { return replies().size() == 1; }));
    EXPECT_EQ(replies()[0].error, 3);
    EXPECT_EQ(migration_list(), (QList<quint16>{keyboard}));

    // A migration's types stay on the list when no answer comes.
    post_message(MSG_MIGRATION_REQUEST, request(0, {mouse}));
    ASSERT_TRUE(rig::wait_until([this] { return replies().size() == 2; }));
    EXPECT_EQ(replies()[1].error, 3);
    EXPECT_EQ(migration_list(), (QList<quint16>{keyboard, mouse}));

    QByteArray late;
    QDataStream(&late, QIODevice::WriteOnly) << qint16(8) << QList<quint16>{keyboard_pid};
    monitor.reply(7, late);
    ASSERT_TRUE(rig::wait_until([this] { return messages().count(MSG_MIGRATION_DONE) == 1; }));
    EXPECT_TRUE(replies().last().ok);
    EXPECT_EQ(migration_list(), (QList<quint16>{mouse}));
}

TEST_F(legacy_link, an_answer_that_is_cut_off_or_names_no_known_device_is_a_failure)
{
    start_monitor();
    QByteArray unknown;
    QDataStream(&unknown, QIODevice::WriteOnly) << qint16(7) << QList<quint16>{0x7777};
    for (const QByteArray &payload : {unknown, QByteArray::fromHex("0007000000030100")}) {
        messages().received.clear();
        monitor.reply(7, payload);
        ASSERT_TRUE(rig::wait_until([this] { return replies().size() == 1; }));
        EXPECT_FALSE(replies()[0].ok);
        EXPECT_EQ(replies()[0].error, 1);
        EXPECT_EQ(messages().count(MSG_MIGRATION_DONE), 0);
    }
    EXPECT_TRUE(migration_list().isEmpty());

    // A hand-back that gets such an answer failed: its type stays on the list.
    write_type_list_file(setting_dir() + QStringLiteral("ORVEX.ini"), QStringLiteral("Migration"), {keyboard}, true);
    messages().received.clear();
    post_message(MSG_MIGRATION_REQUEST, request(1, {keyboard}));
    ASSERT_TRUE(rig::wait_until([this] { return monitor.requests.size() == 1; }));
    EXPECT_TRUE(migration_list().isEmpty());
    monitor.reply(7, QByteArray::fromHex("0008000000"));
    ASSERT_TRUE(rig::wait_until([this] { return replies().size() == 1; }));
    EXPECT_EQ(replies()[0].error, 1);
    EXPECT_EQ(migration_list(), QList<quint16>{keyboard});
}

TEST_F(legacy_link, passes_layer_shifts_on_and_echoes_the_monitors_own)
{
    start_monitor();
    const struct {
        quint8 code, value;
        quint32 command;
        QByteArray payload;
    } cases[] = {
        {246, 9, 1, QByteArray::fromHex("0001")},
        {245, 2, 1, QByteArray::fromHex("0001")},
        {140, 3, 2, QByteArray::fromHex("03")},
        {141, 4, 4, QByteArray::fromHex("04")},
        {0, 5, 0, {}},
    };
    for (const auto &c : cases)
        post_message(MSG_DRAVEL_SHIFT, make_payload(qint16(1), qint16(2), qint8(c.code), qint8(c.value)));
    ASSERT_TRUE(rig::wait_until([this] { return monitor.requests.size() == 5; }));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(monitor.requests[i].command, cases[i].command) << i;
        EXPECT_EQ(monitor.requests[i].payload, cases[i].payload) << i;
    }

    // The monitor's shift comes back to it through the coordinator.
    monitor.reply(2, QByteArray::fromHex("07"));
    ASSERT_TRUE(echoed(2, 2));
    EXPECT_EQ(monitor.requests.last().payload, QByteArray::fromHex("07"));
}

TEST_F(legacy_link, keeps_the_monitors_shift_devices)
{
    start_monitor();
    dravel_coordinator_i *coordinator = service<module_mgr_i>()->dravel_coordinator();
    ASSERT_NE(coordinator, nullptr);
    const int before = int(coordinator->collect_devices().size());

    auto record = [](u16 vid, u16 pid, const char16_t *name) {
        QByteArray bytes(64, '\0');
        qToLittleEndian(vid, bytes.data());
        qToLittleEndian(pid, bytes.data() + 2);
        for (int i = 0; name[i]; ++i)
            qToLittleEndian(quint16(name[i]), bytes.data() + 4 + 2 * i);
        qToLittleEndian(quint32(0xA1B2C3D4), bytes.data() + 44);
        return bytes;
    };
    QByteArray devices;
    QDataStream(&devices, QIODevice::WriteOnly)
        << qint32(2) << record(0x5678, 0x1234, u"Old Mouse") << record(0x5678, 0x4321, u"Old Pad").left(10);
    monitor.reply(5, devices);
    ASSERT_TRUE(rig::wait_until([&] { return coordinator->collect_devices().size() == before + 2; }));
    const dravel_device_record first = coordinator->collect_devices()[0];
    EXPECT_EQ(first.vendor_id, 0x5678);
    EXPECT_EQ(first.product_id, 0x1234);
    EXPECT_EQ(QString::fromUtf16(first.name, 9), QStringLiteral("Old Mouse"));
    EXPECT_EQ(first.keys[0], 0xA1B2C3D4u);

    // No devices change nothing; a removal names the product id first.
    monitor.reply(5, make_payload(qint32(0)));
    monitor.reply(6, make_payload(qint16(0x1234), qint16(0x5678)));
    ASSERT_TRUE(rig::wait_until([&] { return coordinator->collect_devices().size() == before + 1; }));
    EXPECT_EQ(coordinator->collect_devices()[0].product_id, 0x4321);
}

TEST_F(legacy_link, joined_split_huge_and_truncated_frames_do_no_harm)
{
    start_monitor();
    const QByteArray a = test_monitor_c::frame(2, monitor.make_segment(QByteArray::fromHex("01")).toUtf8());
    const QByteArray b = test_monitor_c::frame(2, monitor.make_segment(QByteArray::fromHex("02")).toUtf8());
    // Joined: both are handled.
    monitor.send_raw(a + b);
    ASSERT_TRUE(echoed(2, 2));
    // Split: handled once its last byte arrives.
    monitor.send_raw(a.left(100));
    monitor.send_raw(a.mid(100));
    ASSERT_TRUE(echoed(2, 3));
    // Truncated, or naming no segment, another user's or an oversized one: dropped.
    monitor.send_raw(QByteArray::fromHex("00000006"
                                         "000002000000"));
    monitor.reply(2, QByteArray(70000, '\5'));
    monitor.send_raw(test_monitor_c::frame(2, "NO_SUCH_SEGMENT"));
    monitor.send_raw(b);
    ASSERT_TRUE(echoed(2, 4));
    EXPECT_EQ(monitor.requests.last().payload, QByteArray::fromHex("02"));
    EXPECT_TRUE(link->is_connected());

    // Huge: the link drops the connection and comes back.
    monitor.send_raw(QByteArray::fromHex("00100000") + QByteArray(5000, 'x'));
    ASSERT_TRUE(rig::wait_until([this] { return monitor.connections == 2 && link->is_connected(); }, about_a_second));
    monitor.send_raw(a);
    ASSERT_TRUE(echoed(2, 5));
}

TEST_F(legacy_link, a_segment_given_to_another_user_is_not_read)
{
    start_monitor();
    if (program_log().folder().isEmpty())
        program_log().open(data_dir(), QStringLiteral("OrvexII"));
    const QString key = monitor.make_segment(QByteArray::fromHex("01"));
    ASSERT_FALSE(key.isEmpty());
    // Its creator hands it to another user (nobody, or another for nobody), as another user's
    // process may have made it; the creator may still attach it, and so could the link, were the
    // owner not checked.
    const int id = ::shmget(::ftok(QFile::encodeName(QSharedMemory(key).nativeKey()).constData(), 'Q'), 0, 0);
    ASSERT_NE(id, -1);
    shmid_ds details{};
    ASSERT_EQ(::shmctl(id, IPC_STAT, &details), 0);
    details.shm_perm.uid = ::getuid() == 65534 ? 65533 : 65534;
    ASSERT_EQ(::shmctl(id, IPC_SET, &details), 0);
    monitor.send_raw(test_monitor_c::frame(2, key.toUtf8()));
    monitor.send_raw(test_monitor_c::frame(2, monitor.make_segment(QByteArray::fromHex("02")).toUtf8()));
    // Frames are handled in turn: once the second is echoed, the first had its chance.
    ASSERT_TRUE(echoed(2, 1));
    EXPECT_EQ(
        std::count_if(monitor.requests.begin(), monitor.requests.end(), [](const auto &r) { return r.command == 2; }),
        1);
    EXPECT_EQ(monitor.requests.last().payload, QByteArray::fromHex("02"));
    EXPECT_TRUE(
        rig::log_text(program_log().folder()).contains(QStringLiteral("Read data from Orvex1 refused, key : ") + key));
}

TEST_F(legacy_link, sends_frames_apart_without_holding_the_thread)
{
    start_monitor();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 10; ++i)
        post_message(MSG_DRAVEL_SHIFT, make_payload(qint16(0), qint16(0), qint8(140), qint8(i)));
    ASSERT_TRUE(rig::wait_until([this] { return !monitor.requests.isEmpty(); }));
    EXPECT_LT(monitor.requests.size(), 10);
    ASSERT_TRUE(rig::wait_until([this] { return monitor.requests.size() == 10; }));
    EXPECT_GE(clock.elapsed(), 9 * orvex_1_ipc_socket_c::send_interval_ms);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(monitor.requests[i].payload, QByteArray(1, char(i)));
}

TEST_F(legacy_link, a_request_whose_payload_finds_no_segment_sends_nothing)
{
    start_monitor();
    // Every layer shift holds a segment for a minute; they use up what the link may hold.
    for (qsizetype i = 0; i < share_memory_key_pool_c::max_segments; ++i)
        post_message(MSG_DRAVEL_SHIFT, make_payload(qint16(0), qint16(0), qint8(140), qint8(1)));
    ASSERT_TRUE(rig::wait_until([this] { return !monitor.requests.isEmpty(); }));
    post_message(MSG_MIGRATION_REQUEST, request(0, {mouse}));
    ASSERT_TRUE(rig::wait_until([this] { return replies().size() == 1; }));
    EXPECT_EQ(replies()[0].error, 2);
    EXPECT_TRUE(migration_list().isEmpty());
}
