// The overlays in the real kernel over the real main window, with the simulated devices: the offer
// of the previous suite for two devices of one model, made once, and the pages of the migration
// and transfer-back overlays as the monitor link's answers would show them. Screenshots of each
// page are saved for looking at.
#include "devices/modules/module_mgr.h"
#include "devices/sim_fixture.h"
#include "kernel/orvex_kernel.h"
#include "mainwindow/orvex_kernel_fm.h"
#include "rig/browser.h"
#include "rig/message_recorder.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "settings/device_manager/device_mgr_settings.h"
#include "settings/migration/download_orvex_1_overlay_fm.h"
#include "settings/migration/migration_overlay_fm.h"
#include "settings/migration/orvex_1_transfer_overlay_fm.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

constexpr quint32 classic = 0x3A170F01, classic_wireless = 0x3A170F02;
constexpr u16 mouse_type = 301;

class live_overlays : public rig::simulated_devices {
protected:
    void SetUp() override
    {
        rig::simulated_devices::SetUp();
        ASSERT_TRUE(deployment.isValid());
        QFile file(deployment.filePath(QStringLiteral("deployment.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Links]\ndownload_host=downloads.kelvane.test\n");
        file.close();
        qputenv("ORVEX_DEPLOYMENT", QFile::encodeName(file.fileName()));
        QFile::remove(settings_path());
        write_settings_int(settings_path(), QStringLiteral("Tutorial"), 1);
        override_application_dir(QStringLiteral(ORVEX_APP_DIR "/"));
        kernel = new orvex_kernel_c(&window);
        kernel->init();
        kernel->show_main_window();
        ASSERT_NE(kernel->main_form(), nullptr);
        default_size = kernel->main_form()->size();
    }
    void TearDown() override
    {
        entry.reset();
        if (kernel)
            kernel->release();
        override_application_dir({});
        qunsetenv("ORVEX_DEPLOYMENT");
        rig::simulated_devices::TearDown();
    }
    static QString settings_path() { return setting_dir() + QStringLiteral("OrvexSettings.ini"); }
    module_mgr_c *modules() const { return dynamic_cast<module_mgr_c *>(kernel->module_mgr()); }
    /// The main window at its default and its minimum size, with what its overlay host shows; under
    /// QT_SCALE_FACTOR the file names tell the scale.
    void shoot(const char *name)
    {
        orvex_kernel_fm_c *window = kernel->main_form();
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
        for (const QSize size : {default_size, window->minimumSize()}) {
            window->resize(size);
            QCoreApplication::processEvents();
            const QString shot = QStringLiteral("migration_live_%1_%2%3")
                                     .arg(QLatin1String(name))
                                     .arg(size.width())
                                     .arg(scale.isEmpty() ? QString() : QStringLiteral("_x") + scale);
            rig::save_screenshot(window->grab(), shot);
        }
        window->resize(default_size);
        QCoreApplication::processEvents();
    }
    static QAbstractButton *button(QWidget *overlay, const char *name)
    {
        return overlay->findChild<QAbstractButton *>(QLatin1String(name));
    }
    static bool faded_in(overlay_form_c *overlay)
    {
        return overlay->isVisible() && overlay->fade_animation()->state() == QAbstractAnimation::Stopped &&
               overlay->fade_effect()->opacity() == 1.0;
    }

    QTemporaryDir deployment;
    QWidget window;
    orvex_kernel_c *kernel = nullptr;
    QSize default_size;
    std::unique_ptr<device_mgr_settings_c, release_deleter> entry{new device_mgr_settings_c(nullptr)};
};

TEST_F(live_overlays, two_devices_of_one_model_give_one_offer_once)
{
    rig::message_recorder checks{MSG_MODULE_TYPES_AVAILABLE};
    rig::browser opener;
    ASSERT_TRUE(rig::simulator().plug("classic"));
    ASSERT_TRUE(rig::simulator().plug("classic_wireless"));
    ASSERT_TRUE(rig::wait_until([&] {
        auto *offer = qobject_cast<download_orvex_1_overlay_fm_c *>(modules()->legacy_overlay());
        return offer && faded_in(offer) && offer->shown_devices().size() == 2;
    }));
    auto *offer = qobject_cast<download_orvex_1_overlay_fm_c *>(modules()->legacy_overlay());
    ASSERT_EQ(offer->rows().size(), 1);
    EXPECT_EQ(offer->rows()[0]->toPlainText(), QStringLiteral(" \u2022 Orvex Sim Classic"));
    EXPECT_EQ(offer->shown_devices(), (QList<quint32>{classic, classic_wireless}));
    shoot("download_offer");

    QPointer<download_orvex_1_overlay_fm_c> watched(offer);
    button(offer, "btn_download")->click();
    ASSERT_TRUE(rig::wait_until([&] { return watched.isNull() && modules()->legacy_overlay() == nullptr; }));
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl(QStringLiteral(
                                 "https://downloads.kelvane.test/support/generated/software/0-76/zorvik-orvex.zip"))});
    QList<quint32> remembered;
    ASSERT_TRUE(read_settings_u32_list(settings_path(), QStringLiteral("Orvex1Devices"), remembered));
    EXPECT_EQ(remembered, (QList<quint32>{classic, classic_wireless}));

