// The cards: the suite card through a download, the device card's update states, picture and
// menus, and the device pop-up.
#include "device_host.h"
#include "platform/install_record.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "settings/device_manager/device_context_menu_fm.h"
#include "settings/device_manager/module_panel_fm.h"
#include "settings/device_manager/orvex_panel_fm.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr u16 mouse = 301, dongle = 305, headset = 501;

template <class W = QWidget>
W *child(QWidget *parent, const char *name)
{
    return parent->findChild<W *>(QLatin1String(name));
}

class cards_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.products.names = {{mouse, {QStringLiteral("ORVEX M1"), QStringLiteral("Wireless")}}};
        QDir(update_dir()).removeRecursively();
    }
    void TearDown() override { QDir(update_dir()).removeRecursively(); }

    /// Records a downloaded package version for the mouse, as the update client does.
    void downloaded(const QString &prefix, const QString &version)
    {
        QDir().mkpath(update_dir());
        settings_file file(update_dir(), QStringLiteral("Update.ini"));
        file.set_value(QStringLiteral("T%1").arg(mouse), prefix + QStringLiteral("_file_version"), version);
        ASSERT_TRUE(file.sync());
    }

    device_host host;
};

TEST_F(cards_test, the_suite_card_follows_a_download_from_found_to_ready)
{
    QWidget frame;
    frame.setObjectName(QStringLiteral("frame"));
    frame.setStyleSheet(QStringLiteral("QWidget#frame{background-color: rgb(18, 21, 26);}"));
    auto *grid = new QGridLayout(&frame);
    auto &card = *new orvex_panel_fm_c(nullptr, &frame);
    card.init(1, true);
    grid->addWidget(&card);
    frame.resize(600, 240);
    frame.show();
    auto *button = child<QPushButton>(&card, "btn_update");
    auto *status = child<QLabel>(&card, "lb_version_description");
    EXPECT_EQ(card.update_state(), module_panel_base_fm_c::state_current);
    EXPECT_FALSE(button->isVisible());

    host.updater.found = true;
    host.updater.tell([](auto *l) { l->on_search_finished(); });
    EXPECT_EQ(card.update_state(), module_panel_base_fm_c::state_available);
    EXPECT_EQ(button->text(), QStringLiteral("Download"));
    button->click();
    EXPECT_EQ(host.updater.downloads, 1);

    host.updater.tell([](auto *l) { l->on_download_started(); });
    EXPECT_EQ(card.update_state(), module_panel_base_fm_c::state_downloading);
    EXPECT_EQ(button->text(), QStringLiteral("Cancel"));
    host.updater.tell([](auto *l) { l->on_download_progress(42); });
    EXPECT_EQ(status->text(), QStringLiteral("Downloading[42%]"));
    rig::save_screenshot(frame.grab(), QStringLiteral("suite_card_downloading"));

    button->click();
    EXPECT_EQ(host.updater.cancels, 1);
    EXPECT_FALSE(button->isEnabled());
    host.updater.downloading = false;
    host.updater.tell([](auto *l) { l->on_download_finished(false); });
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("Download"));
    EXPECT_EQ(status->text(), QStringLiteral("New update available"));

    host.updater.ready = true;
    host.updater.tell([](auto *l) { l->on_download_finished(true); });
    EXPECT_EQ(button->text(), QStringLiteral("Restart"));
    button->click();
    EXPECT_EQ(host.updater.installs, 1);
    EXPECT_EQ(card.update_state(), module_panel_base_fm_c::state_installing);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(child(&card, "btn_info")->isVisible());

    child<QPushButton>(&card, "btn_option")->click();
    ASSERT_EQ(host.posts(MSG_SHOW_CHANGE_LOG), 1);
}

