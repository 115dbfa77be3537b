#include "rig/buses.h"
#include "rig/wait.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QDir>
#include <QUuid>
#include <cstring>
#include <gio/gio.h>

namespace rig {

bus::bus(const char *variable, int matches_per_connection)
{
    const QString socket =
        QDir::tempPath() + QStringLiteral("/bus-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_address = QStringLiteral("unix:path=") + socket;
    m_connection_name = QStringLiteral("rig-") + QString::fromLatin1(variable);
    QString configuration = QStringLiteral("--session");
    if (matches_per_connection > 0) {
        // The session bus's own rules with one limit more; the file is read at the daemon's start.
        m_configuration.setFileTemplate(QDir::tempPath() + QStringLiteral("/bus-XXXXXX.conf"));
        if (!m_configuration.open())
            return;
        m_configuration.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                                             "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                                             "busconfig.dtd\">\n<busconfig><include>/usr/share/dbus-1/session.conf"
                                             "</include><limit name=\"max_match_rules_per_connection\">%1</limit>"
                                             "</busconfig>\n")
                                  .arg(matches_per_connection)
                                  .toUtf8());
        m_configuration.close();
        configuration = QStringLiteral("--config-file=") + m_configuration.fileName();
    }
    if (!m_daemon.start(QStringLiteral("dbus-daemon"),
                        {configuration, QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                         QStringLiteral("--address=") + m_address}))
        return;
    if (!wait_until([&] { return QFile::exists(socket); }))
        return;
    qputenv(variable, m_address.toUtf8());
    m_ready = connection().isConnected();
    // The program's own connection to the session bus (the secret store's) would end the program
    // with SIGTERM when this bus goes, even at the end of a test; it outlives the bus instead.
    if (m_ready && std::strcmp(variable, "DBUS_SESSION_BUS_ADDRESS") == 0)
        if (GDBusConnection *session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
            g_dbus_connection_set_exit_on_close(session, FALSE);
            g_object_unref(session);
        }
}

bus::~bus()
{
    QDBusConnection::disconnectFromBus(m_connection_name);
    resume();
    m_daemon.terminate();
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
            environment))
        return;
    // The password of the login keyring, read to the end of the input.
    m_keyring.send_input("test");
    const QDBusConnection connection = m_bus.connection();
    m_ready = wait_until(
        [&] { return connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value(); });
}

secret_service::~secret_service()
{
    stop_keyring();
}

void secret_service::stop_keyring()
{
    m_keyring.terminate();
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

int silent_secret_service::calls() const
{
    return m_object->calls;
}

namespace {

/// Starts the mock of one of the templates on the system bus; true once its service is there.
bool start_mock(program &mock, const bus &system_bus, const QString &mock_template, const QString &service)
{
    if (!system_bus.ready())
        return false;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), system_bus.address());
    if (!mock.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                     QStringLiteral("--template"), mock_template},
                    environment))
        return false;
    auto connection = system_bus.connection();
    return wait_until([&] { return connection.interface()->isServiceRegistered(service).value(); });
}

const QString network_manager = QStringLiteral("org.freedesktop.NetworkManager");

} // namespace

mock_network_manager::mock_network_manager() : m_bus("DBUS_SYSTEM_BUS_ADDRESS")
{
    m_ready = start_mock(m_mock, m_bus, QStringLiteral("networkmanager"), network_manager);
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
    m_ready = start_mock(m_mock, m_bus, QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1"));
}

mock_logind::~mock_logind()
{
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

bool mock_logind::emit_signals(const QString &path, const QString &interface, const QStringList &names)
{
    // The mock runs the added method's code with the mock object as `self`.
    QString code;
    for (const QString &name : names)
        code += QStringLiteral("self.EmitSignal('%1', '%2', '', [])\n").arg(interface, name);
    const QString method = QStringLiteral("Emit") + names.join(QString());
    const QString mock_interface = QStringLiteral("org.freedesktop.DBus.Mock");
    const QString together = mock_interface + QStringLiteral(".Together");
    QDBusMessage add = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), path, mock_interface,
                                                      QStringLiteral("AddMethod"));
    add << together << method << QString() << QString() << code;
    if (m_bus.connection().call(add).type() != QDBusMessage::ReplyMessage)
        return false;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), path, together, method);
    return m_bus.connection().call(call).type() == QDBusMessage::ReplyMessage;
}

}
