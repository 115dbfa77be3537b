// The editor on the real kernel (texts, fonts, the overlay host), with a page of the test's own
// and input that the test types.
#include "kernel/kernel_fixture.h"
#include "macros/editor/fake_page.h"
#include "macros/editor/macro_event_panel.h"
#include "macros/editor/macro_record_button.h"
#include "macros/editor/macro_recording_fm.h"
#include "macros/library/macro.h"
#include "platform/keyboard.h"
#include "rig/desktop.h"
#include "rig/files.h"
#include "rig/page_keys.h"
#include "rig/screen_pixels.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "widgets/overlays/confirm_overlay_fm.h"
#include "widgets/overlays/remap_overlay_fm.h"
#include "widgets/overlays/validate_name_overlay_fm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

namespace {

constexpr std::uint16_t ev_ctrl = 29, ev_a = 30, ev_b = 48, ev_f9 = 67;

class macro_editor : public kernel_fixture {
protected:
    void SetUp() override
    {
        kernel_fixture::SetUp();
        macro_recording_fm_c::set_input_backend(desktop.backend());
        host.setObjectName("host");
        host.setStyleSheet("QWidget#host { background-color: rgb(14, 17, 21); }");
        host.resize(747, 612);
        form = new macro_recording_fm_c(&page, &host);
        auto *grid = new QGridLayout(&host);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(form);
        host.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        delete form;
        kernel_fixture::TearDown();
    }

    template <class T>
    T *child(const char *name)
    {
        return form->findChild<T *>(QLatin1String(name));
    }
    macro_record_button_c *record_button() { return form->findChild<macro_record_button_c *>(); }
    bool drained()
    {
        QCoreApplication::processEvents();
        return true;
    }
    QList<u8> codes()
    {
        QList<u8> out;
        for (const macro_event &e : form->events().events())
            out << e.code;
        return out;
    }
    static int entry_count(const macro_record &r) { return r.bytes[85] | r.bytes[86] << 8; }
    void shoot(const QString &name)
    {
        QCoreApplication::processEvents();
        rig::save_screenshot(host.grab(), QStringLiteral("macro_editor_%1").arg(name));
    }
    /// Starts a new macro and records `count` taps of one key.
    void record_taps(std::uint16_t key, int count)
    {
        form->start_new_macro("M");
        child<QPushButton>("btn_record")->click();
        for (int i = 0; i < count; ++i)
            desktop.tap(key);
        drained();
    }
    void record_ctrl_a_then_b()
    {
        form->start_new_macro("NEW MACRO 0001");
        child<QPushButton>("btn_record")->click();
        desktop.key(ev_ctrl, true);
        desktop.key(ev_a, true);
        desktop.key(ev_a, false);
        desktop.key(ev_ctrl, false);
        desktop.tap(ev_b);
        drained();
    }

    /// Saves what was recorded and opens the stored macro for editing.
    void edit_what_was_saved()
    {
        child<QPushButton>("btn_save")->click();
        stored = std::make_unique<macro_c>(QString(), page.saved[0]);
        form->show_macro(stored.get());
        child<QPushButton>("btn_edit")->click();
    }
    /// Asks for the key of the event drawn at `key` through the edit menu; the overlay that shows.
    remap_overlay_fm_c *capture_key(QWidget *window, int key)
    {
        auto *panel = form->findChild<macro_event_panel_c *>();
        QTest::mouseClick(panel, Qt::RightButton, {}, panel->key_rect(key).center());
        for (auto *m : form->findChildren<QMenu *>())
            if (m->title() == QLatin1String("Macro edit menu") && m->isVisible()) {
                m->actions().front()->trigger();
                m->hide();
            }
        for (auto *shown : window->findChildren<remap_overlay_fm_c *>())
            if (shown->isVisible())
                return shown;
        return nullptr;
    }

