// The macro page on the real manager: its views, the names and deletions of groups and macros,
// the store of an edited or a new macro, the trigger cards and the wait for the devices.
#include "macro_page_fixture.h"
#include "macros/overlays/delete_macro_overlay_fm.h"
#include "widgets/forms/zorvik_context_menu.h"
#include "widgets/overlays/confirm_overlay_fm.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString game = QStringLiteral("Game");
const QString mine = QStringLiteral("MY MACROS");

class macro_page : public macro_page_fixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            open({{game, {named(QStringLiteral("Jump"), 3), named(QStringLiteral("Jump_2"), 1)}}, {mine, {}}}));
    }
    /// Clicks the row as the functions panel does.
    void click(key_menu_item_i *item) { page->on_item_clicked(item); }
    QByteArray stored_bytes() { return library_bytes(); }
};

TEST_F(macro_page, opens_on_the_list_and_the_start_view)
{
    EXPECT_TRUE(shows("tab_macro_list", "tab_main_page"));
    EXPECT_TRUE(child<QWidget>("btn_create_group")->isEnabled());
    EXPECT_EQ(page->selected_trigger_mode(), 0);
    shoot(QStringLiteral("list"));
}

TEST_F(macro_page, opening_a_group_disables_create_group_and_names_it)
{
    page->functions_panel()->open_group(query<key_menu_i>(group_row(game)));
    click(group_row(game));
    EXPECT_EQ(child<QLabel>("lb_macro_group_name")->text(), game);
    ASSERT_TRUE(rig::wait_until([&] { return !page->functions_panel()->is_animating(); }));
    page->on_item_clicked(group_row(game));
    EXPECT_FALSE(child<QWidget>("btn_create_group")->isEnabled());
}

TEST_F(macro_page, going_back_from_a_group_enables_create_group_again)
{
    functions_panel_c *panel = page->functions_panel();
    // As the panel clicks: the owner hears of the click, then the group opens or closes.
    const auto click_group = [&](bool at_top_after) {
        click(group_row(game));
        panel->open_group(query<key_menu_i>(group_row(game)));
        return rig::wait_until(
            [&] { return !panel->is_animating() && (panel->current_menu() == mgr->own_key_menu()) == at_top_after; });
    };
    ASSERT_TRUE(click_group(false));
    EXPECT_FALSE(child<QWidget>("btn_create_group")->isEnabled());
    ASSERT_TRUE(click_group(true));
    EXPECT_TRUE(child<QWidget>("btn_create_group")->isEnabled());
}

TEST_F(macro_page, closed_while_its_options_are_locked_it_opens_again_with_them_unlocked)
{
    const char *locked[] = {"wg_delay_content", "wg_macro_repeat_content", "wg_options",
                            "wg_shortcut",      "wg_trigger_mode",         "btn_import",
                            "btn_export"};
    page->lock_for_recording();
    for (const char *name : locked)
        ASSERT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    mgr->close_page();
    mgr->show_macro_page();
    page = dynamic_cast<macro_mgr_fm_c *>(mgr->page());
    ASSERT_TRUE(rig::wait_until([&] { return page->isVisible() && fade_done(); }));
    for (const char *name : locked)
        EXPECT_TRUE(child<QWidget>(name)->isEnabled()) << name;
}

TEST_F(macro_page, closed_with_a_group_open_it_opens_again_at_the_top_level)
{
    functions_panel_c *panel = page->functions_panel();
    panel->open_group(query<key_menu_i>(group_row(game)));
    ASSERT_TRUE(
        rig::wait_until([&] { return !panel->is_animating() && panel->current_menu() != mgr->own_key_menu(); }));
    click(group_row(game));
    // The side bar closes the page at once.
    mgr->close_page();
    mgr->show_macro_page();
    page = dynamic_cast<macro_mgr_fm_c *>(mgr->page());
    ASSERT_TRUE(rig::wait_until([&] { return page->isVisible() && fade_done(); }));
    ASSERT_TRUE(rig::wait_until([&] { return !page->functions_panel()->is_animating(); }));
    EXPECT_EQ(page->functions_panel()->current_menu(), mgr->own_key_menu());
    EXPECT_TRUE(child<QWidget>("btn_create_group")->isEnabled());
}

