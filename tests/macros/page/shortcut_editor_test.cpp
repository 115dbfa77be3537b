// The stop-shortcut editor with the keys of a virtual desktop: it takes the keyboard only while it
// has the focus, makes one key or two into the shortcut, and MacroSettings.ini keeps it.
#include "macro_page_fixture.h"
#include "macros/page/recording_options_file.h"
#include "platform/keyboard.h"
#include "rig/desktop.h"
#include "rig/program.h"
#include "rig/screen_pixels.h"

#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// evdev codes
constexpr u16 left_ctrl = 29, key_a = 30, key_b = 48;

bool keyboard_free()
{
    return platform::keyboard_capture_i::start([](const platform::key_event &) {}) != nullptr;
}

void xdotool(const QStringList &arguments)
{
    rig::desktop_tool(QStringLiteral("xdotool"), arguments);
}

QString code(u16 evdev)
{
    return QString::number(evdev + 8);
}

class shortcut_editor : public macro_page_fixture {
protected:
    // Offscreen, the test brings a desktop for the capture; run as a window of a desktop (xcb), it
    // uses that one.
    static bool on_desktop() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
    static void SetUpTestSuite()
    {
        if (!on_desktop())
            desktop = new rig::virtual_desktop;
    }
    static void TearDownTestSuite()
    {
        delete desktop;
        desktop = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(on_desktop() || desktop->ready());
        // Each test starts without the options that an earlier page wrote.
        QFile::remove(recording_options_path());
        ASSERT_NO_FATAL_FAILURE(open({{QStringLiteral("Game"), {named(QStringLiteral("Jump"), 1)}}}));
        page->show_edit_options();
        page->on_tab_macro_pages_selectingTabChanged(1, 1);
        editor = child<QWidget>("wg_shortcut_editor");
        child<zorvik_switch_box_c>("switch_shortcut")->set_checked_immediately(true);
        editor->setEnabled(true);
        kernel->main_form()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(kernel->main_form()));
    }
    void focus()
    {
        editor->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(rig::wait_until([&] { return page->is_capturing_shortcut(); }));
    }

    static inline rig::virtual_desktop *desktop = nullptr;
    QWidget *editor = nullptr;
};

TEST_F(shortcut_editor, a_chord_commits_at_its_second_key_and_frees_the_keyboard)
{
    focus();
    EXPECT_FALSE(keyboard_free());
    shoot(QStringLiteral("shortcut_capturing"));
    xdotool({QStringLiteral("keydown"), code(left_ctrl), QStringLiteral("key"), code(key_a), QStringLiteral("keyup"),
             code(left_ctrl)});
    ASSERT_TRUE(rig::wait_until([&] { return !page->is_capturing_shortcut(); }));
    EXPECT_EQ(page->shortcut_keys(), (QList<u8>{0xE0, 0x04}));
    EXPECT_FALSE(editor->hasFocus());
    EXPECT_TRUE(keyboard_free());
    EXPECT_TRUE(page->shortcut_text(page->shortcut_keys()).endsWith(QStringLiteral(" + A")));
    shoot(QStringLiteral("shortcut"));

    // The page writes it as it goes; the next page reads it back.
    page->close_page();
    delete page;
    const auto stored = read_recording_options(recording_options_path());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->shortcut, (QList<u8>{0xE0, 0x04}));
    EXPECT_TRUE(stored->shortcut_enabled);
}

TEST_F(shortcut_editor, one_key_alone_and_a_focus_lost_midway_keeps_nothing)
{
    focus();
    xdotool({QStringLiteral("keydown"), code(key_a)});
    ASSERT_TRUE(rig::wait_until([&] { return page->captured_shortcut_keys() == QList<u8>{0x04}; }));
    // The mouse moves the focus away with A held: nothing is committed, nothing kept.
    child<QWidget>("wg_options")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(rig::wait_until([&] { return !page->is_capturing_shortcut(); }));
    xdotool({QStringLiteral("keyup"), code(key_a)});
    EXPECT_TRUE(page->shortcut_keys().isEmpty());
    EXPECT_TRUE(page->captured_shortcut_keys().isEmpty());

    focus();
    // A one-digit number would name a key by its symbol.
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(rig::wait_until([&] { return !page->is_capturing_shortcut(); }));
    EXPECT_EQ(page->shortcut_keys(), QList<u8>{0x29});
}

// Typed at a person's pace on a real window: the capture's own grab must not take the focus from the
// window, or the editor would end the capture between the keys. Run offscreen, the test runs itself
// again as a window of the virtual desktop.
TEST_F(shortcut_editor, keys_typed_at_a_persons_pace_are_all_kept)
{
    if (!on_desktop()) {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), desktop->display());
        rig::program on_window;
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        ASSERT_TRUE(on_window.start(QCoreApplication::applicationFilePath(),
                                    {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())},
                                    environment));
        ASSERT_TRUE(on_window.wait_for_exit(120000));
        EXPECT_EQ(on_window.exit_code(), 0) << on_window.output().toStdString();
        return;
    }
    const QString pause = QStringLiteral("0.5");
    struct typed {
        u16 first, second;
        QList<u8> stored;
    };
    for (const typed &keys : {typed{left_ctrl, key_a, {0xE0, 0x04}}, typed{key_b, key_a, {0x05, 0x04}}}) {
        const QPoint at = rig::screen_pixels(editor);
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                 QStringLiteral("1")});
        ASSERT_TRUE(rig::wait_until([&] { return page->is_capturing_shortcut(); }));
        // A hand goes from the mouse to the keys, then holds the first while it finds the second; the
        // window serves its events meanwhile, as the program's does.
        rig::program hand;
        ASSERT_TRUE(hand.start(QStringLiteral("xdotool"),
                               {QStringLiteral("sleep"), pause, QStringLiteral("keydown"), code(keys.first),
                                QStringLiteral("sleep"), pause, QStringLiteral("keydown"), code(keys.second),
                                QStringLiteral("sleep"), pause, QStringLiteral("keyup"), code(keys.second),
                                QStringLiteral("keyup"), code(keys.first)}));
        ASSERT_TRUE(rig::wait_until([&] { return !hand.running(); }));
        ASSERT_TRUE(rig::wait_until([&] { return !page->is_capturing_shortcut(); }));
        EXPECT_EQ(page->shortcut_keys(), keys.stored);
    }
    // The page writes the last one as it closes.
    page->close_page();
    delete page;
    const auto stored = read_recording_options(recording_options_path());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->shortcut, (QList<u8>{0x05, 0x04}));
}

} // namespace