    fake_page page;
    fake_desktop desktop;
    QWidget host;
    macro_recording_fm_c *form = nullptr;
    std::unique_ptr<macro_c> stored;
};

TEST_F(macro_editor, saving_a_recording_stores_its_events_without_the_click_on_save)
{
    page.fixed = true;
    record_ctrl_a_then_b();
    EXPECT_TRUE(desktop.taken);
    EXPECT_TRUE(page.locked);
    desktop.click_on(child<QPushButton>("btn_save"));
    ASSERT_EQ(page.saved.size(), 1);
    const macro_record &r = page.saved[0];
    ASSERT_EQ(entry_count(r), 6);
    macro_event_list_c stored;
    stored.load(r);
    EXPECT_EQ(stored.groups().size(), 2);
    const u8 codes[] = {0xE0, 0x04, 0x04, 0xE0, 0x05, 0x05};
    const u32 delays[] = {10, 10, 10, 10, 10, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(stored.at(i).code, codes[i]);
        EXPECT_EQ(stored.at(i).delay, delays[i]);
    }
    EXPECT_FALSE(desktop.keyboard_hooked());
    EXPECT_FALSE(desktop.mouse_hooked());
    EXPECT_FALSE(page.locked);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(r.bytes.data()) + 5), "NEW MACRO 0001");
}

TEST_F(macro_editor, save_from_the_keyboard_takes_out_a_click_only_where_save_is_on_the_screen)
{
    record_ctrl_a_then_b();
    auto *save = child<QPushButton>("btn_save");
    // The screen's pixel that bears the numbers of Save's logical middle: Save itself at scale 1,
    // another place at any other scale.
    const QPoint at = save->mapToGlobal(save->rect().center());
    desktop.buttons(1, true, at);
    desktop.buttons(1, false, at);
    drained();
    // Pressed from the keyboard: the watch hears no click of its own.
    save->click();
    ASSERT_EQ(page.saved.size(), 1);
    const QRect on_screen(rig::screen_pixels(save, QPoint(0, 0)), rig::screen_pixels(save, save->rect().bottomRight()));
    EXPECT_EQ(entry_count(page.saved[0]), on_screen.contains(at) ? 6 : 8);
}

TEST_F(macro_editor, the_keyboard_is_only_watched_with_keyboard_events_off)
{
    page.keyboard = false;
    form->start_new_macro("M");
    child<QPushButton>("btn_record")->click();
    EXPECT_TRUE(desktop.keyboard_hooked());
    EXPECT_FALSE(desktop.taken);
    desktop.tap(ev_a);
    drained();
    EXPECT_TRUE(form->events().empty());
}

TEST_F(macro_editor, the_stop_shortcut_pauses_unrecorded_with_keyboard_events_on_and_off)
{
    page.shortcut = true;
    page.shortcut_usages = {0xE0, 0x42};
    for (bool keyboard : {true, false}) {
        page.keyboard = keyboard;
        form->start_new_macro("M");
        child<QPushButton>("btn_record")->click();
        desktop.tap(ev_a);
        desktop.key(ev_ctrl, true);
        desktop.key(ev_f9, true);
        drained();
        EXPECT_FALSE(desktop.keyboard_hooked()) << keyboard;
        EXPECT_TRUE(record_button()->isChecked()) << keyboard;
        EXPECT_EQ(codes(), (keyboard ? QList<u8>{0x04, 0x04} : QList<u8>{})) << keyboard;
    }
}

TEST_F(macro_editor, the_event_after_the_480th_is_not_recorded_and_the_keyboard_is_free)
{
    record_taps(ev_a, 241);
    EXPECT_EQ(form->events().size(), 480);
    EXPECT_FALSE(desktop.keyboard_hooked());
    EXPECT_FALSE(desktop.mouse_hooked());
    EXPECT_FALSE(form->is_recording_macro());
}

TEST_F(macro_editor, a_keyboard_that_cannot_be_taken_shows_the_recording_paused)
{
    desktop.refuse_keyboard = true;
    form->start_new_macro("M");
    child<QPushButton>("btn_record")->click();
    EXPECT_TRUE(record_button()->isChecked());
    EXPECT_FALSE(form->is_recording_macro());
    EXPECT_FALSE(page.locked);
}

TEST_F(macro_editor, pausing_with_the_record_button_drops_only_that_click)
{
    record_ctrl_a_then_b();
    desktop.click_on(record_button());
    drained();
    EXPECT_EQ(form->events().size(), 6);
    EXPECT_FALSE(desktop.keyboard_hooked());
    EXPECT_FALSE(page.locked);
    // Resuming keeps the events and records on.
    QTest::mouseClick(record_button(), Qt::LeftButton);
    EXPECT_TRUE(desktop.keyboard_hooked());
    desktop.tap(ev_a);
    drained();
    EXPECT_EQ(form->events().size(), 8);
}

