#pragma once
// Every file of the user's or the suite's is written through here.
#include <QByteArray>
#include <QFileDevice>
#include <QString>

/// Replaces the file at `path` with `bytes`, making its folder when it is missing. The bytes go to
/// a new file beside it, flushed to the disk and renamed over the old one, so that the program
/// ending at any moment leaves the old file or the new one, whole. False, with the reason in
/// `error`, when it could not be replaced; the old file is then as it was. `opened`, when given,
/// tells whether the new file could be made at all, before anything was written.
bool save_file(const QString &path, const QByteArray &bytes, QString *error = nullptr, bool *opened = nullptr);
/// The same with the permissions `permissions` for the new file.
bool save_file(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions,
               QString *error = nullptr);

/// Removes the new files that saves killed before their rename left in `folder` and below it.
void remove_save_leftovers(const QString &folder);