TEST_F(cards_test, a_device_card_shows_an_update_only_when_its_packages_are_whole)
{
    test_module &module = host.modules.plug(mouse);
    host.products.related = {{mouse, {mouse, dongle}}};
    host.updater.ready = true;
    struct row {
        const char *dll, *images, *dongle_firmware;
        u16 module_state;
        int state;
    } rows[] = {
        {"1.1.0.0", "1.0.0.0", nullptr, 0, module_panel_base_fm_c::state_available},
        // No pictures downloaded: nothing pending, whatever the library.
        {"1.1.0.0", "0.0.0.0", nullptr, 0, module_panel_base_fm_c::state_current},
        {"1.0.0.0", "1.0.0.0", "1.0.1", 0, module_panel_base_fm_c::state_available},
        {"1.0.0.0", "1.0.0.0", "0.0.0.0", 0, module_panel_base_fm_c::state_current},
        // A missing trailing segment ranks below an explicit 0.
        {"1.0.0.0.0", "1.0.0.0", nullptr, 0, module_panel_base_fm_c::state_available},
        {"1.0.0.0", "1.0.0.0", nullptr, 5, module_panel_base_fm_c::state_available},
        {"1.1.0.0", "1.0.0.0", nullptr, 8, module_panel_base_fm_c::state_previous_suite},
    };
    for (const row &r : rows) {
        QDir(update_dir()).removeRecursively();
        downloaded(QStringLiteral("Dll"), QLatin1String(r.dll));
        downloaded(QStringLiteral("Images"), QLatin1String(r.images));
        if (r.dongle_firmware)
            downloaded(QStringLiteral("Firmware_3a10_%1").arg(dongle, 4, 16, QLatin1Char('0')),
                       QLatin1String(r.dongle_firmware));
        module.state = r.module_state;
        module_panel_fm_c card(nullptr);
        card.init(mouse, true);
        card.show();
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(r.dll), QLatin1String(r.images))
                         .arg(r.module_state)
                         .toStdString());
        EXPECT_EQ(card.update_state(), r.state);
        const bool button = r.state == module_panel_base_fm_c::state_available;
        EXPECT_EQ(child(&card, "btn_update")->isVisible(), button);
        EXPECT_EQ(child(&card, "btn_option")->isVisible(), r.module_state != 8);
        if (button) {
            child<QPushButton>(&card, "btn_update")->click();
            EXPECT_EQ(module.updates, 1);
            module.updates = 0;
        }
    }
}

TEST_F(cards_test, names_that_do_not_fit_are_cut_inside_the_second_line)
{
    const QString long_line = QStringLiteral("Wireless edition ").repeated(8);
    host.products.names[mouse] = {QStringLiteral("M1"), long_line};
    host.modules.plug(mouse);
    module_panel_fm_c card(nullptr);
    card.init(mouse, true);
    card.resize(549, 210);
    card.show();
    EXPECT_EQ(child<QLabel>(&card, "lb_module_name")->text(), QStringLiteral("M1"));
    const QString second = child<QLabel>(&card, "lb_module_version")->text();
    EXPECT_TRUE(second.endsWith(QStringLiteral("..."))) << second.toStdString();
    EXPECT_TRUE(long_line.startsWith(second.chopped(3)));
}

TEST_F(cards_test, a_disconnected_card_shows_its_disabled_picture_dimmed_or_a_placeholder)
{
    QTemporaryDir metadata;
    QDir(metadata.path()).mkpath(QStringLiteral("Graphics/a/b"));
    for (const char *name :
         {"Graphics/a/b/M1_RED_disable.png", "Graphics/a/b/M1_BLACK_Disable.png", "Graphics/a/b/M1_BLACK.png"}) {
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        image.save(metadata.filePath(QLatin1String(name)));
    }
    host.products.metadata[mouse] = metadata.path() + u'/';
    host.products.categories[headset] = 2;

    EXPECT_EQ(module_panel_fm_c::find_disabled_image(QStringLiteral("black"),
                                                     metadata.filePath(QStringLiteral("Graphics")), 5),
              metadata.filePath(QStringLiteral("Graphics/a/b/M1_BLACK_Disable.png")));
    EXPECT_EQ(module_panel_fm_c::find_disabled_image(QStringLiteral("black"),
                                                     metadata.filePath(QStringLiteral("Graphics")), 1),
              QString());

    module_panel_fm_c card(nullptr);
    card.init(mouse, false);
    EXPECT_EQ(card.image_path(), metadata.filePath(QStringLiteral("Graphics/a/b/M1_BLACK_Disable.png")));
    EXPECT_EQ(card.update_state(), module_panel_base_fm_c::state_current);
    card.show();
    EXPECT_EQ(card.update_state(), module_panel_base_fm_c::state_disconnected);
    // Dimmed: white turned to white under translucent black.
    EXPECT_LT(qRed(card.picture().toImage().pixel(60, 60)), 200);

    module_panel_fm_c other(nullptr);
    other.init(headset, false);
    EXPECT_EQ(other.image_path(), QStringLiteral("://resource/graphic/placeholder/headset-general-145x130.png"));
    EXPECT_FALSE(other.picture().isNull());
}

