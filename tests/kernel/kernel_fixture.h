#pragma once
// Runs the real kernel inside the test program, on the application folder of the build.
#include "kernel/orvex_kernel.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QWidget>
#include <gtest/gtest.h>

class kernel_fixture : public ::testing::Test {
protected:
    /// `quick_guide_seen`: the user closed the quick guide before, so that it does not cover the
    /// main window of a test about something else.
    explicit kernel_fixture(bool quick_guide_seen = false) : m_quick_guide_seen(quick_guide_seen) {}

    void SetUp() override
    {
        if (m_quick_guide_seen)
            write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
        override_application_dir(QStringLiteral(ORVEX_APP_DIR));
        kernel = new orvex_kernel_c(&window);
        kernel->init();
    }
    void TearDown() override
    {
        kernel->release();
        override_application_dir({});
    }

    QWidget window;
    orvex_kernel_c *kernel = nullptr;

private:
    bool m_quick_guide_seen;
};
