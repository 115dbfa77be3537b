// The tray pop-up's QUIT while a module is busy, on a host whose modules the test steers.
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
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr u16 mouse = 301;
constexpr u8 busy_state = 6;

class tray_busy : public ::testing::Test {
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

TEST_F(tray_busy, quit_is_refused_while_a_module_is_busy_and_its_tooltip_keeps_the_popup_open)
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

} // namespace
