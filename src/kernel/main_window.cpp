#include "kernel/main_window.h"
#include "kernel/tray/system_tray_fm.h"

#include "kernel/orvex_kernel.h"
#include "kernel/raygun.h"
#include "platform/processes.h"
#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QFileInfo>
#include <QIcon>
#include <QProcess>
#include <QTimer>

namespace {

/// A session event from the watcher's thread.
constexpr int session_event_type = 1000;
/// The session bus has answered, from the probe's thread.
constexpr int bus_answered_event_type = 1001;
/// A bus that answers at all says so within milliseconds.
constexpr std::chrono::milliseconds bus_answer_limit{5000};

const QString tray_icon_path = QStringLiteral("://resource/graphic/orvex_II.ico");

/// What a session event logs and posts. A session change first logs its code; a display change
/// logs its state.
struct session_row {
    platform::session_event event;
    int session_code;  ///< 0: no session change
    int display_state; ///< -1: no display change
    const char *log;
    const char *more_log;
    quint32 message; ///< 0: nothing is posted
};

// clang-format off
constexpr session_row session_rows[] = {
    {platform::session_event::locked,                 7, -1, "WTS_SESSION_LOCK",   nullptr, MSG_SESSION_LOCKED},
    {platform::session_event::other_session_locked,   7, -1, "WTS_SESSION_LOCK",   nullptr, 0},
    {platform::session_event::unlocked,               8, -1, "WTS_SESSION_UNLOCK", nullptr, MSG_SESSION_UNLOCKED},
    {platform::session_event::other_session_unlocked, 8, -1, "WTS_SESSION_UNLOCK", nullptr, MSG_SESSION_LOCKED},
    {platform::session_event::other_session_logon,    5, -1, "WTS_SESSION_LOGON",  "Windows logon different account", MSG_SESSION_LOCKED},
    {platform::session_event::suspending,             0, -1, "PC going to sleep mode, PBT_APMSUSPEND", nullptr, 0},
    {platform::session_event::resumed,                0, -1, "PC wake up, PBT_APMRESUMEAUTOMATIC",     nullptr, MSG_SYSTEM_RESUMED},
    {platform::session_event::display_off,            0,  0, nullptr, nullptr, MSG_DISPLAY_OFF},
    {platform::session_event::display_on,             0,  1, nullptr, nullptr, MSG_DISPLAY_ON},
    {platform::session_event::display_dimmed,         0,  2, nullptr, nullptr, MSG_DISPLAY_DIMMED},
};
// clang-format on

} // namespace

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's message window: it takes the desktop's native events and is never shown.
    setAttribute(Qt::WA_DontShowOnScreen);
    program_log().open(data_dir(), QStringLiteral("OrvexII"));
    log_line(Raygun::instance()->initialize(data_dir() + QStringLiteral("dmp/raygun/"))
                 ? QStringLiteral("MainWindow::setup_raygun_crash_handler_SUCCESSFUL")
                 : QStringLiteral("MainWindow::setup_raygun_crash_handler_FAIL"),
             true);
    reach_session_bus();
    log_line(QStringLiteral("Create orvex system tray."));
    m_tray_icon = new QSystemTrayIcon(this);
    connect(m_tray_icon, &QSystemTrayIcon::activated, this, &MainWindow::iconActivated);
    m_tray_icon->setIcon(QIcon(tray_icon_path));
    m_tray_icon->setVisible(true);
    m_tray_icon->setToolTip(QStringLiteral("Kelvane Orvex II"));
}

void MainWindow::reach_session_bus()
{
    m_bus_probe =
        platform::session_bus_probe_i::start([this] { post_custom_event_int(this, bus_answered_event_type, 0); });
    if (!m_bus_probe || m_bus_probe->wait(bus_answer_limit) != platform::bus_state::silent)
        return;
    // Qt makes one connection to the session bus for the run, for the tray icon and for
    // accessibility, and waits for its answer with no limit on the GUI thread. Made now, with
    // the bus out of reach, it fails at once: the icon goes to the desktop's tray without the bus.
    log_line(QStringLiteral("The session bus does not answer: Orvex II starts without it."), true);
    m_without_bus = true;
    platform::session_bus_probe_i::out_of_reach([] { QDBusConnection::sessionBus(); });
}

