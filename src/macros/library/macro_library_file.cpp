#include "macros/library/macro_library_file.h"

#include "macros/library/macro_stream.h"
#include "shared/byte_reader.h"
#include "shared/file_save.h"
#include "shared/log.h"
#include "shared/paths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString library_file_name = QStringLiteral("macro_list.dat");

}

macro_file_contents read_macro_file(const QString &path)
{
    macro_file_contents result;
    QFile file(path);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = macro_file_status::unreadable;
        return result;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    byte_reader in(bytes);
    const auto magic = in.u64();
    if (!magic) {
        result.status = macro_file_status::damaged;
        return result;
    }
    result.magic = *magic;
    if (static_cast<qint64>(*magic) != MACRO_FILE_MAGIC) {
        result.status = macro_file_status::wrong_magic;
        return result;
    }
    auto groups = read_macro_groups(QByteArrayView(bytes).sliced(in.position()));
    if (!groups) {
        result.status = macro_file_status::damaged;
        return result;
    }
    result.status = macro_file_status::loaded;
    result.groups = std::move(*groups);
    return result;
}

bool write_macro_file_atomically(const QString &path, const macro_group_list &groups, QString *error)
{
    // The file is replaced, not rewritten: the program may end at any moment, and a failed write
    // must leave the old library in place.
    return save_file(path, write_macro_file(groups), error);
}

macro_library_file_c::macro_library_file_c(const QString &folder)
    : m_folder(QDir(folder).absolutePath()), m_path(find_file(m_folder + u'/', library_file_name))
{}

bool macro_library_file_c::provide_default()
{
    QFile source(QString::fromLatin1(DEFAULT_MACRO_LIBRARY));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    return save_file(m_path, source.readAll());
}

bool macro_library_file_c::copy_already_kept() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const QString pattern = QFileInfo(m_path).fileName() + QStringLiteral(".*.bak");
    for (const QFileInfo &kept : QDir(m_folder).entryInfoList({pattern}, QDir::Files)) {
        QFile copy(kept.filePath());
        if (kept.size() == bytes.size() && copy.open(QIODevice::ReadOnly) && copy.readAll() == bytes)
            return true;
    }
    return false;
}

void macro_library_file_c::keep_copy_aside(const QString &why)
{
    // A damaged library is left in place until a change replaces it, so each start finds it
    // again: one copy of its bytes is enough.
    if (copy_already_kept())
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString copy = m_path + QLatin1Char('.') + stamp + QStringLiteral(".bak");
    for (int n = 2; QFile::exists(copy); ++n)
        copy = m_path + QLatin1Char('.') + stamp + QLatin1Char('_') + QString::number(n) + QStringLiteral(".bak");
    if (copy_file_replacing(m_path, copy))
        log_line(QStringLiteral("The macro library %1 is kept as %2.").arg(why, copy), true);
    else
        log_line(QStringLiteral("The macro library %1 could not be kept as %2.").arg(why, copy), true);
}

macro_group_list macro_library_file_c::load()
{
    log_line(QStringLiteral("Initial macro manager."));
    if (!QDir().mkpath(m_folder))
        log_line(QStringLiteral("The macro folder %1 could not be made.").arg(m_folder), true);
    if (!QFile::exists(m_path) && !provide_default())
        log_line(QStringLiteral("The default macro library could not be copied to %1.").arg(m_path), true);

    macro_file_contents file = read_macro_file(m_path);
    switch (file.status) {
    case macro_file_status::missing:
    case macro_file_status::unreadable:
        log_line(QStringLiteral("Load macro file version failed, file : %1").arg(m_path));
        // Nothing is loaded. A folder that takes no default copy (a full volume) may still take
        // the few bytes of an empty library: the session's library counts as saved until the
        // user changes it, so that the next start copies the default library again.
        m_digest = macro_library_digest({});
        return {};
    case macro_file_status::wrong_magic:
        log_line(QStringLiteral("Macro version is not compatible, loaded version : %1").arg(file.magic));
        keep_copy_aside(QStringLiteral("of another version"));
        return {};
    case macro_file_status::damaged:
        log_line(QStringLiteral("Load macro dat failed."), true);
        keep_copy_aside(QStringLiteral("that could not be read"));
        break;
    case macro_file_status::loaded:
        log_line(QStringLiteral("Load macro dat success."), true);
        break;
    }
    m_digest = macro_library_digest(file.groups);
    log_line(QStringLiteral("Initial macro manager finish."));
    return std::move(file.groups);
}

bool macro_library_file_c::save(const macro_group_list &groups)
{
    const QByteArray body = write_macro_groups(groups);
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex());
    if (digest == m_digest)
        return true;
    QString error;
    if (!save_file(m_path, with_macro_magic(body), &error)) {
        // The file could not even be begun where the library is a folder or its folder is
        // read-only; otherwise the volume refused the bytes.
        if (QFileInfo(m_path).isDir() || !QFileInfo(m_folder).isWritable()) {
            log_line(QStringLiteral("save_macro_dat, can not open the file: ") + m_path, true);
            qDebug().noquote()
                << QStringLiteral("[MACRO_PERSIST_DBG] save_macro_dat: FAILED to open file for write: %1").arg(m_path);
        } else {
            log_line(QStringLiteral("save_macro_dat, can not write the file: %1 (%2)").arg(m_path, error), true);
            qDebug().noquote() << QStringLiteral("[MACRO_PERSIST_DBG] save_macro_dat: FAILED to write %1").arg(m_path);
        }
        return false;
    }
    m_digest = digest;
    qDebug().noquote() << QStringLiteral("[MACRO_PERSIST_DBG] save_macro_dat: wrote %1 to %2, groups=%3")
                              .arg(groups.size())
                              .arg(m_path)
                              .arg(groups.size());
    return true;
}
