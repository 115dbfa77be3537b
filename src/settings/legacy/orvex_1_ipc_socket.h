#pragma once
// The link to the previous suite's monitor: local-socket frames that each name a shared-memory
// segment holding the payload. It moves devices between the two suites and passes the layer
// shifts of both on to each other. Everything runs on the GUI thread.
#include "settings/legacy/share_memory_key_pool.h"
#include "shared/device_interfaces.h"
#include "shared/framework.h"

#include <QByteArray>
#include <QList>
#include <QLocalSocket>
#include <QObject>
#include <QQueue>
#include <QTimer>

class QDataStream;
class orvex_kernel_i;

class orvex_1_ipc_socket_c : public QObject,
                             public listener_i,
                             public device_connection_listener_i,
                             public msg_observer_i {
    Q_OBJECT

public:
    /// One frame waiting to go out.
    struct IPC_Command_Info {
        u32 command = 0;
        QString share_memory_key;
    };

    /// Without a kernel no reply is handled. A parent only makes the link findable; its owner
    /// deletes it.
    explicit orvex_1_ipc_socket_c(orvex_kernel_i *kernel, QObject *parent = nullptr);
    ~orvex_1_ipc_socket_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    // listener_i
    void on_listener_mgr_destroyed(listener_mgr_i *mgr) override;
    // device_connection_listener_i
    void on_device_connected(u16) override {}
    void on_device_ready(u16) override {}
    void on_device_disconnected(u16 type) override;
    // msg_observer_i
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    /// One connection attempt to the server that the monitor's settings file names.
    void connect_to_monitor();
    /// Queues one frame; frames leave at least `send_interval_ms` apart.
    void send_to_monitor(u32 command, const QString &share_memory_key);

    bool is_connected() const { return m_connected; }
    /// How long a migration request waits for the monitor's answer (`reply_timeout_ms`).
    void set_reply_timeout_ms(int ms) { m_reply_timeout_ms = ms; }
    /// The monitor's settings file.
    static QString monitor_settings_path();

    static constexpr int event_send = 1000;
    static constexpr int reconnect_interval_ms = 1000;
    static constexpr int send_interval_ms = 100;
    static constexpr int short_failure_ms = 1000;
    static constexpr int reply_timeout_ms = 240000;
    /// Reply segments larger than this are refused.
    static constexpr qsizetype reply_limit = 64 * 1024;
    /// The vendor id of the devices that the previous suite serves.
    static constexpr u16 previous_suite_vid = 0x3A17;
    static inline const QString request_prefix = QStringLiteral("ORVEX2_TO_ORVEX_MONITOR");

protected:
    void customEvent(QEvent *event) override;

private Q_SLOTS:
    void socket_connected();
    void socket_read_data();
    void socket_disconnected();
    void request_timed_out();
    void send_next();

private:
    /// Puts the payload into a new request segment and sends its frame, at once or from the
    /// event loop. False when no segment holds a payload that is not empty: nothing goes out.
    bool send_request(u32 command, const QByteArray &payload, bool at_once);
    void handle_reply(u32 command, const QByteArray &data);
    void handle_shift(const QByteArray &payload);
    void handle_migration_request(const QByteArray &payload);
    void handle_migration_result(const QByteArray &data);
    void fail_request(int error, int after_ms);
    /// Adds (command 7) or removes (command 8) types of the Migration list; answers those removed.
    QList<u16> update_migration_list(u16 command, const QList<u16> &types);
    /// A hand-back that failed leaves its types on the Migration list.
    void restore_handed_back();
    void write_frame(const IPC_Command_Info &info);

    orvex_kernel_i *m_kernel;
    QLocalSocket m_socket;
    QString m_server_name;
    QTimer *m_reconnect_timer;
    QTimer *m_request_timer;
    share_memory_key_pool_c m_key_pool;
    QByteArray m_received;
    QQueue<IPC_Command_Info> m_outgoing;
    QTimer *m_send_pace;
    bool m_connected = false;
    int m_reply_timeout_ms = reply_timeout_ms;
    listener_mgr_i *m_module_listeners = nullptr;
    /// Types that a hand-back still waiting for its answer took off the Migration list.
    QList<u16> m_handed_back;
};

Q_DECLARE_METATYPE(orvex_1_ipc_socket_c::IPC_Command_Info)
