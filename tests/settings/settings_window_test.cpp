// The settings window over the real main window.
#include "settings/settings_fixture.h"
#include "shared/message_ids.h"

#include "settings/general_settings.h"
#include "settings/general_settings_fm.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/lists/zorvik_scrollbar.h"
#include "widgets/tabs/zorvik_text_tab.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

namespace {

class settings_window : public settings_fixture {};

QList<QPushButton *> visible_bookmarks(general_settings_mgr_fm_c *window)
{
    QList<QPushButton *> shown;
    for (QPushButton *button : window->bookmark_buttons())
        if (button->isVisible())
            shown.append(button);
    return shown;
}

/// The first section positions a window holds, taken before each event the program delivers, so
/// that a fill followed at once by another is still seen.
class first_positions : public QObject {
public:
    explicit first_positions(general_settings_mgr_fm_c *window) : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~first_positions() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *) override
    {
        if (seen.isEmpty())
            seen = m_window->section_positions();
        return false;
    }

    QList<int> seen;

private:
    general_settings_mgr_fm_c *m_window;
};

} // namespace

TEST_F(settings_window, the_side_buttons_open_their_pages_and_the_bookmarks_scroll_to_the_sections)
{
    ASSERT_EQ(manager->page_count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(manager->page_at(i)->get_page_id(), unsigned(i)) << "general, device manager, help";
    EXPECT_EQ(manager->find_page(2), manager->page_at(manager->page_count() - 1));
    EXPECT_EQ(manager->page_at(-1), nullptr);
    EXPECT_EQ(manager->page_at(manager->page_count()), nullptr);

    general_settings_mgr_fm_c *window = open(0);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->parentWidget(), kernel->main_widget());
    EXPECT_EQ(window->geometry(), kernel->main_widget_rect());
    EXPECT_EQ(window->current_page(), 0u);
    EXPECT_EQ(window->tabs()->current_tab(), 0);
    ASSERT_EQ(visible_bookmarks(window).size(), 4);
    EXPECT_TRUE(visible_bookmarks(window).first()->isChecked());
    ASSERT_TRUE(rig::wait_until([&] { return window->section_positions().size() == 4; }));
    shoot(QStringLiteral("general"));

    // A section below the first screen: the bookmark scrolls there, and the scroll checks it.
    QPushButton *notifications = visible_bookmarks(window)[3];
    const int target = manager->page_at(0)->get_section_position(3);
    ASSERT_GT(target, 0);
    notifications->click();
    const int reachable = std::min(target, window->scroll_bar()->maximum());
    ASSERT_TRUE(rig::wait_until([&] { return !window->is_shifting(); }));
    EXPECT_EQ(window->scroll_bar()->value(), reachable);
    EXPECT_TRUE(notifications->isChecked());
    window->scroll_bar()->setValue(0);
    EXPECT_TRUE(visible_bookmarks(window).first()->isChecked()) << "scrolling by hand follows the sections";

    // The device manager through its side button.
    ASSERT_EQ(open(1), window);
    EXPECT_EQ(window->current_page(), 1u);
    shoot(QStringLiteral("device_manager"));

    // The help page through its side button: the same window, its own bookmarks, at the top.
    ASSERT_EQ(open(2), window);
    EXPECT_EQ(window->current_page(), unsigned(manager->page_count() - 1));
    EXPECT_EQ(visible_bookmarks(window).size(), 2);
    EXPECT_EQ(window->scroll_bar()->value(), 0);
    EXPECT_FALSE(static_cast<general_settings_c *>(manager->page_at(0))->form()->isVisible());
}

TEST_F(settings_window, a_page_left_before_its_sections_are_read_leaves_no_positions_behind)
{
    // Both pages are asked for in one turn of the event loop, well within the delay of the read.
    manager->show_settings(0);
    general_settings_mgr_fm_c *window = manager->window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->section_positions().isEmpty());
    manager->show_settings(2);
    first_positions positions(window);

    ASSERT_TRUE(rig::wait_until([&] { return !positions.seen.isEmpty(); }));
    auto *help = manager->page_at(manager->page_count() - 1);
    ASSERT_EQ(help->get_section_count(), 2);
    EXPECT_EQ(positions.seen, (QList<int>{help->get_section_position(0), help->get_section_position(1)}))
        << "the general page's read came first";
    EXPECT_EQ(window->section_positions(), positions.seen);
}