TEST_F(macro_editor, opening_a_macro_and_cancelling_asks_nothing)
{
    page.fixed = true;
    page.repeat = 5;
    record_ctrl_a_then_b();
    desktop.click_on(child<QPushButton>("btn_save"));
    macro_c stored({}, page.saved[0]);
    page.current = &stored;
    form->show_macro(&stored);
    EXPECT_EQ(child<QLabel>("lb_repeat_type")->text(), "5x");
    EXPECT_EQ(child<QLabel>("lb_delay_type")->text(), "10ms");
    child<QPushButton>("btn_edit")->click();
    child<QPushButton>("btn_cancel")->click();
    EXPECT_EQ(page.shown_current, 1);
    EXPECT_EQ(form->findChild<confirm_overlay_fm_c *>(), nullptr);

    // A change is asked about.
    form->set_all_delays(500);
    child<QPushButton>("btn_cancel")->click();
    EXPECT_NE(form->findChild<confirm_overlay_fm_c *>(), nullptr);
}

TEST_F(macro_editor, ctrl_tab_turns_neither_the_record_nor_the_view_controls)
{
    record_ctrl_a_then_b();
    EXPECT_EQ(form->size(), host.size()) << "a new macro keeps the size its host's layout gives the form";
    desktop.click_on(child<QPushButton>("btn_save"));
    macro_c stored({}, page.saved[0]);
    page.current = &stored;
    auto *pages = child<QStackedWidget>("tabWidget");
    ASSERT_NE(pages, nullptr);
    for (const char *shown : {"tab_edit", "tab_record"}) {
        if (QLatin1String(shown) == QLatin1String("tab_edit"))
            form->show_macro(&stored);
        else
            child<QPushButton>("btn_edit")->click();
        ASSERT_EQ(pages->currentWidget()->objectName(), QLatin1String(shown));
        rig::expect_ctrl_tab_turns_no_page(pages, pages->currentWidget());
        EXPECT_EQ(pages->currentWidget()->objectName(), QLatin1String(shown));
    }
}

TEST_F(macro_editor, the_bottom_buttons_end_24_px_short_of_the_key_panel_from_the_first_recording_on)
{
    const QWidget *key_panel = child<QWidget>("wg_content");
    ASSERT_NE(key_panel, nullptr);
    auto right_edge = [this](const QWidget *w) { return w->mapTo(form, QPoint(w->width(), 0)).x(); };
    auto expect_lined_up = [&](const char *name) {
        ASSERT_TRUE(child<QWidget>(name)->isVisible()) << name;
        EXPECT_EQ(right_edge(child<QWidget>(name)), right_edge(key_panel) - 24) << name;
    };
    record_ctrl_a_then_b();
    expect_lined_up("btn_save");
    EXPECT_EQ(right_edge(record_button()), child<QWidget>("btn_save")->x() - 16);
    desktop.click_on(child<QPushButton>("btn_save"));
    ASSERT_EQ(page.saved.size(), 1) << "the click landed on Save";
    EXPECT_EQ(entry_count(page.saved[0]), 6) << "and was not recorded";
    stored = std::make_unique<macro_c>(QString(), page.saved[0]);
    form->show_macro(stored.get());
    expect_lined_up("btn_edit");
    child<QPushButton>("btn_edit")->click();
    expect_lined_up("btn_save");
}

TEST_F(macro_editor, the_bottom_buttons_follow_the_key_panel_when_its_scroll_bar_takes_room)
{
    // Typed one after another, as a person does: the recording scrolls to its last event as it goes.
    record_taps(ev_b, 0);
    for (int i = 0; i < 150; ++i) {
        desktop.tap(ev_b);
        drained();
    }
    const QScrollBar *bar = child<QScrollArea>("scrollArea")->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "the recording scrolls";
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "to its last event";
    child<QPushButton>("btn_save")->click();
    ASSERT_EQ(page.saved.size(), 1);
    stored = std::make_unique<macro_c>(QString(), page.saved[0]);
    form->show_macro(stored.get());
    ASSERT_TRUE(rig::wait_until([&] { return bar->isVisible(); })) << "a long macro scrolls";
    const QWidget *key_panel = child<QWidget>("wg_content");
    ASSERT_LT(key_panel->width(), child<QWidget>("tab_edit")->width()) << "the scroll bar has its share";
    auto right_edge = [this](const QWidget *w) { return w->mapTo(form, QPoint(w->width(), 0)).x(); };
    EXPECT_EQ(right_edge(child<QWidget>("btn_edit")), right_edge(key_panel) - 24);
    child<QPushButton>("btn_edit")->click();
    EXPECT_EQ(right_edge(child<QWidget>("btn_save")), right_edge(key_panel) - 24);
}

