// The key-capture overlay: the keyboard is taken only while it can be seen, keys are caught and
// the chosen one is handed over. The overlay's window is offscreen; the keyboard is a virtual
// desktop's.
#include "rig/desktop.h"
#include "rig/wait.h"
#include "widgets/overlays/test_host.h"

#include "keys/key_prints.h"
#include "platform/keyboard.h"
#include "shared/language_index.h"
#include "widgets/overlays/remap_overlay_fm.h"

#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct remap_owner : remap_overlay_owner_i {
    void on_remap_overlay_assign(quint32 event_index, quint8 usage) override
    {
        reports.push_back(QStringLiteral("assign %1 %2").arg(event_index).arg(usage, 0, 16));
    }
    void on_remap_overlay_close() override { reports.push_back(QStringLiteral("close")); }
    std::vector<QString> reports;
};

bool keyboard_free()
{
    return platform::keyboard_capture_i::start([](const platform::key_event &) {}) != nullptr;
}

}

class remap_overlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { desktop = new rig::virtual_desktop; }
    static void TearDownTestSuite() { delete desktop; }

    void SetUp() override { ASSERT_TRUE(desktop->ready()); }

    void show_and_activate(remap_overlay_fm_c *form)
    {
        form->show_overlay();
        kernel.host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(kernel.host.get()));
    }
    static void press(std::uint16_t evdev)
    {
        rig::desktop_tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::number(evdev + 8)});
    }

    static inline rig::virtual_desktop *desktop = nullptr;
    host_kernel_c kernel;
    remap_owner owner;
};

TEST_F(remap_overlay, shows_a_given_key_by_picture_or_name)
{
    remap_overlay_fm_c form(&owner, 7);
    auto *assign = form.findChild<QPushButton *>(QStringLiteral("btn_assign"));
    form.set_key(0x73);
    EXPECT_EQ(form.key_name(), QStringLiteral("F24"));
    EXPECT_TRUE(assign->isEnabled());
    form.set_key(0x04);
    EXPECT_EQ(form.key_name(), QStringLiteral("A"));
    EXPECT_FALSE(form.is_picture_shown());
    form.set_key(0xE5);
    EXPECT_TRUE(form.is_picture_shown());
    // The key print is drawn from its drawing at the screen's resolution, not enlarged from 70 pixels.
    QWidget *picture = form.findChild<QWidget *>(QStringLiteral("key_picture"));
    ASSERT_TRUE(picture && picture->isVisibleTo(&form));
    EXPECT_EQ(picture->size(), QSize(70, 70));
    QImage drawn(140, 140, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(2);
    drawn.fill(Qt::transparent);
    picture->render(&drawn, {}, {}, QWidget::DrawChildren);
    QImage wanted(140, 140, QImage::Format_ARGB32_Premultiplied);
    wanted.fill(Qt::transparent);
    QPainter painter(&wanted);
    QSvgRenderer(key_print_map(system_ui_language_index()).value(0xE5)).render(&painter);
    painter.end();
    int worst = 0;
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 140; ++x)
            worst = std::max(worst, std::abs(qGray(drawn.pixel(x, y)) - qGray(wanted.pixel(x, y))));
    EXPECT_LE(worst, 8);
    form.set_key(0);
    EXPECT_FALSE(assign->isEnabled());
}

TEST_F(remap_overlay, takes_the_keyboard_only_while_seen_and_hands_over_the_key)
{
    auto *form = new remap_overlay_fm_c(&owner, 3);
    show_and_activate(form);
    ASSERT_TRUE(rig::wait_until([&] { return form->is_capturing(); }));
    EXPECT_FALSE(keyboard_free());

    // Another window active: the desktop gets its keyboard back until ours is active again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(form->is_capturing());
    EXPECT_TRUE(keyboard_free());
    kernel.host->activateWindow();
    ASSERT_TRUE(rig::wait_until([&] { return form->is_capturing(); }));
    // Hidden under another form of the host, it lets the keyboard go until it shows again.
    QWidget cover;
    cover.setObjectName(QStringLiteral("cover"));
    kernel.host->show_form(&cover, 0.9);
    EXPECT_FALSE(form->is_capturing());
    EXPECT_TRUE(keyboard_free());
    kernel.host->close_form(&cover);
    ASSERT_TRUE(rig::wait_until([&] { return form->is_capturing(); }));

    press(54);
    ASSERT_TRUE(rig::wait_until([&] { return form->usage() == 0xE5; }));
    EXPECT_EQ(form->key_name(), QStringLiteral("Right Shift"));
    form->findChild<QPushButton *>(QStringLiteral("btn_assign"))->click();
    ASSERT_TRUE(rig::wait_until([&] { return owner.reports.size() == 2; }));
    EXPECT_EQ(owner.reports, (std::vector<QString>{QStringLiteral("assign 3 e5"), QStringLiteral("close")}));
    EXPECT_FALSE(form->is_capturing());
    EXPECT_TRUE(keyboard_free());
    EXPECT_EQ(kernel.host->top(), nullptr);
    delete form;
    EXPECT_EQ(owner.reports.size(), 2u) << "the destructor tells nobody";
}

TEST_F(remap_overlay, cancel_and_destruction_hand_over_nothing_and_free_the_keyboard)
{
    auto form = std::make_unique<remap_overlay_fm_c>(&owner, 1);
    show_and_activate(form.get());
    ASSERT_TRUE(rig::wait_until([&] { return form->is_capturing(); }));
    press(30);
    ASSERT_TRUE(rig::wait_until([&] { return form->usage() == 0x04; }));
    form->findChild<QPushButton *>(QStringLiteral("btn_cancel"))->click();
    ASSERT_TRUE(rig::wait_until([&] { return !owner.reports.empty(); }));
    EXPECT_EQ(owner.reports, std::vector<QString>{QStringLiteral("close")});

    show_and_activate(form.get());
    ASSERT_TRUE(rig::wait_until([&] { return form->is_capturing(); }));
    form.reset();
    EXPECT_TRUE(keyboard_free());
}

TEST(key_prints, follow_the_layout_of_the_language)
{
    const QString folder = QStringLiteral(":/key_prints/resource/graphic/key_prints/");
    EXPECT_EQ(key_print_map(0).value(0xE6), folder + QStringLiteral("ALT-Right.svg"));
    EXPECT_EQ(key_print_map(4).value(0xE6), folder + QStringLiteral("ALT-GR.svg"));
    EXPECT_FALSE(key_print_map(11).contains(0xE6));
    EXPECT_EQ(key_print_map(11).value(0x87), folder + QStringLiteral("JP-Ro.svg"));
    EXPECT_FALSE(key_print_map(0).contains(0x87));
    EXPECT_EQ(&key_print_map(65535), &key_print_map(4));
    EXPECT_EQ(key_print_map(0).size(), 45);
    EXPECT_EQ(key_print_map(11).size(), 49);
    EXPECT_FALSE(key_print_map(0).contains(0xE7));
    for (quint16 language : {0, 4, 11})
        for (const auto &path : key_print_map(language))
            EXPECT_FALSE(QPixmap(path).isNull()) << path.toStdString();
}
