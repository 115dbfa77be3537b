#include "pipe_server.h"

#include "platform/local_sockets.h"
#include "platform/socket_peer.h"

#include <QJsonDocument>
#include <QLocalSocket>

PipeServer::PipeServer(QObject *parent) : QObject(parent)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &PipeServer::onNewConnection);
}

PipeServer::~PipeServer()
{
    stop();
}

bool PipeServer::start(const QString &name)
{
    const QString path = QString::fromStdString(platform::local_socket_path(name.toStdString()));
    QLocalServer::removeServer(path);
    if (!path.isEmpty() && m_server.listen(path)) {
        Q_EMIT logMessage(QStringLiteral("server listening: %1").arg(name));
        return true;
    }
    Q_EMIT logMessage(QStringLiteral("listen failed: %1").arg(m_server.errorString()));
    return false;
}

void PipeServer::stop()
{
    drop_client();
    if (m_server.isListening()) {
        const QString path = m_server.fullServerName();
        m_server.close();
        QLocalServer::removeServer(path);
    }
}

bool PipeServer::is_connected() const
{
    return m_client && m_client->state() == QLocalSocket::ConnectedState;
}

bool PipeServer::wait_for_client(QDeadlineTimer deadline)
{
    // Each wait takes one connection, through `onNewConnection`; a refused one leaves it waiting.
    while (!is_connected() && m_server.isListening()) {
        bool timed_out = false;
        m_server.waitForNewConnection(int(deadline.remainingTime()), &timed_out);
        if (timed_out)
            break;
    }
    return is_connected();
}

void PipeServer::drop_client()
{
    if (m_client) {
        m_client->disconnect(this);
        m_client->close();
        m_client->deleteLater();
        m_client = nullptr;
    }
    m_buffer.clear();
}

void PipeServer::onNewConnection()
{
    while (QLocalSocket *next = m_server.nextPendingConnection()) {
        // Only a program of this user may stand in for the helper.
        if (!platform::own_user_socket_peer(int(next->socketDescriptor()))) {
            Q_EMIT logMessage(QStringLiteral("client of another user refused"));
            next->abort();
            next->deleteLater();
            continue;
        }
        if (m_client) {
            Q_EMIT logMessage(QStringLiteral("another client connected, closing old client"));
            drop_client();
        }
        m_client = next;
        m_buffer.clear();
        connect(next, &QLocalSocket::readyRead, this, &PipeServer::onReadyRead);
        connect(next, &QLocalSocket::disconnected, this, &PipeServer::onSocketDisconnected);
        Q_EMIT logMessage(QStringLiteral("client connected"));
        Q_EMIT clientConnected();
    }
}

void PipeServer::onReadyRead()
{
    if (!m_client)
        return;
    QPointer<QLocalSocket> client = m_client;
    m_buffer.append(m_client->readAll());
    qsizetype end;
    while (client == m_client && (end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        if (const QByteArray trimmed = QString::fromUtf8(line).trimmed().toUtf8(); !trimmed.isEmpty())
            process_line(trimmed);
    }
    if (client == m_client && m_buffer.size() > buffer_limit) {
        Q_EMIT logMessage(QStringLiteral("client sent too much without a line end, dropping it"));
        drop_client();
        Q_EMIT clientDisconnected();
    }
}

void PipeServer::process_line(const QByteArray &line)
{
    Q_EMIT logMessage(QStringLiteral("recv: %1").arg(QString::fromUtf8(line)));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError) {
        Q_EMIT logMessage(QStringLiteral("json parse error: %1").arg(error.errorString()));
        return;
    }
    if (!document.isObject()) {
        Q_EMIT logMessage(QStringLiteral("json root is not object"));
        return;
    }
    const QJsonObject object = document.object();
    const QString type = object.value(u"type").toString();
    if (type == u"response")
        Q_EMIT responseReceived(object);
    else if (type == u"event")
        Q_EMIT eventReceived(object.value(u"event").toString(), object);
    else
        Q_EMIT logMessage(QStringLiteral("unknown message type: %1").arg(type));
}

bool PipeServer::send(const QString &line)
{
    if (!is_connected()) {
        Q_EMIT logMessage(QStringLiteral("send failed: no client connected"));
        return false;
    }
    const qint64 written = m_client->write(line.toUtf8() + '\n');
    const bool flushed = m_client->flush();
    Q_EMIT logMessage(QStringLiteral("send: %1").arg(line));
    return written > 0 && flushed;
}

void PipeServer::onSocketDisconnected()
{
    Q_EMIT logMessage(QStringLiteral("client disconnected"));
    drop_client();
    Q_EMIT clientDisconnected();
}
