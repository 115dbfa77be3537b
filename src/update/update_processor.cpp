#include "update/update_processor.h"
#include "platform/file_names.h"
#include "platform/storage.h"
#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/processes.h"
#include "shared/services.h"
#include "shared/settings_file.h"
#include "update/archive_guard.h"
#include "update/package_check.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr u32 text_no_space = 130;
constexpr u16 device_data_type = 2;
constexpr int extract_attempts = 5;

void write_log(const QString &text, bool echo = true)
{
    write_update_log(text, echo);
}

void remove_folder(const QString &folder)
{
    if (QDir(folder).exists())
        QDir(folder).removeRecursively();
}

void clear_residue(const QString &folder)
{
    if (!QDir(folder).exists())
        return;
    write_log(QStringLiteral("Previous upgrade file / folder residue, try to clear it."));
    QDir(folder).removeRecursively();
}

void remove_package(const QString &path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        write_log(QStringLiteral("auto update: can't remove %1").arg(path), false);
}

QString portable_program(const char *name)
{
    return QString::fromStdString(platform::program_file(name));
}

} // namespace

update_processor_c::update_processor_c(owner_i *owner, update_books_c &books) : m_owner(owner), m_books(books) {}

update_processor_c::~update_processor_c()
{
    m_task.waitForFinished();
}

QString update_processor_c::install_dir()
{
    return data_dir() + QStringLiteral("Install/");
}

QString update_processor_c::device_data_staging_dir()
{
    return data_dir() + QStringLiteral("InstallDeviceJson/");
}

QString update_processor_c::hand_over_path()
{
    return find_file(setting_dir(), QStringLiteral("UpdateInstall.ini"));
}

QString update_processor_c::updater_name()
{
    return portable_program("Kelvane Orvex II Updater.exe");
}

QStringList update_processor_c::updater_runtime()
{
    // The updater links the system's Qt and, of the suite's own libraries, only the resources.
    return {updater_name(), QString::fromStdString(platform::library_file("Depotra.dll"))};
}

bool update_processor_c::check_storage() const
{
    const QString books = m_books.update_ini_path();
    if (!QFileInfo::exists(books)) {
        write_log(books + QStringLiteral(" doesn't exist"));
        return false;
    }
    qint64 sum = 0;
    for (const update_books_c::stored_package &package : m_books.stored_packages())
        sum += QFileInfo(package.path).size();
    // Everything is extracted into the data folder, so its volume is the one that must hold it.
    const qint64 available = platform::available_bytes(QDir::toNativeSeparators(data_dir()).toStdString());
    const qint64 need = sum / 1000 / 1000;
    const qint64 free = std::max<qint64>(available, 0) / 1000 / 1000;
    if (need > free) {
        write_log(
            QStringLiteral("Storage space is not enough, need %1 MB, but the free space is %2 MB").arg(need).arg(free));
        return false;
    }
    return true;
}

bool update_processor_c::may_start() const
{
    if (m_busy) {
        write_log(QStringLiteral("An update preparation is already running, this request is dropped."));
        return false;
    }
    // The updater program started from the install folder replaces the installation from there:
    // the folder is not cleared under it.
    if (is_process_running(install_dir() + updater_name())) {
        write_log(QStringLiteral("The updater program runs from %1, this request is dropped.").arg(install_dir()));
        return false;
    }
    return true;
}

bool update_processor_c::prepare_update()
{
    if (!may_start())
        return false;
    if (!check_storage()) {
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), get_translated_text(text_no_space),
                                    QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        return false;
    }
    clear_residue(install_dir());
    write_log(QStringLiteral("Start update preparation thread."));
    m_busy = true;
    m_task = QtConcurrent::run([this] { run_preparation(); });
    return true;
}

bool update_processor_c::prepare_device_data()
{
    if (!may_start())
        return false;
    write_log(QStringLiteral("Start update device json"));
    clear_residue(install_dir());
    write_log(QStringLiteral("Start update device json preparation thread."));
    m_busy = true;
    m_task = QtConcurrent::run([this] { run_device_data_update(); });
    return true;
}

bool update_processor_c::write_hand_over() const
{
    settings_file file(hand_over_path());
    file.set_value({}, QStringLiteral("install_path"), application_dir());
    file.set_value({}, QStringLiteral("my_docunment_orvex_path"), data_dir());
    return file.sync();
}

bool update_processor_c::extract_package(const QString &package, const QString &target, int attempts) const
{
    const QString program = archive_program();
    QList<archive_member> members;
    if (!list_archive(program, package, members)) {
        write_log(QStringLiteral("auto update: can't read the members of %1").arg(package));
        return false;
    }
    if (const QString reason = unsafe_member(members, target); !reason.isEmpty()) {
        write_log(QStringLiteral("auto update: refuse %1, %2").arg(package, reason));
        return false;
    }
    for (int left = attempts; left > 0; --left) {
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, {QStringLiteral("x"), package, QStringLiteral("-y"), QStringLiteral("-bd"),
                                QStringLiteral("-o") + target});
        const bool ran = process.waitForFinished(-1);
        const QString output = QString::fromLocal8Bit(process.readAll());
        if (ran && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
            output.contains(QLatin1String("Everything is Ok"))) {
            if (const QString link = link_leaving(target); !link.isEmpty()) {
                write_log(QStringLiteral("auto update: refuse %1, the link %2 leads outside").arg(package, link));
                return false;
            }
            write_log(QStringLiteral("auto update: uncompress file success ") + package);
            return true;
        }
        write_log(QStringLiteral("Uncompress failed, output : %1").arg(output));
        write_log(QStringLiteral("auto update: uncompress file fail, file : %1, retry %2").arg(package).arg(left));
    }
    return false;
}

