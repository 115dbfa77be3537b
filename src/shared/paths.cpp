#include "shared/paths.h"

#include "platform/install_record.h"
#include "shared/file_save.h"
#include "shared/log.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSharedMemory>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cstring>
#include <filesystem>

#include "platform/file_names.h"
#include "platform/processes.h"

namespace {

QString made(const QString &folder)
{
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString data_root_dir()
{
    // The generic location, so that a program without an application object finds the same folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/';
}

QString data_dir()
{
    return made(data_root_dir() + QStringLiteral("Kelvane/Orvex II/"));
}
QString setting_dir()
{
    return made(data_dir() + QStringLiteral("Setting/"));
}
QString update_dir()
{
    return made(data_dir() + QStringLiteral("Update/"));
}
QString faq_dir()
{
    return made(data_dir() + QStringLiteral("faq/"));
}
QString macro_dir()
{
    return made(data_dir() + QStringLiteral("Macro/"));
}
QString change_log_dir()
{
    return made(data_dir() + QStringLiteral("ChangeLog/"));
}

QString application_dir()
{
    if (QString named = qEnvironmentVariable(application_dir_variable); !named.isEmpty())
        return named;
    const QString program = QString::fromStdString(platform::own_executable());
    return QFileInfo(program).absolutePath() + u'/';
}

void override_application_dir(const QString &folder)
{
    if (folder.isEmpty())
        qunsetenv(application_dir_variable);
    else
        qputenv(application_dir_variable, QFile::encodeName(folder.endsWith(u'/') ? folder : folder + u'/'));
}

QString language_code(unsigned language_index)
{
    switch (language_index) {
    case 4:
        return QStringLiteral("de");
    case 5:
        return QStringLiteral("fr");
    default:
        return QStringLiteral("en");
    }
}

QString find_file(const QString &folder, const QString &name)
{
    QString exact = folder + name;
    if (QFileInfo::exists(exact))
        return exact;
    QDir dir(folder);
    dir.setFilter(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    dir.setSorting(QDir::Name);
    for (const QString &entry : dir.entryList())
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + entry;
    return exact;
}

QString find_file(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return find_file(path.left(slash + 1), path.mid(slash + 1));
}

bool is_replaceable(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return true;
    // The owner's write permission is the file's own read-only mark, which binds root too.
    return !file.isDir() && file.permissions().testFlag(QFileDevice::WriteOwner) &&
           QFileInfo(file.absolutePath()).isWritable();
}

bool copy_file_replacing(const QString &from, const QString &to)
{
    if (!is_replaceable(to))
        return false;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    // What the suite installs stays writable for its owner whatever the package stored, so that
    // the next update can replace it and a read-only file here is only ever the user's own mark.
    return save_file(to, bytes, source.permissions() | QFileDevice::WriteOwner);
}

bool copy_file_retrying(const QString &from, const QString &to)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (copy_file_replacing(from, to))
            return true;
        log_line(
            QStringLiteral("On copy dir, copy file failed, source file = %1, destination file = %2").arg(from, to));
        if (!QFileInfo::exists(from))
            log_line(QStringLiteral("On copy dir, source not exist, source file = %1").arg(from));
        sleep_ms(100);
    }
    return false;
}

bool copy_dir(const QString &source, const QString &destination)
{
    QDir from(source);
    if (!from.exists())
        return false;
    bool all = true;
    for (const QString &name : from.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        QDir().mkpath(destination + name + u'/');
        all = copy_dir(source + name + u'/', destination + name + u'/') && all;
    }
    QDir().mkpath(destination);
    for (const QString &name : from.entryList(QDir::Files | QDir::Hidden)) {
        const QString from_file = source + name;
        const QString to_file = destination + name;
        // The old file stays until the new one is renamed over it, so a copy that fails or ends
        // half way leaves it whole.
        if (!is_replaceable(to_file))
            log_line(QStringLiteral("On copy dir, remove file failed, file = %1").arg(to_file));
        all = copy_file_retrying(from_file, to_file) && all;
    }
    return all;
}

void sleep_ms(int ms)
{
    if (ms >= 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void wait_ms(int ms)
{
    if (ms < 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::shared_ptr<QByteArray> read_shared_memory(QSharedMemory *segment)
{
    auto bytes = std::make_shared<QByteArray>();
    if (!segment || (!segment->isAttached() && !segment->attach(QSharedMemory::ReadWrite)))
        return bytes;
    segment->lock();
    *bytes = QByteArray(static_cast<const char *>(segment->constData()), segment->size());
    segment->unlock();
    segment->detach();
    return bytes;
}

bool write_shared_memory(QSharedMemory *segment, QBuffer *buffer)
{
    if (!segment || !buffer)
        return false;
    if (segment->isAttached())
        segment->detach();
    const QByteArray &data = buffer->data();
    if (!segment->create(static_cast<qsizetype>(data.size()), QSharedMemory::ReadWrite)) {
        log_line(QStringLiteral("Write share memory failed, Key = %1, Error = %2")
                     .arg(segment->key(), segment->errorString()),
                 true);
        return false;
    }
    segment->lock();
    std::memcpy(segment->data(), data.constData(), static_cast<size_t>(data.size()));
    segment->unlock();
    return true;
}

QString local_socket_path(const QString &name)
{
    return QFile::decodeName(QByteArray::fromStdString(platform::runtime_folder())) + u'/' + name;
}

QString previous_suite_dir()
{
    QString folder = QString::fromStdString(platform::install_location("ZORVIK", "ZORVIK ORVEX"));
    // An empty location is no folder: never the root.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString archiver_path()
{
    const QString own =
        application_dir() + QStringLiteral("7-Zip/") + QString::fromStdString(platform::program_file("7za.exe"));
    return QFileInfo(own).isExecutable() ? own : QStringLiteral("7zz");
}
