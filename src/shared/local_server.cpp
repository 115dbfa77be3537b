#include "shared/local_server.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

namespace {
const QString server_group = QStringLiteral("local_server_name");
}

QString server_name_file()
{
    return find_file(setting_dir(), QStringLiteral("ORVEX.ini"));
}

QString published_server_name(const QString &fallback)
{
    return settings_file(server_name_file()).value(server_group, server_name_key, fallback).toString();
}

void publish_server_name(const QString &name)
{
    settings_file published(server_name_file());
    published.set_value(server_group, server_name_key, name);
    // Nobody finds a server whose name is not there: second starts, the device service and the
    // updater would look for it in vain.
    if (!published.sync())
        log_line(QStringLiteral("The local server's name %1 could not be written to %2").arg(name, published.path()),
                 true);
}
