#pragma once
// Tests against the simulated devices: one simulator for the test program, chosen before the
// first use of the devices, and nothing plugged between tests.
#include "rig/device_simulator.h"

#include <QDir>
#include <gtest/gtest.h>

namespace rig {

inline device_simulator &simulator()
{
    static device_simulator *instance = [] {
        const QString socket = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("devices.sock"));
        qputenv("ORVEX_SIMULATED_DEVICES", socket.toUtf8());
        return new device_simulator(socket.toStdString());
    }();
    return *instance;
}

class simulated_devices : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(simulator().listening()); }
    void TearDown() override
    {
        for (const auto &model : standard_models())
            simulator().unplug(model.name);
    }
};

}
