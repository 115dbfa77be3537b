#pragma once
// A device simulator of the test's own with the given devices plugged in, named to the suite through
// ORVEX_SIMULATED_DEVICES.
#include "rig/device_simulator.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace rig {

/// The simulator on SOCKET_NAME in the runtime folder with DEVICES plugged in; null, after a failure
/// that says why, when it doesn't listen or a device can't be plugged.
inline std::unique_ptr<device_simulator> plug_simulated_devices(const char *socket_name,
                                                                std::initializer_list<const char *> devices)
{
    const QString socket = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QLatin1String(socket_name));
    auto simulator = std::make_unique<device_simulator>(socket.toStdString());
    if (!simulator->listening()) {
        ADD_FAILURE() << "the simulator does not listen on " << socket.toStdString();
        return nullptr;
    }
    for (const char *device : devices) {
        if (!simulator->plug(device)) {
            ADD_FAILURE() << "the simulator does not plug " << device;
            return nullptr;
        }
    }
    qputenv("ORVEX_SIMULATED_DEVICES", QFile::encodeName(socket));
    return simulator;
}

}
