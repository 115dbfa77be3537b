// Kelvane Orvex II Updater: started by the main program from the prepared "Install/" folder, it
// replaces the installation with the update and starts the main program again.
#include "platform/instance_lock.h"
#include "platform/processes.h"
#include "shared/crash_dumps.h"
#include "tools/updater/main_window.h"
#include "widgets/base/suite_palette.h"

#include <QApplication>
#include <QCryptographicHash>

int main(int argc, char *argv[])
{
    platform::start_program();
    const QByteArray key = QCryptographicHash::hash("ZorvikOrvex2Updater", QCryptographicHash::Sha1).toHex();
    const auto guard = platform::instance_lock_i::take(key.toStdString());
    if (!guard)
        return 0;
    QApplication application(argc, argv);
    QApplication::setPalette(suite_palette());
    install_program_crash_dumps(QStringLiteral("Kelvane Orvex II Updater"));
    MainWindow window;
    window.show();
    return application.exec();
}
