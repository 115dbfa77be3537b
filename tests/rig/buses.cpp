#include "rig/buses.h"
#include "rig/files.h"
#include "rig/wait.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QFile>
#include <cstring>
#include <gio/gio.h>

namespace rig {

namespace {

/// The rules of a session bus, with no folder of services: the bus starts no program of its own
/// (a keyring, a prompt), only the tests do. The limits are a session bus's, which no test meets.
QByteArray bus_configuration(const QString &address, int matches_per_connection)
{
    return QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                          "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig>"
                          "<type>session</type><keep_umask/><listen>%1</listen><auth>EXTERNAL</auth>"
                          "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                          "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                          "<limit name=\"max_incoming_bytes\">1000000000</limit>"
                          "<limit name=\"max_outgoing_bytes\">1000000000</limit>"
                          "<limit name=\"max_message_size\">1000000000</limit>"
                          "<limit name=\"max_completed_connections\">100000</limit>"
                          "<limit name=\"max_connections_per_user\">100000</limit>"
                          "<limit name=\"max_names_per_connection\">50000</limit>"
                          "<limit name=\"max_match_rules_per_connection\">%2</limit>"
                          "<limit name=\"max_replies_per_connection\">50000</limit>"
                          "</busconfig>\n")
        .arg(address)
        .arg(matches_per_connection > 0 ? matches_per_connection : 50000)
        .toUtf8();
}

} // namespace

bus::bus(const char *variable, int matches_per_connection)
{
    if (!m_folder.valid()) {
        m_failure = QStringLiteral("no folder for the bus's socket: ") + m_folder.error();
        return;
    }
    const QString socket = m_folder.file(QStringLiteral("bus"));
    m_address = QStringLiteral("unix:path=") + socket;
    m_connection_name = QStringLiteral("rig-") + QString::fromLatin1(variable);
    const QString configuration = m_folder.file(QStringLiteral("bus.conf"));
    if (!write_file(configuration, bus_configuration(m_address, matches_per_connection))) {
        m_failure = QStringLiteral("can't write ") + configuration;
        return;
    }
    // The daemon tells its address once it listens; its socket file is there a moment before.
    if (!m_daemon.start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--config-file=") + configuration, QStringLiteral("--nofork"),
                         QStringLiteral("--nopidfile"), QStringLiteral("--print-address")})) {
        m_failure = QStringLiteral("dbus-daemon did not start");
        return;
    }
    if (!wait_until([&] { return m_daemon.output().contains(m_address) || !m_daemon.running(); }) ||
        !m_daemon.running()) {
        m_failure = QStringLiteral("dbus-daemon does not listen at %1: %2").arg(socket, m_daemon.output());
        return;
    }
    qputenv(variable, m_address.toUtf8());
    const QDBusConnection test_connection = connection();
    if (!test_connection.isConnected()) {
        m_failure = QStringLiteral("no connection to the bus at %1: %2")
                        .arg(socket, test_connection.lastError().message() + u' ' + m_daemon.output());
        return;
    }
    m_ready = true;
    // The program's own connection to the session bus (the secret store's) would end the program
    // with SIGTERM when this bus goes, even at the end of a test; it outlives the bus instead.
    // The process keeps that connection only while someone holds it: let go, it would be made
    // anew, ending the program again, at the next use.
    if (std::strcmp(variable, "DBUS_SESSION_BUS_ADDRESS") == 0) {
        m_session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (m_session)
            g_dbus_connection_set_exit_on_close(m_session, FALSE);
    }
}

::testing::AssertionResult bus::ready() const
{
    if (m_ready)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the test's bus is not there: " << m_failure.toStdString();
}

bus::~bus()
{
    QDBusConnection::disconnectFromBus(m_connection_name);
    resume();
    m_daemon.terminate();
    if (m_session)
        g_object_unref(m_session);
}

void bus::pause()
{
    m_daemon.pause();
}

void bus::resume()
{
    m_daemon.resume();
}