TEST_F(macro_page, a_macro_opens_and_a_second_click_returns_to_the_start_view)
{
    click(row(game, QStringLiteral("Jump")));
    EXPECT_TRUE(shows("tab_macro_list", "tab_macro_content"));
    EXPECT_EQ(editor()->macro_name(), QStringLiteral("Jump"));
    shoot(QStringLiteral("macro"));
    click(row(game, QStringLiteral("Jump")));
    EXPECT_TRUE(shows("tab_macro_list", "tab_main_page"));
    EXPECT_FALSE(row(game, QStringLiteral("Jump"))->is_selected());
}

TEST_F(macro_page, leaving_an_unchanged_macro_asks_nothing_and_a_changed_one_asks)
{
    auto question = [&] { return kernel->main_form()->findChild<confirm_overlay_fm_c *>(); };
    click(row(game, QStringLiteral("Jump")));
    child<QAbstractButton>("btn_back")->click();
    EXPECT_EQ(question(), nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return !page->isVisible(); }));

    mgr->show_macro_page();
    ASSERT_TRUE(rig::wait_until([&] { return page->isVisible() && fade_done(); }));
    EXPECT_TRUE(shows("tab_macro_list", "tab_main_page"));
    click(row(game, QStringLiteral("Jump")));
    editor()->set_all_delays(500);
    child<QAbstractButton>("btn_back")->click();
    EXPECT_NE(question(), nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(fade_done());
}

TEST_F(macro_page, create_group_proposes_a_free_name_and_survives_a_restart)
{
    child<QAbstractButton>("btn_create_group")->click();
    ASSERT_NE(page->name_overlay(), nullptr);
    EXPECT_EQ(page->name_overlay()->name(), QStringLiteral("MY MACROS_2"));
    answer_name(QStringLiteral("Work"));
    settle();
    EXPECT_TRUE(mgr->get_group_names().contains(QStringLiteral("Work")));
    EXPECT_EQ(child<QLabel>("lb_macro_group_name")->text(), QStringLiteral("Work"));
    EXPECT_EQ(read_macro_file(library_path()).groups.first().name, QStringLiteral("Work"));
}

TEST_F(macro_page, a_taken_name_is_refused_with_its_hint)
{
    const struct {
        std::function<void()> open;
        QString taken;
        u32 hint;
    } cases[] = {
        {[&] { page->on_btn_create_group_clicked(); }, game, 190},
        {[&] { page->duplicate_macro_member_menu_clicked(); }, QStringLiteral("Jump_2"), 192},
    };
    click(row(game, QStringLiteral("Jump")));
    for (const auto &c : cases) {
        c.open();
        ASSERT_NE(page->name_overlay(), nullptr);
        bool valid = true;
        QString hint;
        page->validate_name(c.taken, valid, hint);
        EXPECT_FALSE(valid);
        EXPECT_EQ(hint, get_translated_text(c.hint));
        page->validate_name(QString(), valid, hint);
        EXPECT_FALSE(valid);
        delete page->name_overlay();
    }
}

TEST_F(macro_page, duplicate_rename_and_delete_a_macro)
{
    click(row(game, QStringLiteral("Jump")));
    page->duplicate_macro_member_menu_clicked();
    EXPECT_EQ(page->name_overlay()->name(), QStringLiteral("Jump_3"));
    answer_name(QStringLiteral("Jump_3"));
    settle();
    EXPECT_EQ(mgr->get_member_names(game), (QList<QString>{"Jump", "Jump_3", "Jump_2"}));

    page->member_menu()->setProperty("GroupName", game);
    page->member_menu()->setProperty("MacroName", QStringLiteral("Jump_3"));
    page->rename_macro_member_menu_clicked();
    answer_name(QStringLiteral("Dash"));
    settle();
    EXPECT_EQ(mgr->get_member_names(game), (QList<QString>{"Jump", "Dash", "Jump_2"}));

    click(row(game, QStringLiteral("Dash")));
    page->delete_macro_member_menu_clicked();
    delete_macro_overlay_fm_c *overlay = page->delete_overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return fade_stopped(overlay); }));
    overlay->findChild<QAbstractButton *>(QStringLiteral("btn_ok"))->click();
    // The selection goes with the macro, before the overlay closes: its row is gone.
    settle();
    ASSERT_EQ(page->delete_overlay(), overlay);
    EXPECT_EQ(page->selected_item(), nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return page->delete_overlay() == nullptr; }, 10000));
    EXPECT_EQ(page->selected_item(), nullptr);
    EXPECT_TRUE(shows("tab_macro_list", "tab_main_page"));
    EXPECT_EQ(mgr->get_member_names(game), (QList<QString>{"Jump", "Jump_2"}));
    EXPECT_EQ(read_macro_file(library_path()).groups.at(0).macros.size(), 2);
}

