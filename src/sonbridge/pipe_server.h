#pragma once
#include <QDeadlineTimer>
#include <QJsonObject>
#include <QLocalServer>
#include <QObject>
#include <QPointer>

class QLocalSocket;

/// The plug-in's end of the media pipe: a local socket on which the helper connects as the one
/// client. It frames lines of JSON and hands each on as a response or an event.
class PipeServer : public QObject {
    Q_OBJECT
public:
    /// A client that sends more than this without a line end is dropped.
    static constexpr qsizetype buffer_limit = 16 * 1024 * 1024;

    explicit PipeServer(QObject *parent = nullptr);
    ~PipeServer() override;

    /// Listens under the name in the user's runtime folder, replacing a stale socket there.
    bool start(const QString &name);
    void stop();
    bool is_connected() const;
    /// Takes the connections that have come without the event loop taking them, and waits for one
    /// until `deadline` while none is connected; true once a client is connected.
    bool wait_for_client(QDeadlineTimer deadline);
    /// Writes the line and a line end; false without a connected client.
    bool send(const QString &line);

Q_SIGNALS:
    void logMessage(QString msg);
    void clientConnected();
    void clientDisconnected();
    void responseReceived(QJsonObject obj);
    void eventReceived(QString eventName, QJsonObject obj);

private Q_SLOTS:
    void onNewConnection();
    void onReadyRead();
    void onSocketDisconnected();

private:
    void drop_client();
    void process_line(const QByteArray &line);

    QLocalServer m_server;
    QPointer<QLocalSocket> m_client;
    QByteArray m_buffer;
};
