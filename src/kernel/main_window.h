#pragma once
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <memory>

#include "platform/session_bus.h"
#include "platform/session_events.h"

class orvex_kernel_c;
class system_tray_fm_c;

/// The hidden top-level window of the program: it owns the tray icon, the kernel and the watch
/// on the session, and turns session and power events into messages.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    /// Creates and starts the kernel; called once, before the event loop.
    void init();

    orvex_kernel_c *kernel() const { return m_kernel; }
    /// The pop-up that a right click shows, or null between a close and the next click.
    system_tray_fm_c *tray_popup() const { return m_tray_popup; }
    /// Forgets the closed pop-up and deletes it a moment later.
    void drop_tray_popup();

public Q_SLOTS:
    void open_orvex();
    void close_orvex();
    void iconActivated(QSystemTrayIcon::ActivationReason reason);

protected:
    bool nativeEvent(const QByteArray &event_type, void *message, qintptr *result) override;
    void customEvent(QEvent *event) override;

private:
    void on_session_event(platform::session_event event);
    /// The crash reports' custom data: the data root, the suite's version and the versions of
    /// the devices connected at the start; the kernel keeps the devices' up to date.
    void update_all_connection_module_to_raygun();

    /// Asks whether the session bus answers before anything of Qt connects to it; a bus that
    /// stands still leaves the program running without it.
    void reach_session_bus();

    QSystemTrayIcon *m_tray_icon = nullptr;
    std::unique_ptr<platform::session_bus_probe_i> m_bus_probe;
    bool m_without_bus = false;
    orvex_kernel_c *m_kernel = nullptr;
    system_tray_fm_c *m_tray_popup = nullptr;
    /// The closed pop-up until its deletion; the program may end before that.
    QPointer<QWidget> m_dropped_popup;
    std::unique_ptr<platform::session_watch_i> m_session_watch;
};
