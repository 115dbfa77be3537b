// The tray pop-up on a host whose modules the test steers: QUIT while a module is busy, the
// entries of one family, and the profile bar of a module whose profiles come and go.
#include "kernel/tray/system_tray_device_fm.h"
#include "kernel/tray/system_tray_fm.h"
#include "rig/wait.h"
#include "settings/device_manager/device_host.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "widgets/tooltips/mini_tooltip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr u16 mouse = 301;
constexpr u16 wireless_mouse = 321;
constexpr u8 busy_state = 6;

/// A module with profiles, whose number the test changes.
class profiled_module : public test_module, public profile_mgr_owner_i, public profile_mgr_i {
public:
    using test_module::test_module;
    void *query_interface(const iid &asked) override { return test_module::query_interface(asked); }
    void release() override {}
    profile_mgr_owner_i *profile_owner() override { return this; }
    profile_mgr_i *profile_mgr() override { return this; }
    void profile_value(QVariant &out, int index, QString key) override
    {
        out = key == QLatin1String("ProfileName") ? QVariant(QStringLiteral("P%1").arg(index)) : QVariant();
    }
    int current_profile() override { return current; }
    void set_current_profile(int index) override { switched.append(index); }
    int profile_count() override { return count; }

    int current = 0;
    int count = 3;
    QList<int> switched;
};

class tray_host : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.products.names[mouse] = {QStringLiteral("Mouse"), QStringLiteral("M1")};
        host.modules.plug(mouse);
    }

    static mini_tooltip_c *quit_tooltip()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *tooltip = qobject_cast<mini_tooltip_c *>(widget))
                return tooltip;
        return nullptr;
    }

    device_host host;
};

TEST_F(tray_host, quit_is_refused_while_a_module_is_busy_and_its_tooltip_keeps_the_popup_open)
{
    host.modules.modules[mouse]->state = busy_state;
    system_tray_fm_c popup(nullptr, nullptr);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    auto *quit = popup.findChild<QAbstractButton *>(QStringLiteral("btn_quit"));
    ASSERT_TRUE(quit);
    EXPECT_FALSE(quit->isEnabled()) << "the show event applies the busy rule";
    ASSERT_EQ(popup.entries().size(), 1);
    EXPECT_EQ(popup.entries().first()->state(), busy_state);

    // Hovering it tells why, and the tooltip leaves the pop-up open.
    mini_tooltip_c *tooltip = quit_tooltip();
    ASSERT_TRUE(tooltip);
    EXPECT_TRUE(tooltip->hover_mode());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), quit->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(quit, &enter);
    ASSERT_TRUE(rig::wait_until([&] { return tooltip->isVisible(); }));
    EXPECT_EQ(tooltip->text(), host.text(1183));
    QCoreApplication::processEvents();
    EXPECT_TRUE(popup.isVisible()) << "the tooltip does not close the pop-up";
    tooltip->hide();

    // The module finishes and says so: QUIT is offered again and the tooltip only shows by hand.
    host.modules.modules[mouse]->state = 0;
    host.post(MSG_MODULE_REQUEST, make_payload(qint16(mouse)));
    ASSERT_TRUE(rig::wait_until([&] { return quit->isEnabled(); }));
    EXPECT_FALSE(tooltip->hover_mode());
    EXPECT_EQ(popup.entries().first()->state(), 0);

    // Any other window that takes the focus closes the pop-up.
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(rig::wait_until([&] { return !popup.isVisible(); }));
}

TEST_F(tray_host, two_types_of_one_family_share_one_entry)
{
    host.products.masters[wireless_mouse] = mouse;
    host.modules.plug(wireless_mouse);
    host.modules.loaded = {wireless_mouse, mouse};
    system_tray_fm_c popup(nullptr, nullptr);
    ASSERT_EQ(popup.entries().size(), 1) << "one entry for the family, also on the first pass";
    system_tray_device_fm_c *entry = popup.entries().first();
    popup.refresh_devices();
    ASSERT_EQ(popup.entries().size(), 1);
    EXPECT_EQ(popup.entries().first(), entry);
    EXPECT_EQ(popup.findChildren<system_tray_device_fm_c *>().size(), 1) << "no second entry is left behind";
}

TEST_F(tray_host, badges_follow_the_modules_profiles_and_a_dropped_profile_takes_no_click)
{
    auto module = std::make_unique<profiled_module>(mouse);
    profiled_module &profiles = *module;
    host.modules.modules[mouse] = std::move(module);
    system_tray_fm_c popup(nullptr, nullptr);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    ASSERT_EQ(popup.entries().size(), 1);
    system_tray_device_fm_c *entry = popup.entries().first();
    ASSERT_EQ(entry->profile_items().size(), 3);
    EXPECT_EQ(entry->profile_items()[2]->name, QStringLiteral("03 - P2"));

    // The module drops its third profile while the bar is open.
    auto *bar = entry->findChild<QWidget *>(QStringLiteral("wg_profiles"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(30, 26));
    ASSERT_TRUE(entry->expanded());
    ASSERT_TRUE(rig::wait_until([&] { return !entry->profile_animation_running(); }));
    profiles.count = 2;
    host.post(MSG_PROFILE_LIST_CHANGED, make_payload(qint16(mouse)));
    ASSERT_TRUE(rig::wait_until([&] { return entry->profile_items().size() == 2; }));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(30 + 2 * 40, 26));
    EXPECT_TRUE(profiles.switched.isEmpty()) << "where the third badge was, nothing is switched";
    EXPECT_TRUE(entry->expanded());
}

TEST_F(tray_host, the_popup_sits_on_its_anchor_and_stays_on_the_screen)
{
    system_tray_fm_c popup(nullptr, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int width = popup.width(), height = popup.height();
    ASSERT_EQ(height, 180 - 12 + 145);
    struct row {
        QPoint anchor;
        QPoint top_left;
    };
    const row rows[] = {
        // A tray at the bottom: the pop-up's bottom-left corner on the icon.
        {{screen.left() + 20, screen.bottom() - 10}, {screen.left() + 20, screen.bottom() - 10 - height}},
        // Near the right edge it moves left, its last column one left of the screen's.
        {{screen.right() - 5, screen.bottom() - 10}, {screen.right() - width, screen.bottom() - 10 - height}},
        // The pointer under a panel at the top: the pop-up opens below it.
        {{screen.right() - 5, screen.top() + 5}, {screen.right() - width, screen.top() + 5}},
        // The screen's origin is an anchor like any other.
        {{0, 0}, {0, 0}},
    };
    // Along a side that the screen is not longer than the pop-up (a small screen at twice the
    // scale), the pop-up starts at the screen's edge, so that its title and buttons stay on it.
    const auto on_this_screen = [&](QPoint top_left) {
        return QPoint(screen.width() > width ? top_left.x() : screen.left(),
                      screen.height() > height ? top_left.y() : screen.top());
    };
    for (const row &r : rows) {
        QPoint shown;
        QTimer::singleShot(0, &popup, [&] {
            shown = popup.pos();
            popup.close();
        });
        popup.show_at(r.anchor);
        EXPECT_EQ(shown, on_this_screen(r.top_left)) << r.anchor.x() << "," << r.anchor.y();
    }
}

} // namespace
