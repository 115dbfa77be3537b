#pragma once
// Runs the real kernel inside the test program, on the application folder of the build.
#include "kernel/orvex_kernel.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

class kernel_fixture : public ::testing::Test {
protected:
    /// `quick_guide_seen`: the user closed the quick guide before, so that it does not cover the
    /// main window of a test about something else.
    explicit kernel_fixture(bool quick_guide_seen = false) : m_quick_guide_seen(quick_guide_seen)
    {
        // Every test is a first start: the settings that an earlier kernel of this process
        // stored (its language, the quick guide closed) are not this test's. What the test
        // itself stores before its start, and what a start stores for the next, stay.
        QDir(setting_dir()).removeRecursively();
    }

    void SetUp() override
    {
        // Written at the start, over whatever the test's own set-up stored or removed.
        if (m_quick_guide_seen)
            write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
        override_application_dir(application_dir);
        kernel = new orvex_kernel_c(&window);
        kernel->init();
    }
    void TearDown() override
    {
        if (kernel)
            kernel->release();
        kernel = nullptr;
        override_application_dir({});
    }

    QWidget window;
    orvex_kernel_c *kernel = nullptr;
    /// The installation that the kernel runs from, with a trailing slash.
    QString application_dir = QStringLiteral(ORVEX_APP_DIR "/");

private:
    bool m_quick_guide_seen;
};
