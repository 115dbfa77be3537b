// Kelvane Orvex II Updater: started by the main program from the prepared "Install/" folder, it
// replaces the installation with the update and starts the main program again.
#include "shared/paths.h"
#include "tools/updater/updater_window.h"
#include "widgets/base/suite_palette.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>

#include "platform/crash_dump.h"
#include "platform/instance_lock.h"

namespace {

const QString program_name = QStringLiteral("Kelvane Orvex II Updater");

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
    const QByteArray key = QCryptographicHash::hash("ZorvikOrvex2Updater", QCryptographicHash::Sha1).toHex();
    const auto guard = platform::instance_lock_i::take(key.toStdString());
    if (!guard)
        return 0;
    QApplication application(argc, argv);
    QApplication::setPalette(suite_palette());
    install_crash_dumps();
    updater_window_c window;
    window.show();
    return application.exec();
}
