#pragma once
// Cache files of the content clients. A file is replaced as a whole or not at all: a reader never
// meets half of one, and a failed write leaves the previous file.
#include <QByteArray>
#include <QJsonDocument>
#include <QString>

/// Writes the bytes to a temporary file beside `path` and renames it over `path`, making the
/// folder when missing. False, with the old file in place, on any failure.
bool store_cache_file(const QString &path, const QByteArray &bytes);
/// The same for a JSON document.
bool store_json_file(const QString &path, const QJsonDocument &document,
                     QJsonDocument::JsonFormat format = QJsonDocument::Indented);