bool update_processor_c::copy_updater_runtime() const
{
    const QString source = application_dir();
    const QString target = install_dir();
    write_log(QStringLiteral("auto update: source %1, target %2").arg(source, target));
    QDir().mkpath(target);
    for (const QString &name : updater_runtime()) {
        const QString from = source + name;
        const QString to = target + name;
        if (!QFileInfo::exists(to) && QFileInfo(from).isFile())
            copy_file_replacing(from, to);
        write_log(QStringLiteral("auto update: source %1, target %2").arg(from, to));
    }
    write_log(QStringLiteral("auto update: copy_update_install_files"));
    const QFileInfo updater(target + updater_name());
    return updater.isFile() && !updater.isSymLink() && updater.isExecutable();
}

bool update_processor_c::start_updater() const
{
    const QString path = install_dir() + updater_name();
    // The updater replaces the installation from its own folder, whatever application folder a
    // host that embeds the kernel names.
    QProcess updater;
    updater.setProgram(path);
    updater.setWorkingDirectory(install_dir());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(application_dir_variable));
    updater.setProcessEnvironment(environment);
    const bool started = updater.startDetached();
    write_log(QStringLiteral("auto update: open file ") + path);
    return started;
}

void update_processor_c::run_preparation()
{
    const auto stop = [this] {
        remove_folder(install_dir());
        QFile::remove(hand_over_path());
        finish(event_preparation_failed);
    };
    const auto fail = [&](const QString &why) {
        write_log(QStringLiteral("auto update: preparation failed, %1").arg(why));
        stop();
    };
    const auto missing = [&](const QString &path) {
        write_log(path + QStringLiteral(" not exist"));
        stop();
    };
    const QString application = application_dir();
    if (!QFileInfo(application).isWritable())
        return fail(QStringLiteral("the application folder %1 can't be written").arg(application));
    if (!write_hand_over())
        return fail(QStringLiteral("%1 can't be written").arg(hand_over_path()));
    if (!QFileInfo::exists(m_books.update_ini_path()))
        return missing(m_books.update_ini_path());
    if (archive_program().isEmpty())
        return missing(archiver_path());

    write_log(QStringLiteral("auto update: uncompress_update_file"));
    const QList<update_books_c::stored_package> packages = m_books.stored_packages();
    QDir().mkpath(install_dir());
    for (const update_books_c::stored_package &package : packages)
        if (!extract_package(package.path, install_dir(), extract_attempts))
            return fail(QStringLiteral("%1 was not extracted").arg(package.path));

    const QString install = install_dir();
    const QStringList runtime = updater_runtime();
    const bool has_runtime = std::all_of(runtime.cbegin(), runtime.cend(),
                                         [&](const QString &name) { return QFileInfo::exists(install + name); });
    if (!has_runtime && !copy_updater_runtime())
        return fail(QStringLiteral("the updater program is missing"));
    if (!start_updater())
        return fail(QStringLiteral("the updater program did not start"));

    // Only now that the updater runs are the packages gone; until then a later start tries again.
    for (const update_books_c::stored_package &package : packages)
        remove_package(package.path);
    m_books.forget_all_packages();
    finish(event_handed_over);
}

void update_processor_c::run_device_data_update()
{
    const QString staging = device_data_staging_dir();
    const auto stop = [&] {
        remove_folder(staging);
        finish(event_preparation_failed);
    };
    const auto fail = [&](const QString &why) {
        write_log(QStringLiteral("auto update: update device json failed, %1").arg(why));
        stop();
    };
    write_log(QStringLiteral("auto update: update_device_json"));
    if (!QFileInfo::exists(m_books.update_ini_path())) {
        write_log(m_books.update_ini_path() + QStringLiteral(" not exist"));
        return stop();
    }
    if (archive_program().isEmpty()) {
        write_log(archiver_path() + QStringLiteral(" not exist"));
        return stop();
    }
    const QList<update_books_c::stored_package> packages = m_books.stored_packages(false);
    const auto found = std::find_if(packages.cbegin(), packages.cend(), [](const update_books_c::stored_package &p) {
        return p.master_type == device_data_type && p.prefix.compare(QLatin1String("Dll"), Qt::CaseInsensitive) == 0;
    });
    if (found == packages.cend())
        return stop();
    const update_books_c::stored_package &package = *found;
    if (!update_books_c::is_package_file(package.path))
        return fail(QStringLiteral("%1 is not exist!").arg(package.path));

    // A staging folder left by an earlier run would be copied along.
    remove_folder(staging);
    QDir().mkpath(staging);
    if (!extract_package(package.path, staging, 1))
        return fail(QStringLiteral("%1 was not extracted").arg(package.path));
    qDebug().noquote() << "source " << staging;
    qDebug().noquote() << "install_path " << application_dir();
    if (!copy_dir(staging, application_dir()))
        return fail(QStringLiteral("%1 was not copied into %2").arg(staging, application_dir()));
    write_log(QStringLiteral("Update device json finished."));
    remove_package(package.path);
    m_books.forget_package(package);
    write_log(QStringLiteral("Remove update files, %1").arg(staging), false);
    remove_folder(staging);
    finish(event_device_data_updated);
}

void update_processor_c::finish(int event_type)
{
    post_custom_event(this, event_type);
}

void update_processor_c::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case event_device_data_updated:
        m_busy = false;
        if (auto *tool = service<settings_tool_i>())
            tool->init();
        if (m_owner)
            m_owner->on_device_data_updated();
        break;
    case event_preparation_failed:
        m_busy = false;
        if (m_owner)
            m_owner->on_preparation_failed();
        break;
    case event_handed_over:
        m_busy = false;
        break;
    default:
        QObject::customEvent(event);
        break;
    }
}
