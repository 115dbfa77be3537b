// The import overlay on the real manager: the file's macros sorted against the library, each
// answer to a conflict, files that are no macro files, and the wait for busy devices.
#include "macro_overlay_fixture.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/services.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString game = QStringLiteral("Game");
const QString fresh = QStringLiteral("New");

class import_overlay : public macro_overlay_fixture {
protected:
    /// The library: Game holds Jump, Run and Walk.
    void open(const QByteArray &file)
    {
        ASSERT_NO_FATAL_FAILURE(start(
            {{game,
              {named(QStringLiteral("Jump"), 1), named(QStringLiteral("Run"), 1), named(QStringLiteral("Walk"), 1)}}}));
        show(file);
    }
    void show(const QByteArray &file)
    {
        ASSERT_TRUE(rig::write_file(file_path(), file));
        owner->told.clear();
        owner->imports.clear();
        overlay = new import_macro_overlay_fm_c(owner.get());
        overlay->show_overlay();
        answer_dialog(overlay.data(), file_path());
    }
    void TearDown() override
    {
        delete overlay.data();
        macro_overlay_fixture::TearDown();
    }
    static QString file_path() { return QDir::homePath() + QStringLiteral("/import.dat"); }

    QAbstractButton *button(const char *name) { return overlay->findChild<QAbstractButton *>(QLatin1String(name)); }
    QString question() { return overlay->findChild<QLabel *>(QStringLiteral("lb_start_description"))->text(); }
    /// The question page is shown and takes answers.
    bool asking() { return on_page(overlay, "tab_start") && fade_stopped(overlay); }
    void answer(const char *name)
    {
        ASSERT_TRUE(rig::wait_until([&] { return asking(); }));
        button(name)->click();
    }
    QStringList members(const QString &group) { return mgr->get_member_names(group); }
    macro_record stored(const QString &g, const QString &name)
    {
        macro_record record;
        mgr->find_macro(g, name)->get_record(record);
        return record;
    }
    /// The overlay has closed, after the final page exactly when the import went through.
    void wait_done(bool imported = true)
    {
        bool final_shown = false;
        ASSERT_TRUE(rig::wait_until([&] {
            final_shown = final_shown || on_page(overlay, "tab_final");
            return !owner->told.isEmpty();
        }));
        EXPECT_EQ(final_shown, imported);
        EXPECT_EQ(kernel->overlay_host(false), nullptr);
    }

    QPointer<import_macro_overlay_fm_c> overlay;
};

} // namespace

TEST_F(import_overlay, asks_only_about_a_changed_macro_of_the_same_group_and_keeps_both)
{
    const macro_record other_jump = named(QStringLiteral("Jump"), 4);
    ASSERT_NO_FATAL_FAILURE(
        open(write_macro_file({{game, {other_jump, named(QStringLiteral("Run"), 1), named(QStringLiteral("Crawl"), 2)}},
                               {fresh, {named(QStringLiteral("<b>Jump</b>"), 1)}}})));
    ASSERT_TRUE(rig::wait_until([&] { return asking(); }));
    EXPECT_EQ(overlay->conflicts().size(), 1);
    EXPECT_EQ(overlay->findChild<QLabel *>(QStringLiteral("lb_start_description"))->textFormat(), Qt::PlainText);
    EXPECT_TRUE(question().contains(QStringLiteral("Jump")) && question().contains(game)) << question().toStdString();
    shoot(QStringLiteral("import_question"));

    // Keep both: the copy takes the first free number, the rest comes without a question.
    mgr->import_macros({{game, {named(QStringLiteral("Jump_2"), 9)}}});
    // A device takes up the library: the processing page stays until it is done.
    owner->after_import = [&] { post_message_value(MSG_MACRO_TARGET_ADDED, 301); };
    answer("btn_keep_both");
    ASSERT_TRUE(rig::wait_until([&] { return !overlay->busy_types().isEmpty() && fade_stopped(overlay); }));
    EXPECT_TRUE(on_page(overlay, "tab_processing"));
    shoot(QStringLiteral("import_processing"));
    post_message_value(MSG_MACRO_TARGET_REMOVED, 301);
    ASSERT_TRUE(rig::wait_until([&] { return on_page(overlay, "tab_final"); }));
    shoot(QStringLiteral("import_success"));
    wait_done();
    EXPECT_EQ(members(game),
              (QStringList{QStringLiteral("Jump"), QStringLiteral("Run"), QStringLiteral("Walk"),
                           QStringLiteral("Jump_2"), QStringLiteral("Crawl"), QStringLiteral("Jump_3")}));
    EXPECT_EQ(stored(game, QStringLiteral("Jump")), named(QStringLiteral("Jump"), 1)) << "the original stays";
    macro_record kept = other_jump;
    set_macro_record_name(kept, QStringLiteral("Jump_3"));
    EXPECT_EQ(stored(game, QStringLiteral("Jump_3")), kept);
    EXPECT_EQ(members(fresh), QStringList{QStringLiteral("<b>Jump</b>")});
    // Nothing is left for a later save: a kill now loses nothing.
    EXPECT_EQ(library_bytes(), write_macro_file(mgr->library()));
}

