// The helper programs that the kernel starts, and its stop sequence.
#include "kernel/comp_creator.h"
#include "kernel/ipc_frame.h"
#include "kernel/ipc_server.h"
#include "kernel/orvex_kernel.h"
#include "kernel/process_detecter.h"
#include "kernel/quick_guide.h"
#include "kernel/tray/battery_tray_icon.h"
#include "kernel/tray/notify_update_fm.h"
#include "macros/manager/macro_mgr.h"
#include "mainwindow/orvex_kernel_fm.h"
#include "server/campaigns/banner_mgr.h"
#include "server/campaigns/campaigns.h"
#include "server/eula/eula_handler.h"
#include "server/help/faq.h"
#include "settings/legacy/orvex_1_ipc_socket.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/processes.h"
#include "update/auto_updater.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QThreadPool>

#include "platform/file_names.h"
#include "platform/processes.h"

namespace {

/// After the quit command the service has this long to end by itself.
constexpr int service_quit_grace_ms = 2000;
constexpr int service_exit_wait_ms = 30000;

QString program_path(const char *name)
{
    return application_dir() + QString::fromStdString(platform::program_file(name));
}

QString device_service_path()
{
    return program_path("Kelvane Device Service.exe");
}

} // namespace

void orvex_kernel_c::start_device_service()
{
    if (!m_ipc_server)
        return;
    if (m_ipc_server->has_socket(device_service_product)) {
        log_line(QStringLiteral("Kelvane device service socket already connected."), true);
        return;
    }
    const QString path = device_service_path();
    // A service of another session (its own runtime folder) can't reach this program.
    if (is_session_process_running(path)) {
        log_line(QStringLiteral("Try to start Kelvane Device Service.exe, but it already running"), true);
        return;
    }
    // Every account is an ordinary one here: the service runs as a child of the main program.
    if (m_device_service)
        return;
    m_device_service = std::make_unique<QProcess>();
    m_device_service->setProgram(path);
    // The service keeps a log of its own; its output would only pile up here.
    m_device_service->setStandardOutputFile(QProcess::nullDevice());
    m_device_service->setStandardErrorFile(QProcess::nullDevice());
    m_device_service->start();
    log_line(QStringLiteral("Try to start Kelvane Device Service.exe by QProcess."), true);
}

void orvex_kernel_c::stop_device_service()
{
    // The service this program started is the one of the folder it was started from, whatever
    // the application folder has become since.
    const QString path = m_device_service ? m_device_service->program() : device_service_path();
    const bool own_running = m_device_service && m_device_service->state() != QProcess::NotRunning;
    // A service that another start of this session left, connected or not, is this session's too.
    if (!own_running && !is_session_process_running(path))
        return;
    // A service started here a moment ago may not have connected yet, and one that connected while
    // the event loop was held up (by the start of the plug-ins, say) has its hello waiting unread:
    // within the child's grace it is taken in and hears the quit. Without a connected service the
    // local server drops the frame.
    const QDeadlineTimer grace(own_running ? service_quit_grace_ms : 0);
    if (m_ipc_server) {
        m_ipc_server->wait_for_service(grace);
        m_ipc_server->send_data(device_service_product, make_payload(qint16(IPC_CMD_SERVICE_QUIT)));
    }
    // The child has the rest of its grace to end; then every process of the program file that the
    // user runs in this session, started here or not, is asked to end and, after a short grace,
    // killed. Those of other sessions can't reach this program and are left alone.
    if (own_running)
        m_device_service->waitForFinished(int(grace.remainingTime()));
    for (int pid : platform::session_processes_running(QFile::encodeName(path).toStdString()))
        platform::end_process(pid, std::chrono::milliseconds(service_quit_grace_ms));
    if (m_device_service)
        m_device_service->waitForFinished(service_quit_grace_ms);
    log_line(QStringLiteral("Stop Kelvane Device Service.exe finish"));
}

void orvex_kernel_c::start_session_monitor()
{
    const QString path = program_path("Kelvane Orvex II Wardex.exe");
    if (QFileInfo::exists(path))
        QProcess::startDetached(path, {});
}

