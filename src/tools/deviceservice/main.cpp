// Kelvane Device Service: the main program's helper that reports the processor's temperature,
// the sound endpoints' formats and the mouse's buttons over the main program's local socket.
#include "platform/processes.h"
#include "shared/crash_dumps.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "tools/deviceservice/device_service.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    platform::start_program();
    // No application or organisation name: the data folder is the main program's.
    QCoreApplication application(argc, argv);
    install_program_crash_dumps(QStringLiteral("Kelvane Device Service"));
    program_log().open(data_dir(), QStringLiteral("DeviceService"));
    device_service_c service;
    return application.exec();
}