TEST_F(macro_page, rename_and_delete_a_group)
{
    page->group_menu()->setProperty("GroupName", game);
    page->rename_macro_group_menu_clicked();
    bool valid = true;
    QString hint;
    page->validate_name(mine, valid, hint);
    EXPECT_FALSE(valid);
    answer_name(QStringLiteral("Games"));
    settle();
    EXPECT_EQ(mgr->get_group_names(), (QList<QString>{"Games", mine}));

    click(row(QStringLiteral("Games"), QStringLiteral("Jump")));
    ASSERT_NE(page->selected_item(), nullptr);
    page->group_menu()->setProperty("GroupName", QStringLiteral("Games"));
    page->delete_macro_group_menu_clicked();
    delete_macro_overlay_fm_c *overlay = page->delete_overlay();
    ASSERT_TRUE(rig::wait_until([&] { return fade_stopped(overlay); }));
    shoot(QStringLiteral("delete_group"));
    overlay->findChild<QAbstractButton *>(QStringLiteral("btn_ok"))->click();
    settle();
    EXPECT_EQ(mgr->get_group_names(), QList<QString>{mine});
    EXPECT_EQ(page->selected_item(), nullptr) << "the selected macro went with its group";
    ASSERT_TRUE(rig::wait_until([&] { return page->delete_overlay() == nullptr; }, 10000));
}

TEST_F(macro_page, cancelling_a_deletion_deletes_nothing)
{
    page->group_menu()->setProperty("GroupName", game);
    page->delete_macro_group_menu_clicked();
    delete_macro_overlay_fm_c *overlay = page->delete_overlay();
    ASSERT_TRUE(rig::wait_until([&] { return fade_stopped(overlay); }));
    QTest::keyClick(overlay->findChild<QAbstractButton *>(QStringLiteral("btn_cancel")), Qt::Key_Escape);
    ASSERT_TRUE(rig::wait_until([&] { return page->delete_overlay() == nullptr; }));
    settle();
    EXPECT_EQ(mgr->get_group_names(), (QList<QString>{game, mine}));
}

TEST_F(macro_page, saving_an_edited_macro_under_a_new_name_keeps_its_events_and_repeats)
{
    macro_i *jump = mgr->find_macro(game, QStringLiteral("Jump"));
    jump->set_repeat_count(4);
    click(row(game, QStringLiteral("Jump")));
    EXPECT_EQ(page->repeat_count(), 4);
    macro_record edited = editor()->build_macro_record();
    set_macro_record_name(edited, QStringLiteral("Leap"));
    edited.bytes[macro_record::off_trigger_mode] = 2;
    page->save_macro_record(edited);
    settle();
    macro_i *leap = mgr->find_macro(game, QStringLiteral("Leap"));
    ASSERT_NE(leap, nullptr);
    macro_record stored;
    leap->get_record(stored);
    EXPECT_EQ(stored, edited);
    EXPECT_EQ(read_macro_file(library_path()).groups.at(0).macros.at(0), edited);
}

