#pragma once
// Runs the real kernel inside the test program, on the application folder of the build.
#include "kernel/orvex_kernel.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>

class kernel_fixture : public ::testing::Test {
protected:
    /// `quick_guide_seen`: the user closed the quick guide before, so that it does not cover the
    /// main window of a test about something else.
    explicit kernel_fixture(bool quick_guide_seen = false) : m_quick_guide_seen(quick_guide_seen) {}

    void SetUp() override
    {
        // Whether the user closed the quick guide before, whatever an earlier test in this
        // process left; a first start finds no settings file.
        const QString settings = setting_dir() + QStringLiteral("OrvexSettings.ini");
        if (m_quick_guide_seen || QFileInfo::exists(settings))
            write_settings_int(settings, QStringLiteral("Tutorial"), m_quick_guide_seen ? 1 : 0);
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
