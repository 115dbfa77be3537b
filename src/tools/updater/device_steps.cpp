#include "tools/updater/device_steps.h"
#include "platform/file_names.h"
#include "platform/install_record.h"
#include "shared/log.h"
#include "shared/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace {

const QString task_name = QStringLiteral("KELVANE DEVICE SERVICE");
const QString hardware_id = QStringLiteral("Kelvane\\VirtualHID");
const QString default_driver_ver = QStringLiteral("10/30/2019,1.0.0.1");
constexpr int list_wait_ms = 1500;
constexpr int update_wait_ms = 3000;
constexpr int still_running_wait_ms = 5000;
constexpr int script_wait_ms = 30000;

const std::string record_vendor = "Kelvane";

void write_log(const QString &text, bool echo = false)
{
    log_line(text, echo);
}

struct run_result {
    bool started = false;
    bool succeeded = false; ///< ended by itself with exit code 0
    QString output;
};

/// Runs a program without a shell, its input closed, for up to `wait_ms`; when it is still at work
/// then and its output says "is still running", for `more_ms` longer. Killed when it outlasts that.
run_result run_program(const QString &program, const QStringList &arguments, int wait_ms, int more_ms = 0)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    run_result result;
    result.started = process.waitForStarted();
    if (!result.started)
        return result;
    bool ended = process.waitForFinished(wait_ms);
    QByteArray output = process.readAllStandardOutput();
    if (!ended && more_ms > 0 &&
        QString::fromUtf8(output).contains(QStringLiteral("is still running"), Qt::CaseInsensitive)) {
        ended = process.waitForFinished(more_ms);
        output += process.readAllStandardOutput();
    }
    result.output = QString::fromUtf8(output);
    if (!ended) {
        process.kill();
        process.waitForFinished(-1);
    }
    result.succeeded = ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

} // namespace

device_steps_c::device_steps_c(QString install_path, QString data_path)
    : m_install_path(std::move(install_path)), m_data_path(std::move(data_path))
{}

QString device_steps_c::device_service_task_command()
{
    return QString::fromStdString(platform::install_value(record_vendor, task_name.toStdString(), "Command"));
}

bool device_steps_c::device_service_task_exists()
{
    return !device_service_task_command().isEmpty();
}

void device_steps_c::update_device_service_task()
{
    write_log(QStringLiteral("auto update: try to create KELVANE DEVICE SERVICE task"), true);
    const QString service =
        m_install_path + QString::fromStdString(platform::program_file("Kelvane Device Service.exe"));
    if (!QFileInfo::exists(service)) {
        write_log(QStringLiteral("%1 didn't exist.").arg(service), true);
        return;
    }
    write_log(QStringLiteral("auto update: find KELVANE DEVICE SERVICE task status"), true);
    if (device_service_task_exists()) {
        platform::remove_install_entry(record_vendor, task_name.toStdString());
        write_log(QStringLiteral("auto update: remove KELVANE DEVICE SERVICE task finish"), true);
    }
    sleep_ms(100);
    write_log(QStringLiteral("auto update: create KELVANE DEVICE SERVICE task"), true);
    platform::set_install_value(record_vendor, task_name.toStdString(), "Command",
                                QString(u'"' + service + u'"').toStdString(), true);
    platform::set_install_value(record_vendor, task_name.toStdString(), "RunLevel", "HIGHEST");
    write_log(QStringLiteral("auto update: create KELVANE DEVICE SERVICE task finish"), true);
    if (!device_service_task_exists())
        write_log(QStringLiteral("auto update: create KELVANE DEVICE SERVICE task failed"), true);
}

QString device_steps_c::driver_folder() const
{
    return m_data_path + QStringLiteral("Install/Data/VirtualHID/");
}

QString device_steps_c::device_console_tool() const
{
    return m_install_path + QStringLiteral("Data/Thirdparty/Devcon/") +
           QString::fromStdString(platform::program_file("devcon.exe"));
}

bool device_steps_c::may_run(const QString &path, const QString &folder) const
{
    const QFileInfo info(path);
    if (!info.exists() || info.isSymLink() || !info.isFile() || !info.isExecutable() ||
        !platform::owned_by_current_user(QFile::encodeName(path).toStdString()))
        return false;
    // Resolved, so that a linked folder on the way can't lead outside.
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && info.canonicalFilePath().startsWith(root + u'/');
}

QString device_steps_c::inf_from_listing(const QString &listing)
{
    const QStringList pieces = listing.split(u' ');
    const qsizetype from = pieces.indexOf(QStringLiteral("from"));
    if (from < 0)
        return pieces.first();
    // A listing that ends with "from" names nothing.
    return from + 1 < pieces.size() ? pieces[from + 1] : QString();
}