    // Plugged in again, they are not offered again.
    const int before = checks.count(MSG_MODULE_TYPES_AVAILABLE);
    ASSERT_TRUE(rig::simulator().unplug("classic"));
    ASSERT_TRUE(rig::simulator().plug("classic"));
    ASSERT_TRUE(rig::wait_until([&] { return checks.count(MSG_MODULE_TYPES_AVAILABLE) > before; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(modules()->legacy_overlay(), nullptr);
}

TEST_F(live_overlays, pages_of_the_migration_and_transfer_back_overlays)
{
    rig::message_recorder requests{MSG_MIGRATION_REQUEST};
    ASSERT_TRUE(rig::simulator().plug("mouse"));
    ASSERT_TRUE(rig::wait_until([&] { return kernel->module_mgr()->find_module(mouse_type) != nullptr; }));

    entry->show_migration_overlay();
    migration_overlay_fm_c *migration = entry->migration_overlay();
    ASSERT_NE(migration, nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return faded_in(migration); }));
    shoot("migration_start");
    button(migration, "btn_transfer")->click();
    ASSERT_TRUE(rig::wait_until([&] { return requests.count(MSG_MIGRATION_REQUEST) == 1; }));
    ASSERT_TRUE(rig::wait_until([&] { return migration->rotation_angle() > 30; }));
    shoot("migration_processing");
    // What the link answers when no monitor runs.
    post_message(MSG_MIGRATION_REPLY, make_payload(false, qint16(2), qint32(0)));
    ASSERT_TRUE(rig::wait_until([&] { return migration->current_page()->objectName() == "tab_failed"; }));
    shoot("migration_failure");
    button(migration, "btn_try_again")->click();
    post_message(MSG_MIGRATION_REPLY, make_payload(true, qint16(0), qint32(1), qint16(mouse_type)));
    ASSERT_TRUE(rig::wait_until([&] { return migration->current_page()->objectName() == "tab_final"; }));
    shoot("migration_success");
    ASSERT_TRUE(rig::wait_until([&] { return entry->migration_overlay() == nullptr; }));

    entry->show_transfer_overlay(mouse_type);
    orvex_1_transfer_overlay_fm_c *transfer = entry->transfer_overlay();
    ASSERT_NE(transfer, nullptr);
    shoot("transfer_start");
    button(transfer, "btn_transfer")->click();
    ASSERT_TRUE(rig::wait_until([&] { return transfer->rotation_angle() > 30; }));
    shoot("transfer_processing");
    post_message(MSG_MIGRATION_REPLY, make_payload(false, qint16(3), qint32(0)));
    ASSERT_TRUE(rig::wait_until([&] { return transfer->current_page()->objectName() == "tab_failed"; }));
    shoot("transfer_failure");
    button(transfer, "btn_try_again")->click();
    post_message(MSG_MIGRATION_REPLY, make_payload(true, qint16(0), qint32(1), qint16(mouse_type)));
    ASSERT_TRUE(rig::wait_until([&] { return transfer->current_page()->objectName() == "tab_final"; }));
    shoot("transfer_success");
    ASSERT_TRUE(rig::wait_until([&] { return entry->transfer_overlay() == nullptr; }));
}

} // namespace