TEST_F(cards_test, the_module_menu_posts_the_entry_id_and_its_rebuilds_free_the_old_actions)
{
    test_module &module = host.modules.plug(mouse);
    module.entries = {{QStringLiteral("Export profiles"), QStringLiteral("://resource/graphic/icons/trash.png"), 91},
                      {QStringLiteral("Zero"), {}, 0}};
    module_panel_fm_c card(nullptr);
    card.init(mouse, true);
    ASSERT_EQ(card.menu()->actions().size(), 2);
    QPointer<QAction> first = card.menu()->actions().first();
    EXPECT_EQ(first->text(), QStringLiteral("Export profiles"));
    first->trigger();
    card.menu()->actions().at(1)->trigger();
    ASSERT_EQ(host.posts(91), 1);
    EXPECT_EQ(host.posted.at(0).second, QByteArray("\x01\x2d", 2));
    EXPECT_EQ(host.posts(0), 1);

    // The option button opens the menu 9 pixels right of the button's place in its frame, taken on the card;
    // on a screen too narrow for it there (a small one at twice the scale), Qt moves it left to stay on it.
    card.show();
    auto *option = child<QPushButton>(&card, "btn_option");
    ASSERT_NE(option->parentWidget(), &card) << "the button lies in a frame of its own";
    option->click();
    ASSERT_TRUE(rig::wait_until([&] { return card.menu()->isVisible(); }));
    const QPoint asked = card.mapToGlobal(option->pos() + QPoint(9, 0));
    const QRect screen = card.menu()->screen()->geometry();
    EXPECT_EQ(card.menu()->pos(), QPoint(std::min(asked.x(), screen.right() + 1 - card.menu()->width()), asked.y()));
    card.menu()->hide();

    host.post(MSG_MODULE_REQUEST, QByteArray("\x01\x2d", 2));
    ASSERT_TRUE(rig::wait_until([&] { return first.isNull(); }));
    EXPECT_EQ(card.menu()->actions().size(), 2);

    // A connected type without its module: the option button asks for the change log.
    module_panel_fm_c missing(nullptr);
    missing.init(headset, true);
    EXPECT_TRUE(missing.menu()->actions().isEmpty());
    child<QPushButton>(&missing, "btn_option")->click();
    EXPECT_EQ(host.posts(MSG_SHOW_CHANGE_LOG), 1);
    EXPECT_FALSE(child(&missing, "btn_update")->isVisibleTo(&missing));
}

TEST_F(cards_test, the_popup_shows_connection_battery_and_rows)
{
    test_module &module = host.modules.plug(mouse);
    module.battery = false;
    module.kind = 3;
    module.connection = QStringLiteral("Bluetooth Low Energy");
    module.rows = {{QStringLiteral("Vendor ID"), QStringLiteral("3a10")},
                   {QStringLiteral("Firmware"), QStringLiteral("1.2")}};
    device_context_menu_fm_c popup;
    popup.fill(mouse);
    auto *connection = child<QLabel>(&popup, "lb_connection");
    EXPECT_EQ(connection->text(), QStringLiteral("CONNECTION"));
    EXPECT_FALSE(child(&popup, "wg_battery")->isVisibleTo(&popup));
    EXPECT_EQ(popup.size(), QSize(320, connection->height() + 48 + 2 * 34 + 5));
    const QList<QLabel *> labels =
        child(&popup, "wg_content")->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    const auto row =
        std::find_if(labels.begin(), labels.end(), [](QLabel *l) { return l->text() == QStringLiteral("Vendor ID"); });
    ASSERT_NE(row, labels.end());
    EXPECT_EQ((*row)->y(), connection->geometry().bottom() + 1 + 24);
    // A long connection name moves left and widens to its text.
    EXPECT_GT(child(&popup, "lb_connect_name")->width(), 70);

    struct colour_row {
        int level;
        bool charging;
        QColor colour;
    } colours[] = {{50, false, QColor(253, 254, 62)},
                   {51, false, QColor(0, 255, 116)},
                   {25, false, QColor(255, 68, 131)},
                   {5, true, QColor(161, 255, 251)}};
    for (const colour_row &c : colours)
        EXPECT_EQ(device_context_menu_fm_c::battery_color(c.level, c.charging), c.colour) << c.level;
}

TEST_F(cards_test, the_previous_suite_is_found_by_its_install_record_and_an_empty_location_is_none)
{
    EXPECT_EQ(module_panel_base_fm_c::find_previous_suite_folder(), QString());
    ASSERT_TRUE(platform::set_install_value("ZORVIK", "ZORVIK ORVEX", "InstallLocation", "", true));
    EXPECT_EQ(module_panel_base_fm_c::find_previous_suite_folder(), QString());
    ASSERT_TRUE(platform::set_install_value("ZORVIK", "ZORVIK ORVEX", "InstallLocation", "/opt/zorvik orvex"));
    EXPECT_EQ(module_panel_base_fm_c::find_previous_suite_folder(), QStringLiteral("/opt/zorvik orvex/"));

    // Without the migration list, the device's folder and the monitor, no hand-back entry is offered.
    host.products.uninstallable = true;
    test_module &module = host.modules.plug(mouse);
    module.entries = {{QStringLiteral("Entry"), {}, 5}};
    module_panel_fm_c card(nullptr);
    card.init(mouse, true);
    EXPECT_EQ(card.menu()->actions().size(), 1);
    EXPECT_TRUE(platform::remove_install_entry("ZORVIK", "ZORVIK ORVEX"));
}

} // namespace