TEST_F(macro_page, saving_only_a_new_name_renames_and_edits_no_record)
{
    rig::message_recorder library({MSG_MACRO_LIBRARY_CHANGED, MSG_USAGE_EVENT});
    click(row(game, QStringLiteral("Jump")));
    macro_record renamed = editor()->build_macro_record();
    set_macro_record_name(renamed, QStringLiteral("Leap"));
    page->save_macro_record(renamed);
    settle();
    ASSERT_NE(mgr->find_macro(game, QStringLiteral("Leap")), nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return library.count(MSG_MACRO_LIBRARY_CHANGED) > 0; }));
    for (const auto &[id, payload] : library.received) {
        QDataStream in(payload);
        if (id == MSG_MACRO_LIBRARY_CHANGED) {
            quint16 kind = 0;
            in >> kind;
            EXPECT_NE(kind, MACRO_RECORDS_REPLACED);
        } else {
            QString page_name, action, what;
            in >> page_name >> action >> what;
            EXPECT_NE(what, QStringLiteral("Edit Macro"));
        }
    }
}

TEST_F(macro_page, a_new_macro_is_added_to_the_group_shown_and_replaces_none)
{
    click(row(game, QStringLiteral("Jump")));
    child<QLabel>("lb_macro_group_name")->setText(game);
    child<QAbstractButton>("btn_new_macro")->click();
    EXPECT_TRUE(shows("tab_edit_mode", "tab_macro_content"));
    EXPECT_EQ(editor()->macro_name(), QStringLiteral("NEW MACRO"));
    EXPECT_EQ(page->selected_item(), nullptr);
    page->save_macro_record(editor()->build_macro_record());
    settle();
    EXPECT_EQ(mgr->get_member_names(game), (QList<QString>{"Jump", "Jump_2", "NEW MACRO"}));
    EXPECT_EQ(page->unique_macro_name(game, QStringLiteral("NEW MACRO")), QStringLiteral("NEW MACRO_2"));
    EXPECT_EQ(messages->count(MSG_MACRO_RECORD_CHANGED), 0);
}

TEST_F(macro_page, the_options_header_is_shaded_darker_at_the_left_and_towards_its_edges)
{
    child<QAbstractButton>("btn_new_macro")->click();
    ASSERT_TRUE(shows("tab_edit_mode", "tab_macro_content"));
    auto *head = child<QWidget>("wg_edit_mode");
    auto *shade = child<QWidget>("wg_edit_mode_overlay_1");
    auto *inner = child<QWidget>("wg_edit_mode_overlay_2");
    ASSERT_TRUE(head && shade && inner);
    EXPECT_EQ(shade->parentWidget(), head);
    EXPECT_EQ(inner->parentWidget(), shade);
    EXPECT_EQ(child<QWidget>("lb_edit_mode")->parentWidget(), inner);
    EXPECT_EQ(child<QWidget>("btn_edit_mode_info")->parentWidget(), inner);
    EXPECT_EQ(inner->size(), head->size() - QSize(2, 1)) << "both fill the header inside its border";

    // The header's own gradient is the same at both ends; the first shade darkens the left.
    const QImage image = head->grab().toImage();
    const int y = image.height() / 2;
    const auto lightness = [&](int x) { return image.pixelColor(x, y).lightness(); };
    EXPECT_LT(lightness(image.width() / 20) + 4, lightness(image.width() - 1 - image.width() / 20));
    // The second darkens towards every edge: the middle of the header is its lightest.
    EXPECT_LT(lightness(image.width() - 1 - image.width() / 20) + 4, lightness(image.width() * 3 / 4));
    shoot(QStringLiteral("options_header"));
}

TEST_F(macro_page, a_macro_asked_for_from_outside_answers_false_then_true)
{
    page->close_page();
    mgr->show_new_macro_page();
    ASSERT_TRUE(rig::wait_until([&] { return page->isVisible() && fade_done(); }));
    EXPECT_TRUE(page->is_new_macro_mode());
    EXPECT_TRUE(shows("tab_edit_mode", "tab_macro_content"));
    shoot(QStringLiteral("new_macro"));
    page->save_macro_record(editor()->build_macro_record());
    settle();
    ASSERT_TRUE(rig::wait_until([&] { return messages->received.size() == 2; }));
    EXPECT_EQ(messages->received[0].second, make_payload(false));
    EXPECT_EQ(messages->received[1].second, make_payload(true, mine, QStringLiteral("NEW MACRO")));
    ASSERT_TRUE(rig::wait_until([&] { return !page->isVisible(); }));

    // Closed before saving, the asking side hears false all the same.
    mgr->show_new_macro_page();
    ASSERT_TRUE(rig::wait_until([&] { return page->isVisible(); }));
    mgr->close_page();
    ASSERT_TRUE(rig::wait_until([&] { return messages->received.size() == 3; }));
    EXPECT_EQ(messages->received.last().second, make_payload(false));
    EXPECT_TRUE(child<QWidget>("wg_options")->isEnabled());
}

