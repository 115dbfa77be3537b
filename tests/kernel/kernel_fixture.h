#pragma once
// Runs the real kernel inside the test program, on the application folder of the build.
#include "kernel/orvex_kernel.h"
#include "shared/paths.h"

#include <QWidget>
#include <gtest/gtest.h>

class kernel_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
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
};
