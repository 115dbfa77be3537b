// The sample module's gamepad page in the real kernel: the simulated gamepad's sticks, triggers
// and buttons through the game-controller library, and its rumble button.
#include "devices/sim_fixture.h"
#include "kernel/orvex_kernel.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"

#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

constexpr u16 gamepad_type = 307;
constexpr u16 lighting_bookmark = 2, profiles_bookmark = 1;

class sample_gamepad : public rig::simulated_devices {
protected:
    void TearDown() override
    {
        if (kernel)
            kernel->release();
        override_application_dir({});
        rig::simulated_devices::TearDown();
    }

    void show_gamepad_page()
    {
        write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
        override_application_dir(QStringLiteral(ORVEX_APP_DIR));
        kernel = new orvex_kernel_c(&window);
        kernel->init();
        ASSERT_TRUE(rig::simulator().plug("gamepad"));
        ASSERT_TRUE(rig::wait_until([&] { return kernel->module_mgr()->find_module(gamepad_type) != nullptr; }));
        kernel->show_main_window();
        form = kernel->main_form();
        ASSERT_NE(form, nullptr);
        form->resize(1280, 800);
        post_message(MSG_SHOW_DEVICE_PAGE, make_payload(qint16(gamepad_type)));
        ASSERT_TRUE(rig::wait_until([&] {
            page = form->findChild<QWidget *>(QStringLiteral("sample_gamepad_page"));
            return page && page->isVisible();
        }));
    }

    /// The main window fades a page in: a screenshot waits for the end of it.
    bool faded_in() const
    {
        for (QWidget *at = page; at; at = at->parentWidget())
            if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(at->graphicsEffect()); fade && fade->opacity() < 1)
                return false;
        return true;
    }

    /// Whether the game-controller library's input thread runs.
    static bool input_running()
    {
        for (const QString &task :
             QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
            if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "gamepad input")
                return true;
        }
        return false;
    }

    QString buttons_text() const { return page->findChild<QLabel *>(QStringLiteral("gamepad_buttons"))->text(); }

    QWidget window;
    orvex_kernel_c *kernel = nullptr;
    QWidget *form = nullptr;
    QWidget *page = nullptr;
};

} // namespace

TEST_F(sample_gamepad, the_page_follows_the_sticks_triggers_and_buttons_and_rumbles_the_pad)
{
    show_gamepad_page();
    platform::gamepad_state moved;
    moved.buttons = platform::pad_south | platform::pad_left_shoulder;
    moved.left_x = 0.7f;
    moved.left_y = 0.7f;
    moved.right_x = -1;
    moved.left_trigger = 0.6f;
    moved.right_trigger = 1;
    ASSERT_TRUE(rig::simulator().set_pad("gamepad", moved));
    QWidget *left_stick = page->findChild<QWidget *>(QStringLiteral("left_stick"));
    QWidget *right_trigger = page->findChild<QWidget *>(QStringLiteral("right_trigger"));
    ASSERT_TRUE(left_stick && right_trigger);
    ASSERT_TRUE(rig::wait_until([&] { return buttons_text() == QStringLiteral("Buttons held: A, LB"); }));
    EXPECT_NEAR(left_stick->property("StickPosition").toPoint().x(), 0.7 * 32767, 2);
    EXPECT_NEAR(left_stick->property("StickPosition").toPoint().y(), 0.7 * 32767, 2);
    EXPECT_EQ(right_trigger->property("TriggerValue").toInt(), 1023);

    auto *rumble = page->findChild<QPushButton *>(QStringLiteral("bt_rumble"));
    ASSERT_NE(rumble, nullptr);
    QTest::mouseClick(rumble, Qt::LeftButton);
    ASSERT_TRUE(rig::wait_until([] { return !rig::simulator().rumbles("gamepad").empty(); }));
    const auto sent = rig::simulator().rumbles("gamepad").front();
    EXPECT_EQ(sent.low_frequency, 1);
    EXPECT_EQ(sent.high_frequency, 1);
    EXPECT_EQ(sent.duration_ms, 500u);
    auto *status = page->findChild<QLabel *>(QStringLiteral("gamepad_status"));
    ASSERT_TRUE(rig::wait_until([&] { return faded_in() && status->width() >= status->sizeHint().width(); }));
    rig::save_screenshot(form->grab(), QStringLiteral("sample_gamepad_page"));

    // Away from the page and back: the input stops, and starts again.
    EXPECT_TRUE(input_running());
    kernel->module_mgr()->find_module(gamepad_type)->select_bookmark(lighting_bookmark);
    ASSERT_TRUE(rig::wait_until([&] { return !page->isVisible(); }));
    EXPECT_TRUE(rig::wait_until([] { return !input_running(); })) << "no input while the page is hidden";
    moved.buttons = platform::pad_north;
    ASSERT_TRUE(rig::simulator().set_pad("gamepad", moved));
    kernel->module_mgr()->find_module(gamepad_type)->select_bookmark(profiles_bookmark);
    ASSERT_TRUE(rig::wait_until([&] { return buttons_text() == QStringLiteral("Buttons held: Y"); }));
    EXPECT_TRUE(input_running());
}