TEST_F(macro_page, trigger_cards_take_left_clicks_on_a_card_only)
{
    page->show_edit_options();
    child<QStackedWidget>("tabWidget_edit")->setCurrentWidget(child<QWidget>("tab_trigger"));
    QWidget *cards = child<QWidget>("wg_trigger_mode");
    ASSERT_TRUE(rig::wait_until([&] { return cards->isVisible(); }));
    page->layout_trigger_modes();
    const QRectF third = page->trigger_modes().at(2)->rect;
    EXPECT_EQ(third, QRectF(20, 196, cards->width() - 40, 80));
    QTest::mouseClick(cards, Qt::RightButton, {}, third.center().toPoint());
    EXPECT_EQ(page->selected_trigger_mode(), 0);
    QTest::mouseClick(cards, Qt::LeftButton, {}, QPoint(40, 104)); // the gap
    EXPECT_EQ(page->selected_trigger_mode(), 0);
    QTest::mouseClick(cards, Qt::LeftButton, {}, third.center().toPoint());
    EXPECT_EQ(page->selected_trigger_mode(), 2);
    int selected = 0;
    for (trigger_mode_c *card : page->trigger_modes())
        selected += card->selected;
    EXPECT_EQ(selected, 1);
    page->set_editing_locked(true);
    QTest::mouseClick(cards, Qt::LeftButton, {}, page->trigger_modes().at(1)->rect.center().toPoint());
    EXPECT_EQ(page->selected_trigger_mode(), 2);
    page->unlock_editing();
    shoot(QStringLiteral("trigger"));
}

TEST_F(macro_page, devices_hold_one_wait_overlay_until_the_last_has_finished)
{
    // Each message is delivered before the next is posted.
    auto post = [](u32 id, qint16 type) {
        post_message(id, make_payload(type));
        QCoreApplication::processEvents();
    };
    post(MSG_MACRO_TARGET_REMOVED, 9);
    EXPECT_EQ(page->wait_overlay(), nullptr);
    post(MSG_MACRO_TARGET_ADDED, 1);
    post(MSG_MACRO_TARGET_ADDED, 2);
    wait_overlay_fm_c *overlay = page->wait_overlay();
    ASSERT_NE(overlay, nullptr);
    post(MSG_MACRO_TARGET_REMOVED, 1);
    EXPECT_EQ(page->busy_device_types(), QList<qint16>{2});
    // A module unloaded releases its type too.
    post(MSG_MODULE_UNLOADED, 2);
    EXPECT_TRUE(page->busy_device_types().isEmpty());
    EXPECT_EQ(overlay->findChild<QStackedWidget *>(QStringLiteral("tabWidget"))->currentWidget()->objectName(),
              QStringLiteral("final_tab"));
}

TEST_F(macro_page, under_a_delete_overlay_the_busy_list_follows_without_a_wait_overlay)
{
    page->group_menu()->setProperty("GroupName", game);
    page->delete_macro_group_menu_clicked();
    post_message(MSG_MACRO_TARGET_ADDED, make_payload(qint16(3)));
    ASSERT_TRUE(rig::wait_until([&] { return page->busy_device_types() == QList<qint16>{3}; }));
    EXPECT_EQ(page->wait_overlay(), nullptr);
    post_message(MSG_MACRO_TARGET_REMOVED, make_payload(qint16(3)));
    EXPECT_TRUE(rig::wait_until([&] { return page->busy_device_types().isEmpty(); }));
}

