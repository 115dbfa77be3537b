// Kelvane Orvex II Updater: started by the main program from the prepared "Install/" folder, it
// replaces the installation with the update and starts the main program again.
#include "shared/crash_dumps.h"
#include "tools/updater/updater_window.h"
#include "widgets/base/suite_palette.h"

#include <QApplication>
#include <QCryptographicHash>

#include "platform/instance_lock.h"

int main(int argc, char *argv[])
{
    const QByteArray key = QCryptographicHash::hash("ZorvikOrvex2Updater", QCryptographicHash::Sha1).toHex();
    const auto guard = platform::instance_lock_i::take(key.toStdString());
    if (!guard)
        return 0;
    QApplication application(argc, argv);
    QApplication::setPalette(suite_palette());
    install_program_crash_dumps(QStringLiteral("Kelvane Orvex II Updater"));
    updater_window_c window;
    window.show();
    return application.exec();
}