void orvex_kernel_c::remove_install_leftovers()
{
    const QString folder = data_dir() + QStringLiteral("Install/");
    // The updater installs from this folder and runs from it: the folder stays while it runs, and
    // while this program prepares it.
    if (!QDir(folder).exists() || (m_auto_updater && m_auto_updater->processor()) ||
        is_process_running(folder + update_processor_c::updater_name()) ||
        is_process_running(program_path("Kelvane Orvex II Updater.exe")))
        return;
    log_line(QStringLiteral("Remove update files, %1").arg(folder));
    QDir(folder).removeRecursively();
}

orvex_kernel_c::~orvex_kernel_c()
{
    m_stopping = true;
    unsubscribe_messages(static_cast<msg_observer_i *>(this));
    for (listener_i *listener : m_listeners.take_all())
        listener->on_listener_mgr_destroyed(this);
    m_processors.take_all();

    // The guide's form goes while the translator and the overlay host can still be reached.
    m_quick_guide.reset();
    if (m_notify_update_fm) {
        qDebug() << "orvex_kernel_c::~orvex_kernel_c() delete m_notify_update_fm";
        m_notify_update_fm.reset();
    }
    // Takes itself off the module manager's listeners.
    m_legacy_link.reset();
    log_line(QStringLiteral("Release Orvex 1 IPC socket"));
    m_process_detecter.reset();
    log_line(QStringLiteral("Release m_process_detecter"));

    stop_device_service();
    if (m_device_service) {
        if (m_device_service->state() != QProcess::NotRunning)
            m_device_service->waitForFinished(service_exit_wait_ms);
        m_device_service.reset();
        log_line(QStringLiteral("Stop Kelvane device service process finish"), true);
    }

    // The main window holds the pages of the light effects, the plug-ins and the device modules,
    // whose code goes with the releases below: it is closed (its close handling runs) and
    // deleted before them.
    close_main_form();

    m_lumafx.reset();
    m_plugin_mgr.reset();
    // Saves the library and tells the device modules, which are still loaded.
    m_macro_mgr.reset();
    // Waits for its search and verification tasks.
    m_auto_updater.reset();
    m_queue_overlay_mgr.reset();

    m_faq.reset();
    // The campaigns store their list as they go.
    m_campaigns.reset();
    m_banner_mgr.reset();
    // Its answer may be on its way: it goes with the deferred deletions.
    if (m_eula)
        m_eula.release()->deleteLater();

    m_game_input.reset();
    // Ends its archiver and waits for its collecting tasks.
    m_support.reset();
    // Releases the device modules and unloads their libraries.
    m_module_mgr.reset();
    m_settings_tool.reset();
    m_settings_mgr.reset();
    m_message_center.reset();
    m_notification_center.reset();
    m_analytics.reset();
    m_low_battery.reset();
    m_battery_tray.reset();
    m_static_data.reset();
    m_volume_monitor.reset();
    m_mic_monitor.reset();

    m_ipc_server.reset();
    close_main_form();

    // Deferred deletions and pool tasks may still use the update log and the libraries' code.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThreadPool::globalInstance()->waitForDone();
    set_update_log(nullptr);
    m_update_log.reset();
    log_line(QStringLiteral("Release updater log finish"));

    m_translator.reset();
    unload_libraries();

    set_comp_creator(nullptr);
    m_factory.reset();
    log_line(QStringLiteral("Orvex kernel end"));
}

void orvex_kernel_c::close_main_form()
{
    if (m_main_form)
        m_main_form->close();
    delete m_main_form.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void orvex_kernel_c::unload_libraries()
{
    // What the releases above deferred may still run code of the libraries: finish it first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_services_library) {
        if (auto exit_module = reinterpret_cast<exit_module_fn>(m_services_library->resolve("exit_module")))
            exit_module();
    }
    for (QLibrary *library :
         {m_services_library, m_light_effect_library, m_plugin_library, m_translator_library, m_resource_library}) {
        if (library) {
            library->unload();
            delete library;
        }
    }
    m_services_library = m_light_effect_library = m_plugin_library = m_translator_library = m_resource_library =
        nullptr;
}
