#include "shared/crash_dumps.h"
#include "shared/paths.h"

#include <QFile>

#include "platform/crash_dump.h"

void install_program_crash_dumps(const QString &program_name)
{
    platform::crash_handler_settings settings;
    settings.folder = QFile::encodeName(data_dir() + QStringLiteral("dmp/") + program_name).toStdString();
    settings.name = platform::crash_handler_settings::naming::local_time;
    settings.describe_signal = true;
    platform::install_crash_handler(settings);
}