QString device_steps_c::find_installed_driver_inf()
{
    write_log(QStringLiteral("Finding installed Virtual HID driver INF."));
    const QString tool = device_console_tool();
    QString output;
    if (may_run(tool, m_install_path))
        output = run_program(tool, {QStringLiteral("driverfiles"), hardware_id}, list_wait_ms).output;
    if (output.isEmpty() || output.contains(QStringLiteral("No matching devices found"), Qt::CaseInsensitive)) {
        write_log(QStringLiteral("Can't find installed Virtual HID driver INF."));
        return {};
    }
    QString inf = inf_from_listing(output).trimmed();
    write_log(QStringLiteral("Installed Virtual HID driver INF = %1.").arg(inf));
    return inf;
}

bool device_steps_c::read_driver_version(const QString &inf, std::array<int, 4> &version)
{
    if (!QFileInfo::exists(inf)) {
        write_log(QStringLiteral("Can't find Virtual HID driver file, %1").arg(inf));
        return false;
    }
    QSettings file(inf, QSettings::IniFormat);
    if (!file.childGroups().contains(QStringLiteral("Version"))) {
        write_log(QStringLiteral("Can't find Version section from Virtual HID driver file, %1").arg(inf));
        return false;
    }
    QStringList entry = file.value(QStringLiteral("Version/DriverVer"), default_driver_ver).toStringList();
    // A quoted value reads as one text.
    if (entry.size() == 1)
        entry = entry.first().split(u',');
    // Without a comma the value holds no version: every part reads as 0.
    const QStringList sections = entry.size() > 1 ? entry[1].trimmed().split(u'.') : QStringList();
    for (int i = 0; i < 4; ++i)
        version[i] = i < sections.size() ? sections[i].toInt() : 0;
    write_log(QStringLiteral("Virtual HID driver built date, ver1:%1, ver2:%2, ver3:%3, ver4:%4")
                  .arg(version[0])
                  .arg(version[1])
                  .arg(version[2])
                  .arg(version[3]),
              true);
    return true;
}

void device_steps_c::run_driver_install_script()
{
    const QString script = driver_folder() + QString::fromStdString(platform::program_file("install_driver.exe"));
    if (!QFileInfo::exists(script)) {
        write_log(QStringLiteral("The update brings no Virtual HID driver, nothing was installed."));
        return;
    }
    if (!may_run(script, m_data_path + QStringLiteral("Install/"))) {
        write_log(QStringLiteral("Refused to run %1: not a program file of this user in the update.").arg(script),
                  true);
        return;
    }
    write_log(QStringLiteral("Install new Virtual HID driver..."));
    const run_result result = run_program(script, {}, script_wait_ms);
    write_log(QStringLiteral("Install new Virtual HID driver finish, result : ") + result.output, true);
    if (!result.succeeded)
        write_log(QStringLiteral("Install new Virtual HID driver failed."), true);
}

void device_steps_c::update_virtual_hid_driver()
{
    const QString installed = find_installed_driver_inf();
    if (installed.isEmpty()) {
        run_driver_install_script();
        return;
    }
    std::array<int, 4> old_version{};
    std::array<int, 4> new_version{};
    write_log(QStringLiteral("Checking exist Virtual HID driver version."));
    if (!read_driver_version(installed, old_version))
        return;
    write_log(QStringLiteral("Checking new Virtual HID driver version."));
    const QString inf = driver_folder() + QStringLiteral("VirtualHID.inf");
    if (!read_driver_version(inf, new_version))
        return;
    if (new_version <= old_version)
        return;
    const QString tool = device_console_tool();
    if (!may_run(tool, m_install_path))
        return;
    // The tool may take longer while a device restarts; it is given that time, not cut off.
    const run_result result =
        run_program(tool, {QStringLiteral("update"), inf, hardware_id}, update_wait_ms, still_running_wait_ms);
    if (!result.succeeded) {
        write_log(QStringLiteral("Update Virtual HID driver failed, result : ") + result.output, true);
        return;
    }
    write_log(QStringLiteral("Update Virtual HID driver finish, Vertion = %1.%2.%3.%4")
                  .arg(new_version[0])
                  .arg(new_version[1])
                  .arg(new_version[2])
                  .arg(new_version[3]));
}

QString device_steps_c::metadata_store() const
{
    return m_data_path + QStringLiteral("DeviceMetadataStore/en-US/");
}

void device_steps_c::copy_device_metadata()
{
    write_log(QStringLiteral("Try to copy meta data"));
    const QString source = find_file(m_install_path, QStringLiteral("Data")) + QStringLiteral("/");
    const QString packages = find_file(source, QStringLiteral("MetaData")) + QStringLiteral("/");
    if (!QDir(packages).exists())
        return;
    const QString store = metadata_store();
    QDir().mkpath(store);
    for (const QString &package : QDir(packages).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString folder = find_file(packages + package + u'/', QStringLiteral("device_meta_data")) + u'/';
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
            if (QFileInfo::exists(store + name))
                continue;
            const bool copied = copy_file_replacing(folder + name, store + name);
            write_log(QStringLiteral("Copy meta data(%1) finish, rsult = %2").arg(name).arg(copied ? 1 : 0));
        }
    }
    write_log(QStringLiteral("Copy meta data process finished."));
}
