// The device manager page in the real kernel with the simulated devices and the sample module:
// the mouse's card with the module's picture, rows and menu, the other installed families as
// disconnected cards, and the page following an unplug. Screenshots of the page, a card's menu
// and the pop-up are saved for looking at.
#include "devices/sim_fixture.h"
#include "kernel/orvex_kernel.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "settings/device_manager/device_context_menu_fm.h"
#include "settings/device_manager/device_mgr_settings.h"
#include "settings/device_manager/device_mgr_settings_fm.h"
#include "settings/device_manager/module_panel_fm.h"
#include "settings/device_manager/page_frame.h"
#include "shared/kernel_access.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QAction>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTemporaryDir>

namespace {

constexpr u16 mouse_type = 301, spare_type = 304;

class live_page : public rig::simulated_devices {
protected:
    void SetUp() override
    {
        rig::simulated_devices::SetUp();
        write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
        // A copy of the application folder, whose device folders the test may add and remove.
        ASSERT_TRUE(app.isValid());
        ASSERT_TRUE(copy_dir(QStringLiteral(ORVEX_APP_DIR "/"), app.path() + u'/'));
        // The sample module's folders are the build's; the spare device is installed here.
        for (const char *folder :
             {"Data/Firmware/ORVEX_SIM_SPARE", "Data/Devices/ORVEX_SIM_SPARE", "Data/Images/ORVEX_SIM_SPARE/Graphics"})
            ASSERT_TRUE(QDir().mkpath(app.filePath(QLatin1String(folder))));
        override_application_dir(app.path() + u'/');
        kernel = new orvex_kernel_c(&window);
        kernel->init();
    }
    void TearDown() override
    {
        entry.reset();
        if (kernel)
            kernel->release();
        override_application_dir({});
        rig::simulated_devices::TearDown();
    }
    void save(QWidget *widget, const char *name) { rig::save_screenshot(widget, QString::fromLatin1(name)); }

    QTemporaryDir app;
    QWidget window;
    orvex_kernel_c *kernel = nullptr;
    std::unique_ptr<device_mgr_settings_c, release_deleter> entry{new device_mgr_settings_c(nullptr)};
};

TEST_F(live_page, shows_the_plugged_mouse_and_follows_its_unplug)
{
    ASSERT_TRUE(rig::simulator().plug("mouse"));
    ASSERT_TRUE(rig::wait_until([&] { return kernel->module_mgr()->find_module(mouse_type) != nullptr; }));

    page_frame frame;
    entry->show_form(&frame);
    frame.show();
    device_mgr_settings_fm_c *page = entry->form();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->connected_cards().keys(), QList<u16>{mouse_type});
    module_panel_fm_c *card = page->connected_cards().value(mouse_type);
    EXPECT_EQ(card->image_path(), QStringLiteral(":/sample_module/devices/mouse.png"));
    EXPECT_EQ(card->update_state(), module_panel_base_fm_c::state_current);
    ASSERT_EQ(card->menu()->actions().size(), 1);
    EXPECT_EQ(card->menu()->actions().first()->text(), QStringLiteral("Open the device page"));
    EXPECT_FALSE(page->disconnected_cards().isEmpty());
    EXPECT_FALSE(page->disconnected_cards().contains(mouse_type));
    ASSERT_TRUE(rig::wait_until([&] {
        return page->findChild<QLabel *>(QStringLiteral("lb_connected"))->text() == QStringLiteral("CONNECTED DEVICES");
    }));
    save(&frame, "device_manager_page");

    card->menu()->adjustSize();
    save(card->menu(), "device_manager_card_menu");
    // The spare device has been absent since the start; its folders are its own.
    ASSERT_TRUE(page->disconnected_cards().contains(spare_type));
    QPointer<module_panel_fm_c> absent = page->disconnected_cards().value(spare_type);
    absent->menu()->adjustSize();
    save(absent->menu(), "device_manager_uninstall_menu");
    absent->menu()->actions().first()->trigger();
    ASSERT_TRUE(rig::wait_until([&] { return absent.isNull(); }));
    EXPECT_FALSE(page->disconnected_cards().contains(spare_type));
    for (const char *gone :
         {"Data/Firmware/ORVEX_SIM_SPARE", "Data/Devices/ORVEX_SIM_SPARE", "Data/Images/ORVEX_SIM_SPARE"})
        EXPECT_FALSE(QFileInfo::exists(app.filePath(QLatin1String(gone)))) << gone;
    for (const char *kept : {"Data/Firmware/ORVEX_SAMPLE", "Data/Devices/ORVEX_SAMPLE/SampleModule.so", "Quillet.so"})
        EXPECT_TRUE(QFileInfo::exists(app.filePath(QLatin1String(kept)))) << kept;

    QWidget bubble;
    bubble.setObjectName(QStringLiteral("bubble"));
    bubble.setStyleSheet(QStringLiteral("QWidget#bubble{background-color: rgb(32, 39, 49);}"));
    auto *popup = new device_context_menu_fm_c(&bubble);
    popup->fill(mouse_type);
    (new QGridLayout(&bubble))->addWidget(popup);
    bubble.show();
    const QStringList texts = [&] {
        QStringList list;
        for (QLabel *label : popup->findChildren<QLabel *>())
            list.append(label->text());
        return list;
    }();
    EXPECT_TRUE(texts.contains(QStringLiteral("Firmware"))) << texts.join(u',').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("1.0.0"))) << "the firmware version of the build's firmware folder";
    EXPECT_TRUE(texts.contains(QStringLiteral("Profile 1")));
    save(&bubble, "device_manager_popup");

    ASSERT_TRUE(rig::simulator().unplug("mouse"));
    ASSERT_TRUE(rig::wait_until([&] { return page->connected_cards().isEmpty(); }));
    ASSERT_TRUE(rig::wait_until([&] { return page->disconnected_cards().contains(mouse_type); }));
    // A new card takes its state when it shows.
    EXPECT_TRUE(rig::wait_until([&] {
        return page->disconnected_cards().value(mouse_type)->update_state() ==
               module_panel_base_fm_c::state_disconnected;
    }));
    save(&frame, "device_manager_page_unplugged");
}

TEST_F(live_page, the_sample_module_exports_its_profiles)
{
    ASSERT_TRUE(rig::simulator().plug("mouse"));
    ASSERT_TRUE(rig::wait_until([&] { return kernel->module_mgr()->find_module(mouse_type) != nullptr; }));
    auto *usage = query<generic_usage_i>(kernel->module_mgr()->find_module(mouse_type));
    ASSERT_NE(usage, nullptr);
    const QString folder = data_dir() + QStringLiteral("export/");
    QDir().mkpath(folder);
    EXPECT_TRUE(usage->trigger(QStringLiteral("ExportProfiles"), make_payload(folder)));
    const settings_file exported(folder, QStringLiteral("Profiles.ini"));
    EXPECT_EQ(exported.value(QStringLiteral("Profile5"), QStringLiteral("Name")).toString(),
              QStringLiteral("Profile 5"));
    EXPECT_FALSE(usage->trigger(QStringLiteral("ExportProfiles"), {}));
}

} // namespace