QDBusConnection bus::connection() const
{
    return QDBusConnection::connectToBus(m_address, m_connection_name);
}

secret_service::secret_service() : m_bus("DBUS_SESSION_BUS_ADDRESS")
{
    if (!m_bus.ready())
        return;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    if (!m_keyring.start(
            QStringLiteral("gnome-keyring-daemon"),
            {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")},
            environment)) {
        m_failure = QStringLiteral("gnome-keyring-daemon did not start");
        return;
    }
    // The password of the login keyring, read to the end of the input.
    m_keyring.send_input("test");
    const QDBusConnection connection = m_bus.connection();
    if (!wait_until([&] {
            return !m_keyring.running() ||
                   connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
        }) ||
        !m_keyring.running())
        m_failure = QStringLiteral("gnome-keyring-daemon took no Secret Service: ") + m_keyring.output();
}

::testing::AssertionResult secret_service::ready() const
{
    if (!m_bus.ready())
        return m_bus.ready();
    return m_failure.isEmpty() ? ::testing::AssertionSuccess()
                               : ::testing::AssertionFailure() << m_failure.toStdString();
}

secret_service::~secret_service()
{
    stop_keyring();
}

void secret_service::stop_keyring()
{
    m_keyring.terminate();
}

void secret_service::pause_keyring()
{
    m_keyring.pause();
}

void secret_service::resume_keyring()
{
    m_keyring.resume();
}

class silent_secret_service::swallower : public QDBusVirtualObject {
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

silent_secret_service::silent_secret_service()
    : m_bus("DBUS_SESSION_BUS_ADDRESS"), m_object(std::make_unique<swallower>())
{
    if (!m_bus.ready())
        return;
    QDBusConnection connection = m_bus.connection();
    m_ready = connection.registerVirtualObject(QStringLiteral("/"), m_object.get(), QDBusConnection::SubPath) &&
              connection.registerService(QStringLiteral("org.freedesktop.secrets"));
}

silent_secret_service::~silent_secret_service()
{
    QDBusConnection connection = m_bus.connection();
    connection.unregisterService(QStringLiteral("org.freedesktop.secrets"));
    connection.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
}

::testing::AssertionResult silent_secret_service::ready() const
{
    if (!m_bus.ready())
        return m_bus.ready();
    return m_ready ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "the test could not take the Secret Service's name";
}

int silent_secret_service::calls() const
{
    return m_object->calls;
}

namespace {

/// Starts the mock of one of the templates on the system bus; empty once its service is there, else
/// the reason.
QString start_mock(program &mock, const bus &system_bus, const QString &mock_template, const QString &service)
{
    if (!system_bus.ready())
        return QStringLiteral("no bus");
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), system_bus.address());
    if (!mock.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                     QStringLiteral("--template"), mock_template},
                    environment))
        return QStringLiteral("python3 did not start");
    auto connection = system_bus.connection();
    if (!wait_until([&] { return !mock.running() || connection.interface()->isServiceRegistered(service).value(); }) ||
        !mock.running())
        return QStringLiteral("the %1 mock took no %2: %3").arg(mock_template, service, mock.output());
    return {};
}

/// Success, or the bus's reason, or the mock's.
::testing::AssertionResult mock_outcome(const bus &system_bus, const QString &failure)
{
    if (!system_bus.ready())
        return system_bus.ready();
    return failure.isEmpty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << failure.toStdString();
}

const QString network_manager = QStringLiteral("org.freedesktop.NetworkManager");

} // namespace

mock_network_manager::mock_network_manager() : m_bus("DBUS_SYSTEM_BUS_ADDRESS")
{
    m_failure = start_mock(m_mock, m_bus, QStringLiteral("networkmanager"), network_manager);
}

::testing::AssertionResult mock_network_manager::ready() const
{
    return mock_outcome(m_bus, m_failure);
}

mock_network_manager::~mock_network_manager()
{
    m_mock.terminate();
}