TEST_F(macro_editor, editing_a_macro_through_its_menus_and_renaming_it_keeps_everything_on_save)
{
    page.fixed = true;
    page.repeat = 3;
    record_ctrl_a_then_b();
    desktop.click_on(child<QPushButton>("btn_save"));
    macro_c stored({}, page.saved[0]);
    page.current = &stored;
    form->show_macro(&stored);
    child<QPushButton>("btn_edit")->click();

    auto *panel = form->findChild<macro_event_panel_c *>();
    auto menu = [&](const char *title) {
        for (auto *m : form->findChildren<QMenu *>())
            if (m->title() == QLatin1String(title))
                return m;
        return static_cast<QMenu *>(nullptr);
    };
    // A right click on the second group's outline, on no key: its copy follows it.
    const QRect outline = panel->group_segments(1).front();
    QTest::mouseClick(panel, Qt::RightButton, {}, outline.topLeft() + QPoint(3, 3));
    ASSERT_TRUE(menu("Macro keys menu")->isVisible());
    menu("Macro keys menu")->actions().front()->trigger();
    menu("Macro keys menu")->hide();
    EXPECT_EQ(form->events().groups().size(), 3);
    // A left click inserted after A's press, from the plus circle.
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->plus_rect(1).center().toPoint());
    ASSERT_TRUE(menu("Macro insert menu")->isVisible());
    menu("Macro insert menu")->actions().front()->menu()->actions().front()->trigger();
    menu("Macro insert menu")->hide();
    ASSERT_EQ(form->events().size(), 10);
    EXPECT_EQ(form->events().at(2).code, MACRO_CODE_LEFT_BUTTON);
    EXPECT_EQ(form->events().groups().front().count, 6);
    form->randomize_delays();

    // Renaming changes only the name: the edits stay. The overlay shows over the main window.
    kernel->show_main_window();
    auto *name_area = child<QWidget>("wg_macro_name_area");
    QTest::mouseClick(name_area, Qt::LeftButton);
    validate_name_overlay_fm_c *rename = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *overlay = qobject_cast<validate_name_overlay_fm_c *>(w))
            rename = overlay;
    ASSERT_NE(rename, nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return rename->findChild<QLineEdit *>("edit_name")->isVisible(); }));
    rename->findChild<QLineEdit *>("edit_name")->setText("Taken");
    rename->findChild<QPushButton *>("btn_done")->click();
    EXPECT_FALSE(rename->is_accepted());
    rename->findChild<QLineEdit *>("edit_name")->setText("Renamed");
    rename->findChild<QPushButton *>("btn_done")->click();
    ASSERT_TRUE(rig::wait_until([&] { return page.renamed == QStringList{"Renamed"}; }));
    EXPECT_EQ(form->events().size(), 10);

    child<QPushButton>("btn_save")->click();
    ASSERT_EQ(page.saved.size(), 2);
    const macro_record &r = page.saved[1];
    EXPECT_EQ(entry_count(r), 10);
    EXPECT_EQ(r.bytes[3], 3) << "the repeat count";
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(r.bytes.data()) + 5), "Renamed");
    macro_event_list_c saved;
    saved.load(r);
    for (int i = 0; i + 1 < saved.size(); ++i) {
        EXPECT_GE(saved.at(i).delay, 50u);
        EXPECT_LE(saved.at(i).delay, 999u);
    }
    EXPECT_EQ(saved.at(9).delay, 0u);
}

TEST_F(macro_editor, each_key_change_through_the_capture_overlay_lands_on_its_own_event)
{
    form->start_new_macro("M");
    child<QPushButton>("btn_record")->click();
    desktop.tap(ev_a);
    desktop.tap(ev_b);
    ASSERT_TRUE(rig::wait_until([&] { return form->events().size() == 4; }));
    edit_what_was_saved();
    kernel->show_main_window();
    QWidget *window = kernel->main_form();
    // The second request names its own event, not the one of the request before it.
    for (const auto &[key, usage] : {std::pair{1, quint8(0x42)}, std::pair{3, quint8(0x43)}}) {
        remap_overlay_fm_c *overlay = capture_key(window, key);
        ASSERT_NE(overlay, nullptr);
        overlay->set_key(usage);
        overlay->findChild<QPushButton *>("btn_assign")->click();
        ASSERT_TRUE(rig::wait_until([&, key = key, usage = usage] { return codes().value(key - 1) == usage; }))
            << "event " << key - 1;
    }
    EXPECT_EQ(codes(), (QList<u8>{0x42, 0x42, 0x43, 0x43}));
}

