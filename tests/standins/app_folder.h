#pragma once
// A kernel running on an application folder of the test's own: the build's libraries, linked in,
// and data that the test writes.
#include "kernel/orvex_kernel.h"
#include "rig/files.h"
#include "shared/paths.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

class app_folder_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(app(QStringLiteral("Plugin")));
        for (const char *library : {"Quillet.so", "Verbano.so", "Depotra.so", "Plugin/Annexor.so"})
            ASSERT_TRUE(
                QFile::link(QStringLiteral(ORVEX_APP_DIR "/") + QLatin1String(library), app(QLatin1String(library))));
        ASSERT_TRUE(QFile::link(QStringLiteral(ORVEX_TEST_PLUGINS "/RecordingPlugin.so"),
                                app(QStringLiteral("Plugin/RecordingPlugin.so"))));
        write_products(R"({"products": [{"type": 1, "name": "ORVEX_II", "folder": "ORVEX_II"}]})");
        override_application_dir(m_folder.path());
        kernel = new orvex_kernel_c(&window);
        kernel->init();
    }
    void TearDown() override
    {
        kernel->release();
        override_application_dir({});
    }

    QString app(const QString &path) const { return m_folder.path() + u'/' + path; }
    void write_products(const QByteArray &json)
    {
        ASSERT_TRUE(rig::write_file(app(QStringLiteral("Data/products.json")), json));
    }

    QWidget window;
    orvex_kernel_c *kernel = nullptr;

private:
    QTemporaryDir m_folder;
};