bool mock_network_manager::set_online(bool online)
{
    // The manager's states: 70 connected to the internet, 20 disconnected.
    QDBusMessage call = QDBusMessage::createMethodCall(
        network_manager, QStringLiteral("/org/freedesktop/NetworkManager"), QStringLiteral("org.freedesktop.DBus.Mock"),
        QStringLiteral("SetGlobalConnectionState"));
    call << uint(online ? 70 : 20);
    return m_bus.connection().call(call).type() == QDBusMessage::ReplyMessage;
}

mock_logind::mock_logind(int matches_per_connection) : m_bus("DBUS_SYSTEM_BUS_ADDRESS", matches_per_connection)
{
    m_failure = start_mock(m_mock, m_bus, QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1"));
}

::testing::AssertionResult mock_logind::ready() const
{
    return mock_outcome(m_bus, m_failure);
}

mock_logind::~mock_logind()
{
    answer_again();
    resume();
    m_mock.terminate();
}

void mock_logind::pause()
{
    m_mock.pause();
}

void mock_logind::resume()
{
    m_mock.resume();
}

void mock_logind::pause_bus()
{
    m_bus.pause();
}

void mock_logind::resume_bus()
{
    m_bus.resume();
}

QString mock_logind::add_session(const QString &id, uint uid, bool active)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddSession"));
    call << id << QStringLiteral("seat0") << uid << QStringLiteral("tester") << active;
    QDBusReply<QString> reply = m_bus.connection().call(call);
    return reply.isValid() ? reply.value() : QString();
}

bool mock_logind::emit_signal(const QString &path, const QString &interface, const QString &name,
                              const QString &signature, const QVariantList &arguments)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), path,
                                       QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
    call << interface << name << signature << QVariant::fromValue(arguments);
    const QDBusMessage reply = m_bus.connection().call(call);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QDBusMessage mock_logind::added_method(const QString &path, const QString &method, const QString &in_signature,
                                       const QString &code)
{
    // The mock runs the added method's code on its only thread, with the mock object as `self`
    // and the arguments as `args`.
    const QString mock_interface = QStringLiteral("org.freedesktop.DBus.Mock");
    const QString added = mock_interface + QStringLiteral(".Added");
    const QString service = QStringLiteral("org.freedesktop.login1");
    QDBusMessage add = QDBusMessage::createMethodCall(service, path, mock_interface, QStringLiteral("AddMethod"));
    add << added << method << in_signature << QString() << code;
    if (m_bus.connection().call(add).type() != QDBusMessage::ReplyMessage)
        return {};
    return QDBusMessage::createMethodCall(service, path, added, method);
}

bool mock_logind::emit_signals(const QString &path, const QString &interface, const QStringList &names)
{
    QString code;
    for (const QString &name : names)
        code += QStringLiteral("self.EmitSignal('%1', '%2', '', [])\n").arg(interface, name);
    const QDBusMessage call = added_method(path, QStringLiteral("Emit") + names.join(QString()), {}, code);
    return call.type() == QDBusMessage::MethodCallMessage &&
           m_bus.connection().call(call).type() == QDBusMessage::ReplyMessage;
}

bool mock_logind::stand_still()
{
    // The call goes on until its file is removed; the file beside it says that it has begun.
    const QString hold = m_hold.filePath(QStringLiteral("hold"));
    if (!write_file(hold, {}))
        return false;
    QDBusMessage call =
        added_method(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("StandStill"), QStringLiteral("s"),
                     QStringLiteral("import os, time\n"
                                    "open(args[0] + '.held', 'w').close()\n"
                                    "while os.path.exists(args[0]):\n"
                                    "    time.sleep(0.02)\n"));
    if (call.type() != QDBusMessage::MethodCallMessage)
        return false;
    call << hold;
    m_bus.connection().call(call, QDBus::NoBlock);
    return wait_until([&] { return QFile::exists(hold + QStringLiteral(".held")); });
}

void mock_logind::answer_again()
{
    QFile::remove(m_hold.filePath(QStringLiteral("hold")));
}

}