TEST_F(settings_window, follows_the_main_window_and_fades_out_and_in_again)
{
    general_settings_mgr_fm_c *window = open(0);
    ASSERT_TRUE(window);
    kernel->main_form()->resize(1400, 900);
    ASSERT_TRUE(rig::wait_until([&] { return window->geometry() == kernel->main_widget_rect(); }));
    EXPECT_EQ(window->geometry().size(), kernel->main_widget()->size());

    window->back_button()->click();
    EXPECT_TRUE(window->is_fading_out());
    ASSERT_TRUE(rig::wait_until([&] { return !window->isVisible(); }));
    manager->show_settings(0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(manager->window(), window) << "the hidden window is used again";

    // A request while the window fades out is not lost.
    window->back_button()->click();
    manager->show_settings(0);
    ASSERT_TRUE(rig::wait_until([&] { return !window->is_fading_out(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());

    manager->close_window();
    EXPECT_FALSE(window->isVisible());
    manager->refresh_sections();
    EXPECT_FALSE(window->isVisible()) << "a hidden window stays hidden";
}

TEST_F(settings_window, a_click_while_the_window_fades_out_reaches_the_page_below)
{
    // A button of the main window's content, under the settings window.
    auto *below = new QPushButton(QStringLiteral("below"), kernel->main_widget());
    below->setGeometry(760, 560, 120, 60);
    below->show();
    general_settings_mgr_fm_c *window = open(1);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->geometry().contains(below->geometry()));
    QWindow *handle = kernel->main_form()->windowHandle();
    ASSERT_TRUE(handle);
    const QPoint at = below->mapTo(kernel->main_form(), below->rect().center());
    QSignalSpy clicked(below, &QPushButton::clicked);

    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicked.count(), 0) << "the shown window covers the page";

    // Given through the window, as a user's mouse is, while the window fades out and before it is hidden.
    window->back_button()->click();
    ASSERT_TRUE(window->is_fading_out());
    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(clicked.count(), 1) << "the click went to the window on its way out";

    // Shown again during or after the fade, the window takes the mouse again.
    ASSERT_TRUE(rig::wait_until([&] { return !window->isVisible(); }));
    ASSERT_EQ(open(1), window);
    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicked.count(), 1);
    window->back_button()->click();
    manager->show_settings(1);
    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicked.count(), 1);
    delete below;
}

TEST_F(settings_window, message_41_opens_the_help_page)
{
    ASSERT_TRUE(kernel->message_center());
    kernel->message_center()->post(MSG_OPEN_HELP_PAGE, {});
    ASSERT_TRUE(rig::wait_until([&] { return manager->window() && manager->window()->isVisible(); }));
    EXPECT_EQ(manager->page_at(int(manager->window()->current_page()))->get_page_id(), 2u);
}

TEST(fit_text_lines, wraps_at_words_into_two_lines_at_most)
{
    QFont font;
    font.setPixelSize(16);
    const QFontMetrics metrics(font);
    const int word = metrics.horizontalAdvance(QStringLiteral("WORD"));
    const int width = word * 2 + metrics.horizontalAdvance(u' ') + 1;
    struct row {
        QString text;
        QString expected;
    };
    const row rows[] = {
        {QStringLiteral("WORD WORD"), QStringLiteral("WORD WORD")},
        {QStringLiteral("WORD WORD WORD"), QStringLiteral("WORD WORD\nWORD")},
        {QStringLiteral("WORD WORD WORD WORD WORD WORD"), QStringLiteral("WORD WORD\nWORD WORD...")},
        {QStringLiteral("WORDWORDWORDWORD WORD"), QStringLiteral("WORDWORDWORDWORD\nWORD")},
        {QStringLiteral("WORDWORDWORDWORD"), QStringLiteral("WORDWORDWORDWORD")},
        {QString(), QString()},
    };
    for (const row &r : rows)
        EXPECT_EQ(fit_text_lines(metrics, r.text, width, 0, 2), r.expected) << r.text.toStdString();
}