MainWindow::~MainWindow()
{
    m_bus_probe.reset();
    m_session_watch.reset();
    delete m_tray_popup;
    delete m_dropped_popup;
    if (m_kernel)
        m_kernel->release();
}

void MainWindow::init()
{
    // The watcher reports from its own thread; the events are handled here, in order.
    m_session_watch = platform::session_watch_i::install(
        [this](platform::session_event event) { post_custom_event_int(this, session_event_type, int(event)); });
    m_kernel = new orvex_kernel_c(this);
    m_kernel->init();
    m_tray_popup = new system_tray_fm_c(this, m_kernel);
    update_all_connection_module_to_raygun();
}

void MainWindow::update_all_connection_module_to_raygun()
{
    auto *modules = m_kernel ? m_kernel->module_mgr() : nullptr;
    if (!modules)
        return;
    Raygun *reports = Raygun::instance();
    reports->setCustomData(QStringLiteral("user_docunment_path"), data_root_dir());
    reports->setCustomData(QStringLiteral("1_dll_version"), get_dll_version(1));
    if (QFileInfo(QString::fromStdString(platform::parent_executable())).fileName() == QStringLiteral("qtcreator"))
        reports->setCustomData(QStringLiteral("Run from "), QStringLiteral("QtCreator"));
    for (u16 type : modules->loaded_types()) {
        const QString module_version = get_dll_version(type), firmware_version = get_fw_version(type);
        log_line(QStringLiteral("MainWindow::update_all_connection_module_to_raygun_0, type:%1 , module_version:%2 , "
                                "fw_module_version:%3")
                     .arg(type)
                     .arg(module_version, firmware_version),
                 true);
        reports->setCustomData(QString::number(type) + QStringLiteral("_dll_version"), module_version);
        reports->setCustomData(QString::number(type) + QStringLiteral("_FW_version"), firmware_version);
    }
}

void MainWindow::open_orvex()
{
    if (m_kernel)
        m_kernel->show_main_window();
}

void MainWindow::close_orvex()
{
    QCoreApplication::quit();
}

void MainWindow::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick && m_kernel && !m_kernel->has_main_window())
        m_kernel->show_main_window();
    if (reason != QSystemTrayIcon::Context)
        return;
    if (!m_tray_popup)
        m_tray_popup = new system_tray_fm_c(this, m_kernel);
    if (m_tray_popup->isVisible())
        return;
    // Some trays give their icons no geometry: the pop-up then opens at the pointer.
    const QRect icon = m_tray_icon->geometry();
    m_tray_popup->show_at(icon.isValid() && !icon.isEmpty() ? icon.topLeft() : QCursor::pos());
}

void MainWindow::drop_tray_popup()
{
    system_tray_fm_c *popup = m_tray_popup;
    m_tray_popup = nullptr;
    if (!popup)
        return;
    m_dropped_popup = popup;
    QTimer::singleShot(100, popup, &QObject::deleteLater);
}

bool MainWindow::nativeEvent(const QByteArray &, void *message, qintptr *)
{
    if (m_kernel)
        m_kernel->dispatch_native_event(message);
    return false;
}

void MainWindow::customEvent(QEvent *event)
{
    if (int(event->type()) == bus_answered_event_type && m_without_bus)
        log_line(QStringLiteral("The session bus answers now."), true);
    if (int(event->type()) == session_event_type)
        on_session_event(platform::session_event(static_cast<custom_event_c *>(event)->payload().toInt()));
}

void MainWindow::on_session_event(platform::session_event event)
{
    if (event == platform::session_event::ending) {
        log_line(QStringLiteral("WM_QUERYENDSESSION"));
        if (m_kernel && m_kernel->has_main_window())
            m_kernel->close_main_window();
        post_message(MSG_SESSION_ENDING);
        post_message(MSG_SESSION_LOCKED);
        return;
    }
    for (const auto &row : session_rows) {
        if (row.event != event)
            continue;
        if (row.session_code)
            log_line(QStringLiteral("WM_WTSSESSION_CHANGE, wParam:%1").arg(row.session_code));
        if (row.display_state >= 0)
            log_line(QStringLiteral("PBT_POWERSETTINGCHANGE, State:%1").arg(row.display_state));
        if (row.log)
            log_line(QLatin1String(row.log));
        if (row.more_log)
            log_line(QLatin1String(row.more_log));
        if (row.message)
            post_message(row.message);
        return;
    }
}
