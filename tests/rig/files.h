#pragma once
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace rig {

/// The bytes of a file; empty when it cannot be read.
inline QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Whether a library of that file name is mapped into this process.
inline bool library_mapped(const QByteArray &file_name)
{
    return read_file(QStringLiteral("/proc/self/maps")).contains(file_name);
}

/// Writes a file, making its folder; false when that fails.
inline bool write_file(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// The suite's English texts by their ids, as the translator's catalogue holds them.
inline QJsonObject english_texts()
{
    return QJsonDocument::fromJson(read_file(QStringLiteral(ORVEX_SOURCE_DIR "/standins/verbano/en.json"))).object();
}

/// Everything that a log of the suite holds, its files in order.
inline QString log_text(const QString &folder)
{
    QString text;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        text += QString::fromUtf8(read_file(folder + u'/' + name));
    return text;
}

/// Copies a folder's files, keeping their mode bits; false when one could not be copied.
inline bool copy_folder(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

/// The dumps in a program's dump folder whose names are the local time of the crash,
/// "yyyy_MM_dd_hh_mm_ss.dmp", and that hold something.
inline QStringList time_named_dumps(const QString &folder)
{
    QStringList dumps;
    const QRegularExpression time_name(QStringLiteral("^\\d{4}(_\\d\\d){5}\\.dmp$"));
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        if (time_name.match(file.fileName()).hasMatch() && file.size() > 0)
            dumps.append(file.fileName());
    return dumps;
}

}