TEST_F(macro_editor, a_new_macro_asks_before_it_is_thrown_away)
{
    form->start_new_macro("M");
    child<QPushButton>("btn_record")->click();
    child<QPushButton>("btn_cancel")->click();
    EXPECT_FALSE(form->is_recording_macro());
    EXPECT_NE(form->findChild<confirm_overlay_fm_c *>(), nullptr);
}

TEST_F(macro_editor, screenshots_of_its_states)
{
    form->start_new_macro("NEW MACRO 0001");
    shoot("empty");
    page.fixed = true;
    page.fixed_ms = 25;
    child<QPushButton>("btn_record")->click();
    // F13 to F24 and the buttons are named without asking the desktop.
    constexpr std::uint16_t ev_f13 = 183;
    desktop.key(ev_ctrl, true);
    desktop.tap(ev_f13);
    desktop.key(ev_ctrl, false);
    desktop.buttons(1, true, {});
    desktop.buttons(3, true, {});
    desktop.buttons(3, false, {});
    desktop.buttons(1, false, {});
    for (int i = 1; i < 10; ++i)
        desktop.tap(ev_f13 + i);
    drained();
    shoot("recording");
    desktop.click_on(child<QPushButton>("btn_save"));
    macro_c stored({}, page.saved[0]);
    form->show_macro(&stored);
    shoot("groups");
    child<QPushButton>("btn_edit")->click();
    auto *panel = form->findChild<macro_event_panel_c *>();
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->delay_rect(0).center());
    auto *spin = panel->findChild<QSpinBox *>();
    ASSERT_TRUE(spin->isVisible());
    spin->setValue(250);
    shoot("editing_delay");
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(form->events().at(0).delay, 250u);
}

// Each recorded or inserted event paints only what it changed: what the window shows then is what
// painting the editor afresh shows, with nothing left behind and nothing new missing.
TEST_F(macro_editor, events_painted_one_by_one_look_as_painted_afresh)
{
    auto expect_as_afresh = [this](const char *when) {
        QCoreApplication::processEvents();
        const QWidget *viewport = child<QScrollArea>("scrollArea")->viewport();
        const qreal ratio = host.devicePixelRatioF();
        const QRect area(viewport->mapTo(&host, QPoint(0, 0)) * ratio, viewport->size() * ratio);
        // The window's own pixels, as the events painted them.
        const auto *store = dynamic_cast<const QImage *>(host.backingStore()->paintDevice());
        ASSERT_NE(store, nullptr);
        const QImage shown = store->convertToFormat(QImage::Format_RGB32);
        const QImage afresh = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.copy(area), afresh.copy(area)) << when;
    };
    form->start_new_macro("M");
    child<QPushButton>("btn_record")->click();
    constexpr std::uint16_t ev_f13 = 183;
    // A chord over more than a row, a nested click and single taps that wrap.
    desktop.key(ev_ctrl, true);
    drained();
    for (int i = 0; i < 9; ++i) {
        desktop.tap(ev_f13 + i % 12);
        drained();
    }
    desktop.key(ev_ctrl, false);
    desktop.buttons(1, true, {});
    drained();
    desktop.buttons(1, false, {});
    for (int i = 0; i < 14; ++i) {
        desktop.tap(ev_f13 + i % 12);
        drained();
    }
    expect_as_afresh("recorded");
    edit_what_was_saved();
    // A click inserted after the chord's first key shifts every later event along.
    auto *panel = form->findChild<macro_event_panel_c *>();
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->plus_rect(1).center().toPoint());
    QMenu *insert = nullptr;
    for (auto *m : form->findChildren<QMenu *>())
        if (m->title() == QLatin1String("Macro insert menu"))
            insert = m;
    ASSERT_TRUE(insert && insert->isVisible());
    insert->actions().front()->menu()->actions().front()->trigger();
    insert->hide();
    ASSERT_EQ(form->events().at(2).code, MACRO_CODE_LEFT_BUTTON);
    expect_as_afresh("inserted");
}