TEST_F(macro_page, the_delete_overlay_waits_until_every_device_has_taken_the_change)
{
    page->group_menu()->setProperty("GroupName", game);
    page->delete_macro_group_menu_clicked();
    delete_macro_overlay_fm_c *overlay = page->delete_overlay();
    ASSERT_TRUE(rig::wait_until([&] { return fade_stopped(overlay); }));
    const auto page_shown = [&] { return overlay->current_page()->objectName(); };
    const auto timer_running = [&] {
        for (QTimer *timer : overlay->findChildren<QTimer *>())
            if (timer->isActive())
                return true;
        return false;
    };
    // Each message is delivered before the next is posted, all within the processing page's
    // wait, which no timer ends while a device is busy.
    const auto post = [](u32 id, qint16 type) {
        post_message(id, make_payload(type));
        QCoreApplication::processEvents();
    };
    overlay->findChild<QAbstractButton *>(QStringLiteral("btn_ok"))->click();
    ASSERT_EQ(page_shown(), QStringLiteral("tab_processing"));
    ASSERT_TRUE(timer_running()) << "without devices, the wait is a short one";
    post(MSG_MACRO_TARGET_ADDED, 1);
    post(MSG_MACRO_TARGET_ADDED, 2);
    ASSERT_EQ(page_shown(), QStringLiteral("tab_processing"));
    EXPECT_FALSE(timer_running());
    post(MSG_MACRO_TARGET_REMOVED, 1);
    post(MSG_MACRO_TARGET_REMOVED, 9);
    EXPECT_EQ(page_shown(), QStringLiteral("tab_processing"));
    // A module unloaded is done with its devices too.
    post(MSG_MODULE_UNLOADED, 2);
    EXPECT_EQ(page_shown(), QStringLiteral("tab_final"));
    ASSERT_TRUE(rig::wait_until([&] { return page->delete_overlay() == nullptr; }, 10000));
}

TEST_F(macro_page, export_and_import_open_once)
{
    child<QAbstractButton>("btn_export")->click();
    export_macro_overlay_fm_c *exporting = page->export_overlay();
    ASSERT_NE(exporting, nullptr);
    child<QAbstractButton>("btn_export")->click();
    EXPECT_EQ(page->export_overlay(), exporting);
    ASSERT_TRUE(rig::wait_until([&] { return fade_stopped(exporting); }));
    shoot(QStringLiteral("export"));
    page->on_export_overlay_closed(false);
    EXPECT_EQ(page->export_overlay(), nullptr);
    child<QAbstractButton>("btn_import")->click();
    EXPECT_NE(page->import_overlay(), nullptr);
}

} // namespace

namespace {

TEST_F(macro_page, outlives_a_closed_window_and_shows_again_over_the_next_one)
{
    QPointer<macro_mgr_fm_c> first = page;
    kernel->close_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return kernel->main_form() == nullptr; }));
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(page->isVisible());

    kernel->show_main_window();
    mgr->show_macro_page();
    EXPECT_EQ(mgr->page(), first.data());
    EXPECT_TRUE(kernel->main_form()->isAncestorOf(page));
    ASSERT_TRUE(rig::wait_until([&] { return page->isVisible() && fade_done(); }));
    EXPECT_EQ(page->geometry(), kernel->main_form()->overlay_area_geometry());
    click(row(game, QStringLiteral("Jump")));
    EXPECT_TRUE(shows("tab_macro_list", "tab_macro_content"));
}

}

