#pragma once
// The previous suite as the tests of a whole migration meet it: simulated devices of which the
// mouse is the previous suite's, and the previous suite's installation with that mouse's profiles.
#include "platform/install_record.h"
#include "rig/device_simulator.h"
#include "shared/settings_accessors.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <memory>

namespace previous_suite {

inline constexpr quint16 mouse = 301, keyboard = 302;

/// A simulator on `socket_name` in the runtime folder, with the mouse (the previous suite's) and
/// the keyboard plugged, named to the kernel that starts next; null when it could not start.
inline std::unique_ptr<rig::device_simulator> plug_devices(const QString &socket_name)
{
    const QString socket = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(socket_name);
    auto simulator = std::make_unique<rig::device_simulator>(socket.toStdString());
    if (!simulator->listening())
        return nullptr;
    for (rig::sim_model model : rig::standard_models())
        if (model.name == "mouse") {
            model.previous_suite = true;
            simulator->add_model(model);
        }
    for (const char *device : {"mouse", "keyboard"})
        if (!simulator->plug(device))
            return nullptr;
    qputenv("ORVEX_SIMULATED_DEVICES", QFile::encodeName(socket));
    return simulator;
}

/// The previous suite installed in `folder`, keeping the mouse's third profile active.
inline bool install(const QString &folder)
{
    const QString data = folder + QStringLiteral("/data/") + get_product_label(mouse);
    if (!QDir().mkpath(data))
        return false;
    QSettings profiles(data + QStringLiteral("/Profiles.ini"), QSettings::IniFormat);
    profiles.setValue(QStringLiteral("General/Active"), 3);
    profiles.sync();
    return platform::set_install_value("ZORVIK", "ZORVIK ORVEX", "InstallLocation", folder.toStdString(), true);
}

/// Forgets the devices and the installation.
inline void remove()
{
    qunsetenv("ORVEX_SIMULATED_DEVICES");
    platform::remove_install_entry("ZORVIK", "ZORVIK ORVEX");
}

} // namespace previous_suite
