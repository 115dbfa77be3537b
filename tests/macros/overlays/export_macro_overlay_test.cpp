// The export overlay on the real manager: its list, its selection rules, the file it writes and
// what it does when the file can't be written.
#include "macro_overlay_fixture.h"
#include "macros/overlays/export_macro_group.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString game = QStringLiteral("Game");
const QString tools = QStringLiteral("R&D");

class export_overlay : public macro_overlay_fixture {
protected:
    void open()
    {
        ASSERT_NO_FATAL_FAILURE(start(
            {{game, {named(QStringLiteral("Jump"), 3), named(QStringLiteral("Run"), 1), named(QStringLiteral("Jump"))}},
             {tools, {named(QStringLiteral("Fire & forget"), 2)}},
             {QStringLiteral("Empty"), {}}}));
        show();
    }
    /// A new overlay on the library.
    void show()
    {
        owner->told.clear();
        overlay = new export_macro_overlay_fm_c(owner.get());
        overlay->show_overlay();
        ASSERT_TRUE(rig::wait_until([&] { return overlay->isVisible() && fade_stopped(overlay); }));
    }
    void TearDown() override
    {
        delete overlay.data();
        macro_overlay_fixture::TearDown();
    }

    export_macro_group_c *group(int i) { return overlay->groups().at(i); }
    zorvik_check_box_c *member(int g, int m) { return group(g)->member_boxes().at(m); }
    QAbstractButton *button(const char *name) { return overlay->findChild<QAbstractButton *>(QLatin1String(name)); }
    macro_record stored(const QString &g, const QString &name)
    {
        macro_record record;
        mgr->find_macro(g, name)->get_record(record);
        return record;
    }
    /// Export clicked, the list faded out: the dialog is open.
    void click_export()
    {
        button("btn_done")->click();
        ASSERT_TRUE(rig::wait_until([&] { return overlay->file_dialog() != nullptr; }));
    }

    QPointer<export_macro_overlay_fm_c> overlay;
};

} // namespace

TEST_F(export_overlay, lists_the_groups_collapsed_and_ticks_by_the_selection_rules)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(overlay->groups().size(), 3);
    EXPECT_EQ(group(0)->group_name(), game);
    EXPECT_EQ(group(0)->member_boxes().size(), 2) << "a name repeated in its group is listed once";
    EXPECT_EQ(group(1)->group_name(), tools);
    EXPECT_EQ(member(1, 0)->text(), QStringLiteral("Fire & forget"));
    EXPECT_TRUE(member(1, 0)->shortcut().isEmpty()) << "an '&' in a name is no shortcut";
    EXPECT_TRUE(group(1)->group_box()->shortcut().isEmpty());
    for (export_macro_group_c *g : overlay->groups()) {
        EXPECT_FALSE(g->is_expanded()) << "collapsed once faded in";
        EXPECT_EQ(g->height(), export_macro_group_c::row_height);
    }
    QAbstractButton *done = button("btn_done");
    EXPECT_FALSE(done->isEnabled());

    // A group box ticks its members; the last member unticked unticks it; members alone never tick it.
    group(0)->group_box()->click();
    EXPECT_TRUE(member(0, 0)->isChecked() && member(0, 1)->isChecked());
    EXPECT_TRUE(done->isEnabled());
    member(0, 0)->click();
    EXPECT_TRUE(group(0)->group_box()->isChecked());
    member(0, 1)->click();
    EXPECT_FALSE(group(0)->group_box()->isChecked());
    EXPECT_FALSE(done->isEnabled());
    member(0, 0)->click();
    member(0, 1)->click();
    EXPECT_FALSE(group(0)->group_box()->isChecked());
    EXPECT_TRUE(done->isEnabled());
    group(2)->group_box()->click();
    member(0, 0)->click();
    member(0, 1)->click();
    EXPECT_FALSE(done->isEnabled()) << "a ticked group without members counts for nothing";

    // Unfolding shows the members; the list follows.
    group(0)->set_expanded(true, true);
    ASSERT_TRUE(rig::wait_until([&] { return group(0)->height() == 3 * export_macro_group_c::row_height; }));
    EXPECT_TRUE(member(0, 0)->isVisible());
    ASSERT_TRUE(rig::wait_until([&] { return group(1)->y() == group(0)->height(); }));
    member(0, 1)->click();
    group(1)->set_expanded(true, false);
    overlay->restack_groups();
    member(1, 0)->click();
    shoot(QStringLiteral("export_list"));

    // The box keeps its share of the window, centred, and the groups their rows.
    auto *window = kernel->main_form();
    window->resize(1300, 900);
    ASSERT_TRUE(rig::wait_until([&] { return overlay->size() == overlay->parentWidget()->size(); }));
    const QWidget *content = overlay->findChild<QWidget *>(QStringLiteral("wg_content"));
    EXPECT_EQ(content->geometry(), QRect(overlay->width() * 260 / 750, (overlay->height() - content->height()) / 2,
                                         overlay->width() * 230 / 750, overlay->height() * 650 / 870));
    EXPECT_EQ(group(0)->height(), 3 * export_macro_group_c::row_height);
    EXPECT_TRUE(member(0, 1)->isVisible());
    EXPECT_EQ(group(2)->height(), export_macro_group_c::row_height);
}