// With fixed delays each event still shows its own delay; the fixed value only sizes it. Both values
// here are three digits wide, so only the digits painted can tell the two pictures apart.
TEST_F(macro_editor, fixed_delays_paint_each_events_own_delay)
{
    macro_event_list_c events;
    ASSERT_TRUE(events.insert_pair(-1, 0x04, 250));
    ASSERT_TRUE(events.insert_pair(1, 0x05, 250));
    macro_c stored({}, events.to_record(QStringLiteral("M"), 0, 1));
    const auto picture = [&](bool fixed) {
        page.fixed = fixed;
        page.fixed_ms = 888;
        form->show_macro(&stored);
        QCoreApplication::processEvents();
        return form->findChild<macro_event_panel_c *>()->grab().toImage();
    };
    const QImage own = picture(false);
    EXPECT_EQ(picture(true), own);
}

// In another language no caption of the editor stays English.
TEST_F(macro_editor, every_caption_follows_the_language)
{
    form->start_new_macro("M");
    child<QPushButton>("btn_record")->click();
    const auto captions = [&] {
        QMap<QString, QString> texts;
        for (auto *button : form->findChildren<QAbstractButton *>())
            if (button->isVisible() && !button->text().isEmpty())
                texts.insert(button->objectName(), button->text());
        for (auto *label : form->findChildren<QLabel *>())
            if (label->isVisible() && !label->text().isEmpty())
                texts.insert(label->objectName(), label->text());
        return texts;
    };
    const QMap<QString, QString> english = captions();
    ASSERT_TRUE(english.contains(QStringLiteral("btn_save")));
    for (u16 language : {4, 5, 6, 11}) {
        kernel->set_language(language);
        const QMap<QString, QString> translated = captions();
        for (auto it = english.begin(); it != english.end(); ++it)
            EXPECT_NE(translated.value(it.key()), it.value())
                << it.key().toStdString() << " " << it.value().toStdString() << " in " << language;
    }
    kernel->set_language(0);
}

/// The editor on a virtual desktop, hearing its real keyboard and mouse.
class macro_editor_on_desktop : public macro_editor {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop_x.ready());
        macro_editor::SetUp();
        macro_recording_fm_c::set_input_backend(macro_input_c::platform_backend());
        // The editor made by the fixture heard the test's desktop: this one hears the real one.
        delete form;
        form = new macro_recording_fm_c(&page, &host);
        host.layout()->addWidget(form);
        QCoreApplication::processEvents();
        keys = platform::key_synthesizer_i::open();
        ASSERT_NE(keys, nullptr);
    }
    void TearDown() override
    {
        macro_editor::TearDown();
        macro_recording_fm_c::set_input_backend(macro_input_c::platform_backend());
    }
    void type(std::uint16_t code, bool pressed) { ASSERT_TRUE(keys->send(code, pressed)); }

    rig::virtual_desktop desktop_x;
    std::unique_ptr<platform::key_synthesizer_i> keys;
};