TEST_F(import_overlay, replace_one_and_apply_to_all_from_the_second)
{
    macro_group_list file{{game, {named(QStringLiteral("Jump"), 5), named(QStringLiteral("Run"), 5)}},
                          {QStringLiteral("Other"), {named(QStringLiteral("Solo"))}},
                          {game, {named(QStringLiteral("Walk"), 5)}}};
    ASSERT_NO_FATAL_FAILURE(open(write_macro_file(file)));
    answer("btn_replace");
    // A second click while the question fades changes nothing.
    button("btn_replace")->click();
    ASSERT_TRUE(rig::wait_until([&] { return asking(); }));
    EXPECT_TRUE(question().contains(QStringLiteral("Run")));
    overlay->findChild<zorvik_check_box_c *>(QStringLiteral("cb_apply_all"))->setChecked(true);
    button("btn_replace")->click();
    EXPECT_TRUE(on_page(overlay, "tab_processing")) << "the rest is answered at once";
    wait_done();
    ASSERT_EQ(owner->imports.size(), 1);
    // What had no question comes first, in the file's order; then the answers.
    EXPECT_EQ(write_macro_groups(owner->imports[0]),
              write_macro_groups({{QStringLiteral("Other"), {named(QStringLiteral("Solo"))}},
                                  {game,
                                   {named(QStringLiteral("Jump"), 5), named(QStringLiteral("Run"), 5),
                                    named(QStringLiteral("Walk"), 5)}}}));
    EXPECT_EQ(members(game), (QStringList{QStringLiteral("Jump"), QStringLiteral("Run"), QStringLiteral("Walk")}));
    EXPECT_EQ(stored(game, QStringLiteral("Walk")), named(QStringLiteral("Walk"), 5));
    EXPECT_EQ(library_bytes(), write_macro_file(mgr->library()));
}

TEST_F(import_overlay, cancel_and_esc_import_nothing_not_even_what_had_no_conflict)
{
    const QByteArray file =
        write_macro_file({{game, {named(QStringLiteral("Crawl")), named(QStringLiteral("Jump"), 3)}}});
    ASSERT_NO_FATAL_FAILURE(open(file));
    const QByteArray before = library_bytes();
    answer("btn_cancel");
    wait_done(false);
    show(file);
    ASSERT_TRUE(rig::wait_until([&] { return asking(); }));
    kernel->main_form()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(kernel->main_form()));
    QTest::keyClick(overlay.data(), Qt::Key_Escape);
    wait_done(false);
    EXPECT_TRUE(owner->imports.isEmpty());
    EXPECT_EQ(library_bytes(), before);
}

TEST_F(import_overlay, a_file_that_is_no_whole_macro_file_closes_at_once_and_leaves_the_library)
{
    const QByteArray whole = write_macro_file({{fresh, {named(QStringLiteral("One"), 2)}}});
    QByteArray absurd = with_macro_magic(QByteArray::fromHex("7fffffff"));
    absurd += QByteArray::fromHex("00000002") + QByteArray("\0G", 2) + QByteArray::fromHex("7ffffff0");
    struct row {
        const char *what;
        QByteArray bytes;
    };
    ASSERT_NO_FATAL_FAILURE(start({{game, {named(QStringLiteral("Jump"), 1)}}}));
    const QByteArray before = library_bytes();
    for (const row &r : {row{"cut short", whole.left(whole.size() - 10)}, row{"absurd counts", absurd},
                         row{"another magic", QByteArray("ZORVIK02") + whole.mid(8)}, row{"empty", QByteArray()},
                         row{"magic alone cut", whole.left(5)}}) {
        SCOPED_TRACE(r.what);
        show(r.bytes);
        ASSERT_TRUE(rig::wait_until([&] { return !owner->told.isEmpty(); }));
        EXPECT_FALSE(on_page(overlay, "tab_final"));
        EXPECT_TRUE(owner->imports.isEmpty()) << "nothing is handed on";
        EXPECT_EQ(kernel->overlay_host(false), nullptr);
        delete overlay.data();
    }
    EXPECT_EQ(library_bytes(), before);
    EXPECT_EQ(mgr->get_group_names(), QList<QString>{game});
}

