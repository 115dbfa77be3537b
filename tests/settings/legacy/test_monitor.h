#pragma once
// A stand-in for the previous suite's monitor, inside the test process: it serves the local server
// that the monitor's settings file names and speaks the link's frames and shared-memory payloads.
// Tests script its answers, keep it silent, start it late, restart it and feed the link raw bytes.
#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QSharedMemory>
#include <functional>
#include <memory>
#include <vector>

class test_monitor_c : public QObject {
public:
    struct request {
        quint32 command = 0;
        QString key;
        /// The segment's bytes; empty when it could not be read.
        QByteArray payload;
    };

    /// Writes the settings file that names the server; the server itself starts with `start`.
    explicit test_monitor_c(QString server_name = {});
    ~test_monitor_c() override;

    bool start();
    /// Closes the server and every connection.
    void stop();
    bool connected() const { return m_client && m_client->state() == QLocalSocket::ConnectedState; }

    /// Called for every request that arrives; nothing answers when it is empty (a silent monitor).
    std::function<void(const request &)> on_request;
    /// Answers each migration request (7 or 8) with the product ids that it named.
    void answer_migrations();

    /// Puts the payload into a segment of the monitor's own and sends its frame.
    void reply(quint32 command, const QByteArray &payload);
    /// The frame that names a key, as a data-stream byte array (266 bytes).
    static QByteArray frame(quint32 command, const QByteArray &key);
    /// A segment of the monitor's own holding the payload; its key.
    QString make_segment(const QByteArray &payload);
    /// Writes bytes to the link as they stand.
    void send_raw(const QByteArray &bytes);

    QList<request> requests;
    /// Connections accepted so far.
    int connections = 0;
    QString server_name() const { return m_name; }

    /// The payload of a migration request or answer: a list of 16-bit values, as a data stream.
    static QByteArray u16_list(const QList<quint16> &values);

private:
    void read_frames();

    QString m_name;
    QLocalServer m_server;
    QPointer<QLocalSocket> m_client;
    QByteArray m_buffer;
    std::vector<std::unique_ptr<QSharedMemory>> m_segments;
    int m_next_key = 0;
};
