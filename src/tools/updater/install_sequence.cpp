#include "tools/updater/install_sequence.h"
#include "platform/file_names.h"
#include "platform/install_record.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/processes.h"
#include "shared/settings_file.h"
#include "tools/updater/device_steps.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr int settle_ms = 1000;
// The main program may still be saving its state after it closed the connection.
constexpr int stop_grace_ms = 5000;
constexpr qint16 copied_percent = 70;

const QString record_vendor = QStringLiteral("Kelvane");
const QString uninstall_entry = QStringLiteral("Kelvane Orvex II");
const QString version_file = QStringLiteral("version.ini");

// Items that earlier versions installed and this one no longer has, relative to the installation.
// clang-format off
const char *const obsolete_folders[] = {
    "data/devices/ORVEX_M1",
    "data/MetaData/ORVEX_M1",
    "Log",
};
const char *const obsolete_files[] = {
    "crash.checkpoint",
    "data/firmware/ORVEX_M1.zip",
    "data/Devices/ORVEX_PAD/ORVEX_PAD.so.debug",
    "data/Firmware/ORVEX_M1/3a4b_1001/KV_DONGLE.txt",
};
// clang-format on

void write_log(const QString &text, bool echo = false)
{
    log_line(text, echo);
}

/// `relative` under `base`, each folder and the last name matched without regard to case, so that
/// "data/devices" finds "Data/Devices". Names that don't exist are kept as written.
QString resolve(const QString &base, const QString &relative)
{
    QString path = base;
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        path = find_file(path, parts[i]);
        if (i + 1 < parts.size())
            path += u'/';
    }
    return path;
}

/// Whether `path` lies strictly inside `folder` (both absolute), no link on the way.
bool strictly_inside(const QString &path, const QString &folder)
{
    const QString root = QDir::cleanPath(folder) + u'/';
    const QString clean = QDir::cleanPath(path);
    if (!clean.startsWith(root) || clean.size() <= root.size())
        return false;
    for (QString step = clean; step.size() >= root.size(); step = QFileInfo(step).path())
        if (QFileInfo(step).isSymLink())
            return false;
    return true;
}

} // namespace

install_sequence_c::install_sequence_c(QString install_path, QString data_path, progress_fn progress)
    : m_install_path(std::move(install_path)), m_data_path(std::move(data_path)), m_progress(std::move(progress))
{}

QString install_sequence_c::main_program() const
{
    return m_install_path + QString::fromStdString(platform::program_file("Kelvane Orvex II.exe"));
}

void install_sequence_c::post_progress(qint16 percent)
{
    if (m_progress)
        m_progress(percent);
}

install_sequence_c::outcome install_sequence_c::run()
{
    if (!kill_process(main_program(), stop_grace_ms)) {
        write_log(QStringLiteral("Stop Kelvane ORVEX II.exe failed."));
        write_log(QStringLiteral("Stop ORVEX related process failed. Process interrupt."));
        return outcome::not_stopped;
    }
    sleep_ms(settle_ms);
    post_progress(0);
    const bool complete = copy_install_files();
    post_progress(copied_percent);
    if (complete) {
        write_log(QStringLiteral("Try to update registry version from Orvex II v1.0.0.0 or later"));
        update_uninstall_version(uninstall_entry, new_version());
    }
    post_progress(75);
    post_progress(80);
    device_steps_c steps(m_install_path, m_data_path);
    steps.update_device_service_task();
    steps.update_virtual_hid_driver();
    steps.copy_device_metadata();
    post_progress(90);
    if (complete)
        remove_obsolete_items();
    else
        write_log(QStringLiteral("auto update: the update is incomplete, the installed version stays as it was"), true);
    post_progress(100);
    return complete ? outcome::installed : outcome::incomplete;
}

bool install_sequence_c::copy_install_files()
{
    const QString source = m_data_path + QStringLiteral("Install/");
    m_installed.clear();
    m_copied = 0;

    struct pending {
        QString from;
        QString relative;
    };
    std::vector<pending> files;
    QDirIterator walk(source, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString from = walk.next();
        files.push_back({from, from.mid(source.size())});
    }
    m_file_count = double(files.size());
    if (files.empty()) {
        write_log(QStringLiteral("File count is not correct, it can't be 0"));
        return false;
    }
    // A version file names what is installed, so it goes in only once everything else has.
    std::stable_partition(files.begin(), files.end(), [](const pending &file) {
        return QFileInfo(file.relative).fileName().compare(version_file, Qt::CaseInsensitive) != 0;
    });

    bool complete = true;
    for (const pending &file : files) {
        const bool is_version = QFileInfo(file.relative).fileName().compare(version_file, Qt::CaseInsensitive) == 0;
        if (is_version && !complete)
            continue;
        const QString target = resolve(m_install_path, file.relative);
        QDir().mkpath(QFileInfo(target).path());
        if (copy_one(file.from, target))
            m_installed << target;
        else
            complete = false;
    }
    write_log(QStringLiteral("auto update: install_file "));
    write_log(QStringLiteral("auto update: source ") + source);
    write_log(QStringLiteral("auto update: install_path ") + m_install_path);
    if (!complete)
        write_log(QStringLiteral("auto update: some files could not be installed"), true);
    return complete;
}

bool install_sequence_c::copy_one(const QString &source, const QString &target)
{
    // The old file stays in place until the new one is renamed over it; one that nothing can take away
    // is told before the tries.
    if (!is_replaceable(target))
        write_log(QStringLiteral("On copy dir, remove file failed, file = %1").arg(target));
    if (!copy_file_retrying(source, target))
        return false;
    ++m_copied;
    post_progress(qint16(std::min<double>(copied_percent, copied_percent * m_copied / m_file_count)));
    return true;
}

QString install_sequence_c::new_version() const
{
    return read_settings_string(resolve(m_data_path, QStringLiteral("Install/Data/Devices/ORVEX_II/") + version_file),
                                QStringLiteral("version"));
}

void install_sequence_c::update_uninstall_version(const QString &entry, const QString &version)
{
    // An unreadable version leaves the recorded one.
    if (version.isEmpty())
        return;
    const std::string vendor = record_vendor.toStdString();
    const std::string name = entry.toStdString();
    if (platform::has_install_entry(vendor, name) &&
        !platform::set_install_value(vendor, name, "DisplayVersion", version.toStdString()))
        write_log(QStringLiteral("auto update: can't record version %1").arg(version));
}

void install_sequence_c::remove_obsolete_items()
{
    const QString data = QDir::cleanPath(m_data_path) + u'/';
    const auto removable = [&](const QString &path) {
        if (!strictly_inside(path, m_install_path))
            return false;
        const QString clean = QDir::cleanPath(path);
        if (QString(clean + u'/').startsWith(data) || data.startsWith(clean + u'/'))
            return false;
        return std::none_of(m_installed.cbegin(), m_installed.cend(), [&](const QString &file) {
            const QString installed = QDir::cleanPath(file);
            return installed == clean || installed.startsWith(clean + u'/');
        });
    };
    for (const char *relative : obsolete_folders) {
        const QString path = resolve(m_install_path, QLatin1String(relative));
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink() && removable(path))
            QDir(path).removeRecursively();
    }
    for (const char *relative : obsolete_files) {
        const QString path = resolve(m_install_path, QLatin1String(relative));
        if (QFileInfo(path).isFile() && removable(path))
            QFile::remove(path);
    }
}
