// Kelvane Device Service: the main program's helper that reports the processor's temperature,
// the sound endpoints' formats and the mouse's buttons over the main program's local socket.
#include "shared/log.h"
#include "shared/paths.h"
#include "tools/deviceservice/device_service.h"

#include <QCoreApplication>
#include <QFile>

#include "platform/crash_dump.h"

namespace {

/// Names the folder of this program's dumps.
const QString program_name = QStringLiteral("Kelvane Device Service");

void install_crash_dumps()
{
    platform::crash_handler_settings settings;
    settings.folder = QFile::encodeName(data_dir() + QStringLiteral("dmp/") + program_name).toStdString();
    settings.name = platform::crash_handler_settings::naming::local_time;
    settings.describe_signal = true;
    platform::install_crash_handler(settings);
}

} // namespace

int main(int argc, char *argv[])
{
    // No application or organisation name: the data folder is the main program's.
    QCoreApplication application(argc, argv);
    install_crash_dumps();
    program_log().open(data_dir(), QStringLiteral("DeviceService"));
    device_service_c service;
    return application.exec();
}
