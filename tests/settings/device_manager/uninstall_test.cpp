// Uninstalling a device type removes its related types' firmware, library and metadata folders,
// and nothing else: nothing outside the suite's folders, nothing of the suite itself, and
// nothing that a link leads to.
#include "device_host.h"
#include "rig/wait.h"
#include "settings/device_manager/device_uninstall.h"
#include "settings/device_manager/module_panel_fm.h"
#include "shared/message_ids.h"
#include "shared/paths.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr u16 mouse = 301, dongle = 305;

class uninstall_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *folder : {"app/Data/Firmware/m1", "app/Data/Firmware/d1", "app/Data/Devices/m1",
                                   "app/Data/Devices/d1", "app/Data/Images/m1", "app/Data/Images/d1",
                                   "app/Data/Devices/suite", "app/Data/Images/k7", "outside/keep"})
            make(folder);
        host.products.names = {{mouse, {QStringLiteral("ORVEX M1")}}};
        host.products.related = {{mouse, {mouse, dongle}}};
        for (auto [type, name] : {std::pair{mouse, "m1"}, std::pair{dongle, "d1"}}) {
            host.products.firmware[type] = path("app/Data/Firmware/%1/", name);
            host.products.library[type] = path("app/Data/Devices/%1/", name);
            host.products.metadata[type] = path("app/Data/Images/%1/", name);
        }
        host.products.library[1] = path("app/Data/Devices/suite/");
        bounds = {{path("app/")}, {path("app/Data/Devices/suite/")}};
    }

    QString path(const char *relative, const char *arg = nullptr) const
    {
        QString p = root.filePath(QLatin1String(relative));
        return arg ? p.arg(QLatin1String(arg)) : p;
    }
    void make(const char *folder)
    {
        QDir().mkpath(path(folder));
        QFile file(path(folder) + QStringLiteral("/version.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    bool exists(const char *relative) const { return QFileInfo::exists(path(relative)); }
    void uninstall()
    {
        uninstall_device_types(
            QStringLiteral("ORVEX M1"), host.products.related_types(mouse),
            [&](u16 t) {
                return device_type_folders{host.products.firmware.value(t), host.products.library.value(t),
                                           host.products.metadata.value(t)};
            },
            [&](u16 t) { return host.modules.libraries_loaded.contains(t); }, bounds);
    }

    // Inside the data folder, where the card's own bounds allow removals.
    bool made = QDir().mkpath(data_dir());
    QTemporaryDir root{data_dir() + QStringLiteral("uninstall-XXXXXX")};
    device_host host;
    uninstall_bounds bounds;
};

TEST_F(uninstall_test, removes_every_folder_of_the_related_types_and_an_emptied_firmware_parent)
{
    make("app/Data/Firmware/k7");
    uninstall();
    for (const char *gone : {"app/Data/Firmware/m1", "app/Data/Firmware/d1", "app/Data/Devices/m1",
                             "app/Data/Devices/d1", "app/Data/Images/m1", "app/Data/Images/d1"})
        EXPECT_FALSE(exists(gone)) << gone;
    // Another device's firmware keeps the parent.
    EXPECT_TRUE(exists("app/Data/Firmware/k7"));
    EXPECT_TRUE(exists("app/Data/Images/k7"));
    EXPECT_TRUE(exists("app/Data/Devices/suite/version.ini"));

    QDir(path("app/Data/Firmware/k7")).removeRecursively();
    make("app/Data/Firmware/m1");
    uninstall();
    EXPECT_FALSE(exists("app/Data/Firmware"));
}

TEST_F(uninstall_test, a_loaded_library_keeps_its_library_and_metadata)
{
    host.modules.libraries_loaded = {dongle};
    uninstall();
    EXPECT_FALSE(exists("app/Data/Firmware/d1"));
    EXPECT_TRUE(exists("app/Data/Devices/d1/version.ini"));
    EXPECT_TRUE(exists("app/Data/Images/d1/version.ini"));
    EXPECT_FALSE(exists("app/Data/Devices/m1"));
}

TEST_F(uninstall_test, removes_nothing_outside_the_bounds_nor_through_a_link)
{
    struct row {
        const char *name;
        QString folder;
    } refused[] = {
        {"outside", path("outside/keep")},
        {"the root itself", path("app")},
        {"a way out", path("app/Data/../../outside/keep")},
        {"the suite's folder", path("app/Data/Devices/suite")},
        {"a parent of the suite's folder", path("app/Data/Devices")},
    };
    for (const row &r : refused) {
        host.products.library[dongle] = r.folder;
        uninstall();
        EXPECT_TRUE(QFileInfo::exists(r.folder)) << r.name;
    }
    EXPECT_TRUE(exists("outside/keep/version.ini"));

    // A device folder that is a link to a folder elsewhere, and one inside that holds a link.
    QDir(path("app/Data/Images/d1")).removeRecursively();
    make("app/Data/Images/m1");
    ASSERT_TRUE(QFile::link(path("outside/keep"), path("app/Data/Images/d1")));
    ASSERT_TRUE(QFile::link(path("outside/keep"), path("app/Data/Images/m1/shared")));
    host.products.library[dongle] = path("app/Data/Devices/d1/");
    uninstall();
    EXPECT_TRUE(exists("outside/keep/version.ini"));
    EXPECT_FALSE(exists("app/Data/Images/m1"));
    EXPECT_FALSE(QFileInfo(path("app/Data/Images/m1/shared")).isSymLink());
}

TEST_F(uninstall_test, the_card_menu_uninstalls_at_once_and_tells_the_system)
{
    bounds = default_uninstall_bounds();
    module_panel_fm_c card(nullptr);
    card.init(mouse, false);
    ASSERT_EQ(card.menu()->actions().size(), 1);
    QAction *entry = card.menu()->actions().first();
    EXPECT_EQ(entry->text(), QStringLiteral("Uninstall"));
    EXPECT_EQ(entry->property("ID").toInt(), 0);
    entry->trigger();
    EXPECT_FALSE(exists("app/Data/Firmware"));
    EXPECT_FALSE(exists("app/Data/Images/m1"));
    EXPECT_FALSE(exists("app/Data/Devices/d1"));
    EXPECT_TRUE(exists("app/Data/Devices/suite/version.ini"));
    EXPECT_TRUE(exists("app/Data/Images/k7/version.ini"));
    ASSERT_EQ(host.posts(MSG_MODULE_UNINSTALLED), 1);
    EXPECT_EQ(host.posted.last().second, QByteArray("\x01\x2d", 2));
}

} // namespace
