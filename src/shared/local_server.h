#pragma once
// Where the main program's local server publishes its name, which changes with every start.
#include <QString>

/// The key of the name in ORVEX.ini, group "local_server_name".
inline const QString server_name_key = QStringLiteral("kv_orvex_ii");
/// The name that clients use when none is published; nothing ever listens under it.
inline const QString unpublished_server_name = QStringLiteral("DefaultOrvex2UpdateIPC");

/// The settings file that holds the name.
QString server_name_file();
/// The published name, or `fallback` when the file or the key is missing.
QString published_server_name(const QString &fallback = unpublished_server_name);
/// Publishes the name of a server that now listens.
void publish_server_name(const QString &name);