TEST_F(macro_editor_on_desktop, recording_ctrl_a_and_b_takes_the_keys_from_everyone_and_saves_six_events)
{
    program_log().open(data_dir(), QStringLiteral("OrvexII"));
    page.fixed = true;
    page.mouse = true;
    form->start_new_macro("M");
    child<QPushButton>("btn_record")->click();
    ASSERT_TRUE(form->is_recording_macro());
    EXPECT_EQ(platform::keyboard_capture_i::start([](const platform::key_event &) {}), nullptr)
        << "no other client can have the keys";
    type(ev_ctrl, true);
    type(ev_a, true);
    type(ev_a, false);
    type(ev_ctrl, false);
    type(ev_b, true);
    type(ev_b, false);
    ASSERT_TRUE(rig::wait_until([&] { return form->events().size() == 6; }));
    EXPECT_EQ(form->events().at(0).name, "Ctrl");
    EXPECT_EQ(form->events().at(4).name, "B");
    shoot("recording_desktop_keys");
    // The click on Save reaches the mouse watch from the desktop, and the button from the test.
    auto *save = child<QPushButton>("btn_save");
    const QPoint at = rig::screen_pixels(save);
    rig::desktop_tool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    ASSERT_TRUE(rig::wait_until([&] { return form->events().size() == 8; }));
    save->click();
    ASSERT_EQ(page.saved.size(), 1);
    EXPECT_EQ(entry_count(page.saved[0]), 6);
    EXPECT_NE(platform::keyboard_capture_i::start([](const platform::key_event &) {}), nullptr)
        << "the keyboard is free again";
    // The log tells the hooks' coming and going, and no key.
    QString log;
    ASSERT_TRUE(rig::wait_until([&] {
        log = rig::log_text(data_dir() + QStringLiteral("Log/OrvexII/"));
        return log.contains(QStringLiteral("Macro record: windows_unhook_mouse"));
    })) << log.toStdString();
    for (const char *line : {"Macro record: User press start record button", "Macro record: windows_hook_keyboard",
                             "Macro record: windows_hook_mouse", "Macro record: windows_unhook_keyboard"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line;
    for (const char *key : {"Ctrl", "key name", "scan code"})
        EXPECT_FALSE(log.contains(QLatin1String(key), Qt::CaseInsensitive)) << key;
}

TEST_F(macro_editor_on_desktop, a_pause_by_a_click_on_the_record_button_keeps_only_the_keys)
{
    page.mouse = true;
    form->start_new_macro("M");
    child<QPushButton>("btn_record")->click();
    ASSERT_TRUE(form->is_recording_macro());
    type(ev_a, true);
    type(ev_a, false);
    ASSERT_TRUE(rig::wait_until([&] { return form->events().size() == 2; }));
    // The click reaches the mouse watch from the desktop, and the button from the test.
    const QPoint at = rig::screen_pixels(record_button());
    rig::desktop_tool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    ASSERT_TRUE(rig::wait_until([&] { return form->events().size() == 4; }));
    QTest::mouseClick(record_button(), Qt::LeftButton);
    ASSERT_FALSE(form->is_recording_macro());
    child<QPushButton>("btn_save")->click();
    ASSERT_EQ(page.saved.size(), 1);
    macro_event_list_c stored;
    stored.load(page.saved[0]);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(0).code, 0x04);
    EXPECT_EQ(stored.at(1).code, 0x04);
}

TEST_F(macro_editor_on_desktop, a_key_changed_through_the_capture_overlay_changes_its_press_and_release)
{
    page.mouse = false;
    form->start_new_macro("M");
    child<QPushButton>("btn_record")->click();
    type(ev_a, true);
    type(ev_a, false);
    type(ev_b, true);
    type(ev_b, false);
    ASSERT_TRUE(rig::wait_until([&] { return form->events().size() == 4; }));
    edit_what_was_saved();

    // The overlay shows over the main window, which must be the active window to take the keyboard.
    kernel->show_main_window();
    QWidget *window = kernel->main_form();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    remap_overlay_fm_c *overlay = capture_key(window, 3);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->usage(), 0x05) << "the overlay starts from the event's key";
    window->activateWindow();
    ASSERT_TRUE(rig::wait_until([&] { return overlay->is_capturing(); }));
    type(ev_f9, true);
    type(ev_f9, false);
    ASSERT_TRUE(rig::wait_until([&] { return overlay->usage() == 0x42; }));
    overlay->findChild<QPushButton *>("btn_assign")->click();
    ASSERT_TRUE(rig::wait_until([&] { return form->events().at(2).code == 0x42; }));
    EXPECT_EQ(form->events().at(3).code, 0x42) << "the release follows its press";
    EXPECT_EQ(codes().mid(0, 2), (QList<u8>{0x04, 0x04}));
    ASSERT_TRUE(rig::wait_until([&] { return !window->findChild<remap_overlay_fm_c *>(); }));
    EXPECT_NE(platform::keyboard_capture_i::start([](const platform::key_event &) {}), nullptr)
        << "the keyboard is free again";
}

TEST_F(macro_editor_on_desktop, the_481st_event_is_not_recorded_and_frees_the_keyboard)
{
    page.mouse = false;
    form->start_new_macro("M");
    child<QPushButton>("btn_record")->click();
    for (int i = 0; i < 241; ++i) {
        type(ev_b, true);
        type(ev_b, false);
    }
    ASSERT_TRUE(rig::wait_until([&] { return !form->is_recording_macro(); }));
    EXPECT_EQ(form->events().size(), 480);
    EXPECT_NE(platform::keyboard_capture_i::start([](const platform::key_event &) {}), nullptr);
}

}