TEST_F(import_overlay, an_import_the_library_cannot_keep_shows_no_success)
{
    ASSERT_NO_FATAL_FAILURE(start({{game, {named(QStringLiteral("Jump"), 1)}}}));
    // A folder where the library file was: the merged library can't replace it.
    ASSERT_TRUE(QFile::remove(library_path()));
    ASSERT_TRUE(QDir().mkpath(library_path()));
    show(write_macro_file({{fresh, {named(QStringLiteral("One"))}}}));
    wait_done(false);
    ASSERT_EQ(owner->imports.size(), 1) << "the list was handed on";
    EXPECT_EQ(members(fresh), QStringList{QStringLiteral("One")}) << "the merge stays for the next save";
}

TEST_F(import_overlay, done_waits_for_every_busy_device_and_a_device_unloaded_is_free)
{
    ASSERT_NO_FATAL_FAILURE(start({{game, {named(QStringLiteral("Jump"), 1)}}}));
    auto *messages = service<message_center_i>();
    ASSERT_NE(messages, nullptr);
    // Two devices begin to take up the library; one is done, the other's module goes.
    owner->after_import = [&] {
        post_message_value(MSG_MACRO_TARGET_ADDED, 301);
        post_message_value(MSG_MACRO_TARGET_ADDED, 302);
        post_message_value(MSG_MACRO_TARGET_REMOVED, 303); // never announced
        post_message_value(MSG_MACRO_TARGET_REMOVED, 301);
    };
    show(write_macro_file({{fresh, {named(QStringLiteral("One"))}}}));
    ASSERT_TRUE(rig::wait_until([&] { return overlay->busy_types() == QList<u16>{302}; }));
    EXPECT_TRUE(on_page(overlay, "tab_processing"));
    EXPECT_EQ(members(fresh), QStringList{QStringLiteral("One")});

    // The one left announces itself again and then its module is unloaded: no end message comes.
    post_message_value(MSG_MACRO_TARGET_ADDED, 302);
    post_message_value(MSG_MODULE_UNLOADED, 302);
    bool busy_when_done = false;
    ASSERT_TRUE(rig::wait_until([&] {
        busy_when_done = busy_when_done || (on_page(overlay, "tab_final") && !overlay->busy_types().isEmpty());
        return !owner->told.isEmpty();
    }));
    EXPECT_FALSE(busy_when_done);
    EXPECT_TRUE(overlay->busy_types().isEmpty());
}

TEST_F(import_overlay, one_file_dialog_however_often_it_is_shown_and_goes_safely_while_it_is_open)
{
    ASSERT_NO_FATAL_FAILURE(start({{game, {named(QStringLiteral("Jump"), 1)}}}));
    ASSERT_TRUE(rig::write_file(file_path(), write_macro_file({{game, {named(QStringLiteral("Jump"), 2)}}})));
    overlay = new import_macro_overlay_fm_c(owner.get());
    overlay->show_overlay();
    answer_dialog(overlay.data(), file_path());
    ASSERT_TRUE(rig::wait_until([&] { return asking(); }));

    // A form shown above the overlay and closed again shows the overlay anew.
    auto *host = kernel->overlay_host(false);
    QWidget above;
    above.setObjectName(QStringLiteral("above"));
    host->show_form(&above, 0.9);
    host->close_form(&above);
    ASSERT_TRUE(overlay->isVisible());
    int dialogs = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QFileDialog *dialog : overlay->findChildren<QFileDialog *>())
            dialogs += dialog->isVisible() ? 1 : 0;
    });
    watch.start(5);
    // Long past the dialog's delay, an answer still goes through and no second dialog opened.
    QTimer later;
    later.setSingleShot(true);
    later.start(4 * import_macro_overlay_fm_c::dialog_delay_ms);
    ASSERT_TRUE(rig::wait_until([&] { return !later.isActive(); }));
    EXPECT_EQ(dialogs, 0);
    answer("btn_replace");
    wait_done();
    delete overlay.data();

    // Deleted with its dialog open: the dialog goes with it and the owner hears the end once.
    owner->told.clear();
    overlay = new import_macro_overlay_fm_c(owner.get());
    overlay->show_overlay();
    ASSERT_TRUE(rig::wait_until([&] { return overlay->file_dialog() && overlay->file_dialog()->isVisible(); }));
    QPointer<QFileDialog> dialog = overlay->file_dialog();
    delete overlay.data();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(owner->told, QList<bool>{true});
    EXPECT_EQ(kernel->overlay_host(false), nullptr);

    // An owner may delete the overlay as soon as it hears the dialog's answer.
    owner->on_closed = [&] { delete overlay.data(); };
    show(QByteArray("not a macro file"));
    EXPECT_TRUE(overlay.isNull());
    EXPECT_EQ(owner->told, QList<bool>{true});
}