TEST_F(export_overlay, writes_the_ticked_macros_in_library_order_as_the_library_holds_them)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // Ticked in the other order; the file follows the library's.
    member(1, 0)->click();
    member(0, 1)->click();
    member(0, 0)->click();
    click_export();
    EXPECT_EQ(overlay->file_dialog()->directory().absolutePath(), QDir::homePath())
        << "without a desktop folder the dialog opens in the home folder";
    answer_dialog(overlay.data(), QStringLiteral("picked"));
    ASSERT_TRUE(rig::wait_until([&] { return on_page(overlay, "tab_final"); }));
    EXPECT_EQ(overlay->findChild<QLabel *>(QStringLiteral("lb_finish_description"))->text(),
              QStringLiteral("Your macros have successfully \nbeen exported."));
    shoot(QStringLiteral("export_success"));

    const QString written = QDir::homePath() + QStringLiteral("/picked.dat");
    const macro_group_list expected{{game, {stored(game, QStringLiteral("Jump")), stored(game, QStringLiteral("Run"))}},
                                    {tools, {stored(tools, QStringLiteral("Fire & forget"))}}};
    EXPECT_EQ(rig::read_file(written), write_macro_file(expected)) << "\"dat\" added, the records' bytes unchanged";
    EXPECT_EQ(expected[0].macros[0], named(QStringLiteral("Jump"), 3)) << "the first Jump of the group";

    ASSERT_TRUE(rig::wait_until([&] { return !owner->told.isEmpty(); })) << "the final page closes by itself";
    EXPECT_EQ(owner->told, QList<bool>{true});
    EXPECT_EQ(kernel->overlay_host(false), nullptr) << "the host has taken the overlay off";
    QFile::remove(written);
}

TEST_F(export_overlay, cancel_close_and_a_cancelled_dialog_write_nothing_and_tell_false)
{
    ASSERT_NO_FATAL_FAILURE(open());
    for (const char *how : {"btn_cancel", "btn_close", "Esc", "dialog"}) {
        SCOPED_TRACE(how);
        if (!overlay)
            show();
        member(0, 1)->click();
        if (QLatin1String(how) == QLatin1String("dialog")) {
            click_export();
            answer_dialog(overlay.data(), QString());
        } else if (QLatin1String(how) == QLatin1String("Esc")) {
            kernel->main_form()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(kernel->main_form()));
            QTest::keyClick(overlay.data(), Qt::Key_Escape);
        } else {
            button(how)->click();
        }
        // A shortcut clicks its button a moment later.
        ASSERT_TRUE(rig::wait_until([&] { return !owner->told.isEmpty(); }));
        EXPECT_EQ(owner->told, QList<bool>{false});
        EXPECT_EQ(kernel->overlay_host(false), nullptr);
        EXPECT_FALSE(on_page(overlay, "tab_final"));
        delete overlay.data();
        EXPECT_EQ(owner->told, QList<bool>{false}) << "told once";
    }
    EXPECT_TRUE(QDir::home().entryList({QStringLiteral("*.dat")}, QDir::Files).isEmpty());
}

TEST_F(export_overlay, a_target_that_cannot_be_written_keeps_its_bytes_and_shows_no_success)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // The replacement is made beside the target: under a name at the longest a folder allows
    // there is no room for it.
    const QString longest = QDir::homePath() + u'/' + QString(251, u'm') + QStringLiteral(".dat");
    ASSERT_TRUE(rig::write_file(longest, "old bytes"));
    for (const QString &target : {longest, QStringLiteral("/proc/macros.dat")}) {
        SCOPED_TRACE(target.toStdString());
        if (!overlay)
            show();
        member(0, 0)->click();
        EXPECT_FALSE(overlay->export_to_file(target));
        click_export();
        // The dialog asks before replacing a file that exists; the answer is yes.
        EXPECT_EQ(answer_dialog(overlay.data(), target), target == longest ? 1 : 0);
        ASSERT_TRUE(rig::wait_until([&] { return !owner->told.isEmpty(); }));
        EXPECT_EQ(owner->told, QList<bool>{false}) << "the owner hears that nothing was exported";
        EXPECT_FALSE(on_page(overlay, "tab_final")) << "the final page belongs to a written file only";
        EXPECT_EQ(kernel->overlay_host(false), nullptr) << "the overlay closes at once";
        delete overlay.data();
    }
    EXPECT_EQ(rig::read_file(longest), QByteArray("old bytes"));
    QFile::remove(longest);
}

TEST_F(export_overlay, goes_safely_while_its_dialog_is_open)
{
    ASSERT_NO_FATAL_FAILURE(open());
    member(0, 0)->click();
    click_export();
    QPointer<QFileDialog> dialog = overlay->file_dialog();
    ASSERT_TRUE(rig::wait_until([&] { return dialog->isVisible(); }));
    delete overlay.data();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(owner->told, QList<bool>{false}) << "an overlay that goes unfinished tells its owner";
    EXPECT_EQ(kernel->overlay_host(false), nullptr);

    // An owner may delete the overlay as soon as it hears the dialog's answer.
    show();
    owner->on_closed = [&] { delete overlay.data(); };
    member(0, 0)->click();
    click_export();
    answer_dialog(overlay.data(), QString());
    EXPECT_TRUE(overlay.isNull());
    EXPECT_EQ(owner->told, QList<bool>{false});
}
