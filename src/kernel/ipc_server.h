#pragma once
#include "kernel/ipc_frame.h"

#include <QBasicTimer>
#include <QDeadlineTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>

class QFileSystemWatcher;
class QLocalServer;
class QLocalSocket;
class orvex_kernel_i;

/// The main program's local server: a second instance, the updater and the device service connect
/// to it. Its name changes with every start and is published in ORVEX.ini.
///
/// Its clients are one device service, one updater and second starts that say their command and
/// go: it holds a few connections at a time, drops a client that has said nothing for a while,
/// and listens again, under a new name, whenever its socket is gone.
class ipc_server_c : public QObject {
public:
    explicit ipc_server_c(orvex_kernel_i *owner);
    ~ipc_server_c() override;

    /// Writes a frame to the socket of a product: 65535 selects the device service, any other
    /// product the entry kept under 1.
    void send_data(quint16 product, const QByteArray &frame);
    bool has_socket(quint16 product) const;
    /// Serves the connections and frames that come until a device service has said its hello, or
    /// until `deadline`, as the event loop would have served them; at once those that came while
    /// the loop was held up. True once the service is known.
    bool wait_for_service(QDeadlineTimer deadline);
    /// The name the server listens under; empty when it could not listen.
    QString server_name() const { return m_name; }

    /// Connections held at once; a newcomer beyond them replaces the longest silent client.
    static constexpr int connection_limit = 16;
    /// How long a client may stay connected without a whole frame.
    static constexpr int silence_ms = 10000;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct client {
        QByteArray buffer;
        /// What is still to come of a frame that was too long, passed over as it comes.
        qsizetype skipping = 0;
        /// Counts connections, so that the oldest silent client is found.
        quint64 order = 0;
        bool spoke = false;
    };

    bool start_server();
    /// Serves at once the connections and frames that have come but that no event loop served.
    void serve_arrived();
    /// Listens again when the server stopped (it closes itself when it can't accept).
    void check_listening();
    void new_connect();
    /// Makes room for one more connection; false when every client held has spoken.
    bool make_room();
    void drop(QLocalSocket *socket);
    void socket_read_data(QLocalSocket *socket);
    void socket_disconnect(QLocalSocket *socket);
    void handle(QLocalSocket *socket, const ipc_frame &frame);
    void handle_service_data(const ipc_frame &frame);

    orvex_kernel_i *m_owner;
    QLocalServer *m_server;
    QString m_name;
    QHash<quint16, QPointer<QLocalSocket>> m_sockets;
    QHash<QLocalSocket *, client> m_clients;
    quint64 m_connections = 0;
    QFileSystemWatcher *m_watch;
    /// Retries listening while the server can't.
    QBasicTimer m_relisten;
    QRecursiveMutex m_lock;
};
