#pragma once
#include "kernel/ipc_frame.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>

class QLocalServer;
class QLocalSocket;
class orvex_kernel_i;

/// The main program's local server: a second instance, the updater and the device service connect
/// to it. Its name changes with every start and is published in ORVEX.ini.
class ipc_server_c : public QObject {
public:
    explicit ipc_server_c(orvex_kernel_i *owner);
    ~ipc_server_c() override;

    /// Writes a frame to the socket of a product: 65535 selects the device service, any other
    /// product the entry kept under 1.
    void send_data(quint16 product, const QByteArray &frame);
    bool has_socket(quint16 product) const;
    /// The name the server listens under; empty when it could not listen.
    QString server_name() const { return m_name; }

private:
    void start_server();
    void new_connect();
    void socket_read_data(QLocalSocket *socket);
    void socket_disconnect(QLocalSocket *socket);
    void handle(QLocalSocket *socket, const ipc_frame &frame);
    void handle_service_data(const ipc_frame &frame);

    orvex_kernel_i *m_owner;
    QLocalServer *m_server;
    QString m_name;
    QHash<quint16, QPointer<QLocalSocket>> m_sockets;
    QHash<QLocalSocket *, QByteArray> m_buffers;
    QRecursiveMutex m_lock;
};