namespace {

/// The texts of a catalogue by id, as the translator reads it.
QHash<QString, QString> catalogue(const char *code)
{
    QFile file(QStringLiteral(":/verbano/%1.json").arg(QLatin1String(code)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code;
    QHash<QString, QString> texts;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        texts.insert(it.key(), it.value().toString());
    return texts;
}

/// The visible captions of the widgets under `root`: labels, buttons, placeholders.
QMap<QString, QString> captions(QWidget *root)
{
    QMap<QString, QString> texts;
    const auto keep = [&](QWidget *widget, const QString &text) {
        if (widget->isVisible() && !text.trimmed().isEmpty())
            texts.insert(widget->objectName() + u'@' + QString::number(quintptr(widget), 16), text);
    };
    for (auto *label : root->findChildren<QLabel *>())
        keep(label, label->text());
    for (auto *button : root->findChildren<QAbstractButton *>())
        keep(button, button->text());
    for (auto *edit : root->findChildren<QLineEdit *>())
        keep(edit, edit->placeholderText());
    return texts;
}

} // namespace

TEST_F(macro_page, no_caption_of_any_view_or_overlay_stays_english_in_another_language)
{
    const QHash<QString, QString> english = catalogue("en");
    const struct {
        u16 language;
        const char *code;
    } languages[] = {{1, "zh_TW"}, {2, "zh_CN"}, {4, "de"}, {5, "fr"}, {6, "es"}, {10, "it"}, {11, "ja"}, {12, "ko"}};
    // Each view of the page, and each overlay over it: the widget whose captions are read.
    const auto overlay_open = [&](QWidget *overlay) {
        return overlay && rig::wait_until([&] { return overlay->isVisible(); });
    };
    const std::pair<const char *, std::function<QWidget *()>> views[] = {
        {"list", [&] { return page; }},
        {"a macro",
         [&] {
             click(row(game, QStringLiteral("Jump")));
             return page;
         }},
        {"a new macro's options",
         [&] {
             child<QAbstractButton>("btn_new_macro")->click();
             return page;
         }},
        {"export",
         [&]() -> QWidget * {
             child<QAbstractButton>("btn_export")->click();
             return overlay_open(page->export_overlay()) ? page->export_overlay() : nullptr;
         }},
        {"import",
         [&]() -> QWidget * {
             child<QAbstractButton>("btn_import")->click();
             return overlay_open(page->import_overlay()) ? page->import_overlay() : nullptr;
         }},
        {"delete",
         [&]() -> QWidget * {
             page->group_menu()->setProperty("GroupName", game);
             page->delete_macro_group_menu_clicked();
             return overlay_open(page->delete_overlay()) ? page->delete_overlay() : nullptr;
         }},
        {"rename",
         [&]() -> QWidget * {
             page->group_menu()->setProperty("GroupName", game);
             page->rename_macro_group_menu_clicked();
             return overlay_open(page->name_overlay()) ? page->name_overlay() : nullptr;
         }},
    };
    // The page's own views follow a change of language live; an overlay takes its texts as it
    // opens, and is opened here in the language already chosen.
    const qsizetype page_views = 3;
    for (qsizetype n = 0; n < qsizetype(std::size(views)); ++n) {
        const auto &[view, show] = views[n];
        SCOPED_TRACE(view);
        const bool live = n < page_views;
        if (!live)
            kernel->set_language(languages[2].language);
        QWidget *root = show();
        ASSERT_NE(root, nullptr);
        // The options side shows one page of its options at a time.
        auto *options = child<QStackedWidget>("tabWidget_edit");
        const int pages = root == page && options->isVisible() ? options->count() : 1;
        for (int shown = 0; shown < pages; ++shown) {
            if (pages > 1)
                options->setCurrentIndex(shown);
            QMultiHash<QString, QString> english_ids; // text -> its ids
            for (auto it = english.begin(); it != english.end(); ++it)
                english_ids.insert(it.value(), it.key());
            const QMap<QString, QString> before = captions(root);
            for (const auto &[language, code] : languages) {
                if (!live && language != languages[2].language)
                    continue;
                kernel->set_language(language);
                const QHash<QString, QString> texts = catalogue(code);
                const QMap<QString, QString> now = captions(root);
                for (auto it = now.begin(); it != now.end(); ++it) {
                    // A caption still in English: its English id has a text of its own here.
                    for (const QString &id : english_ids.values(it.value())) {
                        const QString own = texts.value(id);
                        EXPECT_TRUE(own.isEmpty() || own == it.value() ||
                                    std::find(texts.cbegin(), texts.cend(), it.value()) != texts.cend())
                            << code << " " << it.key().section(u'@', 0, 0).toStdString() << ": \""
                            << it.value().toStdString() << "\" (" << id.toStdString() << ")";
                    }
                }
            }
            kernel->set_language(0);
            if (live)
                EXPECT_EQ(captions(root), before) << "English again";
        }
    }
}
