// The Quickdeck page in the real suite with the simulated keyboard: its groups and buttons, the
// guide on the first opening only, every function's panel, the key tiles that open the device's
// page, and the fade out and back in.
#include "devices/sim_fixture.h"
#include "kernel/orvex_kernel.h"
#include "quickdeck/key_reports.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "shared/component_interfaces.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/quickdeck_interfaces.h"
#include "shared/settings_file.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QVariantAnimation>

namespace {

constexpr u16 keyboard_type = 302;
constexpr int play_pause = 12;
/// The keyboard's key of the play and pause function: the sample module's twelfth.
constexpr int play_pause_key = 11;

/// The saved colours of the file, as the picker writes them.
QList<QColor> saved_colors()
{
    const QByteArray bytes = settings_file(setting_dir() + QStringLiteral("SolidColors.ini"))
                                 .value({}, QStringLiteral("SolidColors"))
                                 .toByteArray();
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_4);
    qint32 count = 0;
    stream >> count;
    QList<QColor> colors;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QColor color;
        stream >> color;
        colors.append(color);
    }
    return colors;
}

/// Whether the key showed the colour and then went dark, as a blinking key does.
bool blinks(const QList<QColor> &colors, const QColor &lit)
{
    const qsizetype first = colors.indexOf(lit);
    return first >= 0 && colors.indexOf(QColor(Qt::black), first) > first;
}

/// The panel that each button opens, by its function.
const QMap<int, QString> panel_names = {
    {1, "qdf_common_fm_c"},       {2, "qdf_common_fm_c"},          {3, "qdf_common_fm_c"},
    {4, "qdf_common_fm_c"},       {5, "qdf_common_fm_c"},          {7, "qdf_common_fm_c"},
    {8, "qdf_common_fm_c"},       {9, "qdf_common_fm_c"},          {10, "qdf_common_fm_c"},
    {11, "qdf_common_fm_c"},      {12, "qdf_common_fm_c"},         {13, "qdf_common_fm_c"},
    {14, "qdf_common_fm_c"},      {17, "qdf_instant_call_fm_c"},   {18, "qdf_instant_msg_fm_c"},
    {20, "qdf_streaming_fm_c"},   {21, "qdf_battery_fm_c"},        {23, "qdf_battery_fm_c"},
    {24, "qdf_performance_fm_c"}, {25, "qdf_performance_v2_fm_c"}, {26, "qdf_performance_fm_c"},
};

class quickdeck_pages : public rig::simulated_devices {
protected:
    void SetUp() override
    {
        rig::simulated_devices::SetUp();
        QFile::remove(setting_dir() + QStringLiteral("QuickdeckSettings.ini"));
        QFile::remove(setting_dir() + QStringLiteral("SolidColors.ini"));
        write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
        override_application_dir(QStringLiteral(ORVEX_APP_DIR));
        ASSERT_TRUE(rig::simulator().plug("keyboard"));
        start();
    }
    void start()
    {
        kernel = new orvex_kernel_c(&window);
        kernel->init();
        ASSERT_TRUE(rig::wait_until(
            [&] { return kernel->module_mgr()->find_module(keyboard_type) != nullptr && plugin() != nullptr; }));
        kernel->show_main_window();
        form = kernel->main_form();
        ASSERT_NE(form, nullptr);
        form->resize(1280, 800);
    }
    /// Opens the page at the function's panel, past the guide, and waits for the panel's title.
    void open_page_at(int function)
    {
        write_settings_int(setting_dir() + QStringLiteral("QuickdeckSettings.ini"), QStringLiteral("Tutorial"), 1);
        open_page();
        open_panel(function);
        auto *mgr = query<quickdeck_mgr_i>(plugin());
        ASSERT_TRUE(rig::wait_until([&] {
            return panel()
                       ->findChild<QWidget *>(QStringLiteral("lb_title"))
                       ->property("text")
                       .toString()
                       .compare(mgr->function(function)->name(), Qt::CaseInsensitive) == 0;
        }));
    }
    template <class W = QWidget>
    W *in_panel(const char *name) const
    {
        return panel() ? panel()->findChild<W *>(QLatin1String(name)) : nullptr;
    }
    /// Scrolls the area so that `shown` is in view.
    void scroll_to(QWidget *shown)
    {
        for (QWidget *w = shown; w; w = w->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(w)) {
                area->ensureWidgetVisible(shown, 0, 0);
                return;
            }
    }
    void TearDown() override
    {
        // Quitting with the page and a panel open.
        if (kernel)
            kernel->release();
        kernel = nullptr;
        override_application_dir({});
        rig::simulated_devices::TearDown();
    }

    static plugin_i *plugin()
    {
        auto *plugins = service<plugin_mgr_i>();
        return plugins ? plugins->plugin(quickdeck_plugin_id) : nullptr;
    }
    QWidget *page() const { return form->findChild<QWidget *>(QStringLiteral("quickdeck_mgr_fm_c")); }
    static bool faded_in(QWidget *shown)
    {
        auto *effect = shown ? qobject_cast<QGraphicsOpacityEffect *>(shown->graphicsEffect()) : nullptr;
        return shown && shown->isVisible() && effect && !effect->isEnabled();
    }
    QWidget *tutorial() const
    {
        auto *found = form->findChild<QWidget *>(QStringLiteral("tutorial_overlay_fm"));
        return found && found->isVisible() ? found : nullptr;
    }
    /// Shows the page and waits until it has faded in.
    void open_page()
    {
        ASSERT_NE(plugin(), nullptr);
        plugin()->show_page();
        ASSERT_TRUE(rig::wait_until([&] { return faded_in(page()); }));
    }
    QList<QAbstractButton *> function_buttons() const
    {
        QList<QAbstractButton *> found;
        for (auto *button : page()->findChildren<QAbstractButton *>())
            if (button->property("Function").isValid())
                found.append(button);
        return found;
    }
    QAbstractButton *function_button(int id) const
    {
        for (auto *button : function_buttons())
            if (button->property("Function").toInt() == id)
                return button;
        return nullptr;
    }
    /// Opens the function's panel and waits until it shows.
    void open_panel(int id)
    {
        QAbstractButton *button = function_button(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
        ASSERT_TRUE(rig::wait_until([&] { return panel() && panel()->isVisible() && button->isChecked(); }));
    }
    QDoubleSpinBox *spin_box(const QString &stem) const
    {
        return panel() ? panel()->findChild<QDoubleSpinBox *>(QStringLiteral("sb_") + stem) : nullptr;
    }
    /// What the level's spin box shows and the range it accepts.
    QList<int> shown(const QString &stem) const
    {
        QDoubleSpinBox *box = spin_box(stem);
        return box ? QList<int>{int(box->value()), int(box->minimum()), int(box->maximum())} : QList<int>{};
    }
    /// Types a threshold as the user does and ends the editing.
    void type_threshold(const QString &stem, int value)
    {
        QDoubleSpinBox *box = spin_box(stem);
        ASSERT_NE(box, nullptr) << stem.toStdString();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
        QTest::keyClick(box, Qt::Key_Return);
    }
    /// The reset button of the group that holds the function's button.
    QAbstractButton *group_reset(int id) const
    {
        for (QWidget *up = function_button(id); up; up = up->parentWidget())
            if (up->objectName() == QLatin1String("quickdeck_group_fm_c"))
                return up->findChild<QAbstractButton *>(QStringLiteral("btn_reset"));
        return nullptr;
    }
    QWidget *panel() const
    {
        auto *detail = page()->findChild<QWidget *>(QStringLiteral("wg_detail"));
        const auto panels = detail->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        return panels.size() == 1 ? panels.first() : nullptr;
    }
    void close_tutorial()
    {
        QWidget *shown = tutorial();
        ASSERT_NE(shown, nullptr);
        auto *close = shown->findChild<QAbstractButton *>(QStringLiteral("btn_close"));
        ASSERT_NE(close, nullptr);
        close->click();
        ASSERT_TRUE(rig::wait_until([&] { return tutorial() == nullptr; }));
    }
    /// Whether the window's fades and hover and check animations have all ended.
    bool settled() const
    {
        for (auto *animation : form->findChildren<QVariantAnimation *>())
            if (animation->state() == QAbstractAnimation::Running)
                return false;
        for (auto *effect : form->findChildren<QGraphicsOpacityEffect *>())
            if (effect->isEnabled() && effect->opacity() > 0 && effect->opacity() < 1)
                return false;
        return true;
    }
    void screenshot(const QString &name)
    {
        EXPECT_TRUE(rig::wait_until([&] { return settled(); }));
        rig::save_screenshot(form->grab(), name);
    }

    QWidget window;
    orvex_kernel_c *kernel = nullptr;
    QWidget *form = nullptr;
};

TEST_F(quickdeck_pages, first_opening_shows_the_groups_the_buttons_and_the_guide_once)
{
    open_page();
    EXPECT_EQ(page()->findChildren<QWidget *>(QStringLiteral("quickdeck_group_fm_c")).size(), 8);
    const QList<QAbstractButton *> buttons = function_buttons();
    QList<int> ids;
    for (auto *button : buttons)
        ids.append(button->property("Function").toInt());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, panel_names.keys()) << "every function but 6 and 22 has its button";
    // Function 13 is selected, with its panel.
    auto *volume_up =
        *std::find_if(buttons.begin(), buttons.end(), [](auto *b) { return b->property("Function").toInt() == 13; });
    EXPECT_TRUE(volume_up->isChecked());
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->objectName(), QStringLiteral("qdf_common_fm_c"));

    ASSERT_TRUE(rig::wait_until([&] { return tutorial() != nullptr; }));
    screenshot(QStringLiteral("quickdeck_tutorial"));
    tutorial()->findChild<QAbstractButton *>(QStringLiteral("btn_start"))->click();
    screenshot(QStringLiteral("quickdeck_tutorial_page"));
    close_tutorial();
    qint32 count = 0;
    ASSERT_TRUE(
        read_settings_int(setting_dir() + QStringLiteral("QuickdeckSettings.ini"), QStringLiteral("Tutorial"), count));
    EXPECT_EQ(count, 1) << "the closing counts once";
    screenshot(QStringLiteral("quickdeck_page"));

    // Back fades the page out; it is released, and the next opening builds a new one without the guide.
    page()->findChild<QAbstractButton *>(QStringLiteral("btn_back"))->click();
    ASSERT_TRUE(rig::wait_until([&] { return page() == nullptr; }));
    // The guide would open as the fade-in ends.
    open_page();
    EXPECT_EQ(tutorial(), nullptr);
}

TEST_F(quickdeck_pages, at_the_windows_least_width_every_group_keeps_its_title_and_its_keys_whole)
{
    form->resize(form->minimumSize());
    open_page();
    const auto groups = page()->findChildren<QWidget *>(QStringLiteral("quickdeck_group_fm_c"));
    ASSERT_EQ(groups.size(), 8);
    // The groups take their places once the page is shown.
    ASSERT_TRUE(rig::wait_until([&] { return groups.first()->height() == 180; }));
    for (QWidget *group : groups) {
        auto *title = group->findChild<QLabel *>(QStringLiteral("lb_func_name"));
        EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text())) << title->text().toStdString();
        auto *area = group->findChild<QWidget *>(QStringLiteral("wg_btn_area"));
        for (auto *button : area->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(area->rect().contains(button->geometry())) << title->text().toStdString();
    }
}

TEST_F(quickdeck_pages, a_show_during_the_fade_out_keeps_the_page)
{
    write_settings_int(setting_dir() + QStringLiteral("QuickdeckSettings.ini"), QStringLiteral("Tutorial"), 1);
    open_page();
    QWidget *shown = page();
    post_message(MSG_QUICKDECK_PAGE_CLOSE);
    ASSERT_TRUE(
        rig::wait_until([&] { return qobject_cast<QGraphicsOpacityEffect *>(shown->graphicsEffect())->isEnabled(); }));
    plugin()->show_page();
    ASSERT_TRUE(rig::wait_until([&] { return faded_in(page()); }));
    EXPECT_EQ(page(), shown);
}

TEST_F(quickdeck_pages, another_page_hides_it_until_the_next_opening)
{
    write_settings_int(setting_dir() + QStringLiteral("QuickdeckSettings.ini"), QStringLiteral("Tutorial"), 1);
    open_page();
    QWidget *shown = page();
    plugin()->close_page();
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(page(), shown) << "hidden in the window, not taken off it";
    open_page();
    EXPECT_EQ(page(), shown);
    EXPECT_TRUE(shown->isVisible());
}

TEST_F(quickdeck_pages, every_button_opens_its_panel)
{
    write_settings_int(setting_dir() + QStringLiteral("QuickdeckSettings.ini"), QStringLiteral("Tutorial"), 1);
    open_page();
    for (auto *button : function_buttons()) {
        const int id = button->property("Function").toInt();
        button->click();
        ASSERT_TRUE(rig::wait_until([&] {
            return panel() && panel()->objectName() == panel_names.value(id) && panel()->isVisible();
        })) << "function "
            << id;
        EXPECT_TRUE(button->isChecked());
        EXPECT_FALSE(panel()->findChild<QWidget *>(QStringLiteral("lb_title"))->property("text").toString().isEmpty());
        screenshot(QStringLiteral("quickdeck_panel_%1").arg(id));
    }
}

TEST_F(quickdeck_pages, a_groups_reset_gives_its_functions_their_first_lights)
{
    write_settings_int(setting_dir() + QStringLiteral("QuickdeckSettings.ini"), QStringLiteral("Tutorial"), 1);
    open_page();
    auto *mgr = query<quickdeck_mgr_i>(plugin());
    ASSERT_NE(mgr, nullptr);
    QMap<int, QColor> first;
    for (int id : {13, 14, 9, 8, 7}) {
        first[id] = mgr->function(id)->color();
        auto *light = query<quickdeck_common_fm_owner_i>(mgr->function(id));
        ASSERT_NE(light, nullptr);
        light->set_color(QColor(1, 2, 3));
    }
    ASSERT_EQ(mgr->function(13)->color(), QColor(1, 2, 3));
    const auto groups = page()->findChildren<QWidget *>(QStringLiteral("quickdeck_group_fm_c"));
    groups[0]->findChild<QAbstractButton *>(QStringLiteral("btn_reset"))->click();
    for (int id : {13, 14, 9, 8})
        EXPECT_EQ(mgr->function(id)->color(), first[id]) << "function " << id;
    EXPECT_EQ(mgr->function(7)->color(), QColor(1, 2, 3)) << "another group's function keeps its light";
}

TEST_F(quickdeck_pages, a_key_tile_opens_its_devices_page)
{
    write_settings_int(setting_dir() + QStringLiteral("QuickdeckSettings.ini"), QStringLiteral("Tutorial"), 1);
    open_page();
    QWidget *keys = nullptr;
    ASSERT_TRUE(rig::wait_until([&] {
        keys = panel() ? panel()->findChild<QWidget *>(QStringLiteral("wg_key_container")) : nullptr;
        return keys && keys->isVisible();
    }));
    const QList<QWidget *> tiles = keys->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(tiles.size(), 1) << "the keyboard's tile";
    EXPECT_EQ(tiles[0]->property("Type").toInt(), keyboard_type);
    QTest::mouseClick(tiles[0], Qt::LeftButton);
    ASSERT_TRUE(rig::wait_until([&] {
        auto *device = form->findChild<QWidget *>(QStringLiteral("sample_module_page"));
        return device && device->isVisible() && page() == nullptr;
    }));
}

TEST_F(quickdeck_pages, a_colour_typed_into_the_picker_saved_and_set_to_blink_lights_the_key_and_survives_a_restart)
{
    open_page_at(play_pause);
    auto *editor = in_panel("qdf_general_edit_fm_c");
    ASSERT_NE(editor, nullptr);
    screenshot(QStringLiteral("quickdeck_light_editor_top"));
    scroll_to(in_panel("wg_speed_container"));
    screenshot(QStringLiteral("quickdeck_light_editor_bottom"));

    auto *add = editor->findChild<QAbstractButton *>(QStringLiteral("btn_add_color"));
    ASSERT_NE(add, nullptr);
    add->click();
    QWidget *picker = nullptr;
    ASSERT_TRUE(rig::wait_until([&] {
        picker = in_panel("solid_color_panel_c");
        return picker && picker->isVisible();
    }));
    screenshot(QStringLiteral("quickdeck_color_picker"));
    EXPECT_EQ(picker->width(), panel()->width()) << "the picker spans its panel";
    picker->findChild<QComboBox *>(QStringLiteral("cb_value_type"))->setCurrentIndex(0);
    auto *hex = picker->findChild<QSpinBox *>(QStringLiteral("sb_color_hex"));
    ASSERT_TRUE(hex->isVisible());
    hex->setFocus();
    hex->selectAll();
    QTest::keyClicks(hex, QStringLiteral("00C8FF"));
    QTest::keyClick(hex, Qt::Key_Return);
    const QColor typed(0, 200, 255);
    auto *mgr = query<quickdeck_mgr_i>(plugin());
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->function(play_pause)->color().rgb(), typed.rgb());
    // Saved among the colours: the preview adds it, and the list is written a second later.
    QTest::mouseClick(picker->findChild<QWidget *>(QStringLiteral("wg_color_widget")), Qt::LeftButton);
    ASSERT_TRUE(rig::wait_until([&] {
        const QList<QColor> stored = saved_colors();
        return stored.size() == 15 && stored.last().toRgb().rgb() == typed.rgb();
    }));
    screenshot(QStringLiteral("quickdeck_color_picker_hex"));

    in_panel<QAbstractButton>("btn_back")->click();
    ASSERT_TRUE(rig::wait_until([&] { return editor->isVisible(); }));
    auto *blink = editor->findChild<QAbstractButton *>(QStringLiteral("btn_blinking"));
    scroll_to(blink);
    blink->click();
    EXPECT_EQ(mgr->function(play_pause)->effect(), quickdeck_effect::blink);
    EXPECT_TRUE(
        rig::wait_until([&] { return blinks(quickdeck_keys_seen::key_colors("keyboard", play_pause_key), typed); }));
    scroll_to(editor->findChild<QWidget *>(QStringLiteral("wg_color_container")));
    screenshot(QStringLiteral("quickdeck_light_editor_colors"));

    // Quitting with the picker built and the editor open, then a fresh start.
    kernel->release();
    kernel = nullptr;
    const qsizetype before = quickdeck_keys_seen::key_colors("keyboard", play_pause_key).size();
    start();
    mgr = query<quickdeck_mgr_i>(plugin());
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->function(play_pause)->effect(), quickdeck_effect::blink);
    EXPECT_TRUE(rig::wait_until(
        [&] { return blinks(quickdeck_keys_seen::key_colors("keyboard", play_pause_key).mid(before), typed); }));
    EXPECT_EQ(mgr->function(play_pause)->color().rgb(), typed.rgb());
    EXPECT_EQ(saved_colors().size(), 15);
}

TEST_F(quickdeck_pages, the_streaming_editor_follows_the_apps_and_sends_the_chosen_one_to_the_key)
{
    open_page_at(20);
    auto *editor = in_panel("streaming_editor_fm_c");
    ASSERT_NE(editor, nullptr);
    QWidget *obs_card = nullptr, *studio_card = nullptr;
    for (auto *card : editor->findChildren<QWidget *>(QStringLiteral("third_party_app_panel_c"))) {
        const QString name = card->findChild<QWidget *>(QStringLiteral("lb_app_name"))->property("text").toString();
        (name == QLatin1String("OBS") ? obs_card : studio_card) = card;
    }
    ASSERT_NE(obs_card, nullptr);
    ASSERT_NE(studio_card, nullptr);
    EXPECT_EQ(studio_card->findChild<QWidget *>(QStringLiteral("lb_app_name"))->property("text").toString(),
              QStringLiteral("STREAMLABS"));
    // The other makers' apps are not installed here: their cards offer the download, and the
    // switch of an app that is not set up stays off limits.
    auto *setup = obs_card->findChild<QAbstractButton *>(QStringLiteral("btn_setup"));
    EXPECT_TRUE(setup->isVisible());
    EXPECT_EQ(setup->text(), QStringLiteral("OBS ") + get_translated_text(546));
    EXPECT_FALSE(obs_card->findChild<QWidget *>(QStringLiteral("btn_remove"))->isVisible());
    EXPECT_FALSE(editor->findChild<QWidget *>(QStringLiteral("switch_obs_streaming"))->isEnabled());
    EXPECT_FALSE(editor->findChild<QWidget *>(QStringLiteral("lb_streaming"))->isEnabled());
    screenshot(QStringLiteral("quickdeck_streaming_editor"));

    QTest::mouseClick(editor->findChild<QWidget *>(QStringLiteral("wg_dropdown_btn")), Qt::LeftButton);
    ASSERT_TRUE(
        rig::wait_until([&] { return editor->findChild<QWidget *>(QStringLiteral("wg_app_panel"))->height() == 196; }));
    screenshot(QStringLiteral("quickdeck_streaming_editor_apps"));
    QTest::mouseClick(studio_card->findChild<QWidget *>(QStringLiteral("wg_main")), Qt::LeftButton, {}, QPoint(30, 30));
    auto *mgr = query<quickdeck_mgr_i>(plugin());
    auto *streaming = query<third_party_app_quickdeck_function_i>(mgr->function(20));
    ASSERT_NE(streaming, nullptr);
    EXPECT_EQ(streaming->app_id(), quickdeck_app_id::stream_studio);
    EXPECT_TRUE(rig::wait_until([&] {
        auto *tabs = editor->findChild<QStackedWidget *>(QStringLiteral("tabWidget"));
        return tabs->currentWidget()->objectName() == QLatin1String("tab_streamlabs") &&
               editor->findChild<QWidget *>(QStringLiteral("wg_app_panel"))->height() == 112;
    }));
}

TEST_F(quickdeck_pages, an_app_cards_texts_follow_its_app_when_it_is_installed_and_set_up)
{
    /// Stands in for the first maker's streaming app, which the test installs and sets up.
    class changing_app final : public third_party_app_function_i {
    public:
        void *query_interface(const iid &asked) override
        {
            return answer_query<third_party_app_function_i>(this, asked);
        }
        void release() override {}
        void init(quickdeck_mgr_i *) override {}
        QString name() override { return QStringLiteral("OBS"); }
        bool is_installed() override { return installed; }
        int app_id() override { return quickdeck_app_id::broadcaster; }
        int state() override { return set_up ? 1 : 0; }
        void connect() override {}
        QList<int> function_ids() override { return {20}; }
        bool start() override { return true; }
        void stop() override {}
        void open_setup(int) override {}
        bool installed = false, set_up = false;
    };
    // It outlives the plug-in, which keeps it listed to the end.
    static changing_app app;
    open_page_at(20);
    auto *editor = in_panel("streaming_editor_fm_c");
    ASSERT_NE(editor, nullptr);
    QWidget *card = nullptr;
    for (auto *each : editor->findChildren<QWidget *>(QStringLiteral("third_party_app_panel_c")))
        if (each->findChild<QWidget *>(QStringLiteral("lb_app_name"))->property("text") == QStringLiteral("OBS"))
            card = each;
    ASSERT_NE(card, nullptr);
    query<quickdeck_mgr_i>(plugin())->register_app(&app);
    auto *setup = card->findChild<QAbstractButton *>(QStringLiteral("btn_setup"));
    auto *remove = card->findChild<QAbstractButton *>(QStringLiteral("btn_remove"));
    struct step {
        bool installed, set_up;
        QString setup_text;
        bool remove_shown;
    };
    for (const step &s :
         {step{true, false, get_translated_text(463), false}, step{true, true, get_translated_text(463), true},
          step{false, false, QStringLiteral("OBS ") + get_translated_text(546), false}}) {
        app.installed = s.installed;
        app.set_up = s.set_up;
        post_message(MSG_APP_STATE_CHANGED, make_payload(qint16(quickdeck_app_id::broadcaster)));
        ASSERT_TRUE(rig::wait_until([&] {
            return setup->text() == s.setup_text && remove->isVisible() == s.remove_shown;
        })) << setup->text().toStdString()
            << " " << s.installed << s.set_up;
        EXPECT_NE(setup->isVisible(), s.remove_shown);
        EXPECT_EQ(remove->text(), get_translated_text(464));
    }
}

TEST_F(quickdeck_pages, the_streaming_services_set_up_shows_its_wizard_over_the_window)
{
    open_page_at(20);
    auto *mgr = query<quickdeck_mgr_i>(plugin());
    third_party_app_function_i *service_app = mgr->app(quickdeck_app_id::streaming_service);
    ASSERT_NE(service_app, nullptr);
    service_app->open_setup(0);
    QWidget *wizard = nullptr;
    ASSERT_TRUE(rig::wait_until([&] {
        wizard = form->window()->findChild<QWidget *>(QStringLiteral("twitch_setup_fm_c"));
        return wizard && wizard->isVisible();
    }));
    screenshot(QStringLiteral("quickdeck_wizard_in_window"));
    // Quitting with the wizard open.
}

TEST_F(quickdeck_pages, the_visible_thresholds_stay_ordered_and_move_the_keys_level)
{
    using namespace quickdeck_keys_seen;
    ASSERT_TRUE(rig::simulator().plug("mouse"));
    ASSERT_TRUE(rig::simulator().set_battery("mouse", 30));
    // The mouse's charge is Mid: yellow.
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", mouse_battery_key) == QColor(246, 255, 57); }));
    write_settings_int(setting_dir() + QStringLiteral("QuickdeckSettings.ini"), QStringLiteral("Tutorial"), 1);
    open_page();
    open_panel(21);
    ASSERT_NE(panel()->findChild<QWidget *>(QStringLiteral("qdf_battery_editor_fm_c")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("warning")), (QList<int>{10, 0, 18}));
    EXPECT_EQ(shown(QStringLiteral("low")), (QList<int>{19, 11, 48}));
    EXPECT_EQ(shown(QStringLiteral("mid")), (QList<int>{49, 20, 100}));

    // Low now reaches past the charge: the key turns red.
    type_threshold(QStringLiteral("low"), 35);
    ASSERT_TRUE(rig::wait_until([&] { return last_color("keyboard", mouse_battery_key) == QColor(244, 0, 0); }));
    EXPECT_EQ(shown(QStringLiteral("warning")), (QList<int>{10, 0, 34}));
    EXPECT_EQ(shown(QStringLiteral("mid")), (QList<int>{49, 36, 100}));
    // Past its neighbour the spin box refuses the value, and the order holds.
    type_threshold(QStringLiteral("warning"), 60);
    EXPECT_LT(spin_box(QStringLiteral("warning"))->value(), 35);
    EXPECT_EQ(last_color("keyboard", mouse_battery_key), QColor(244, 0, 0));
    screenshot(QStringLiteral("quickdeck_levels_battery"));
}

TEST_F(quickdeck_pages, a_groups_reset_gives_the_graphics_key_its_first_levels_on_both_pages)
{
    write_settings_int(setting_dir() + QStringLiteral("QuickdeckSettings.ini"), QStringLiteral("Tutorial"), 1);
    open_page();
    open_panel(25);
    auto *selector = panel()->findChild<QComboBox *>(QStringLiteral("cb_usage"));
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->currentIndex(), 0);
    screenshot(QStringLiteral("quickdeck_levels_gpu_usage"));
    selector->setCurrentIndex(1);
    // The editor's own pages, inside the panel's.
    auto *pages = panel()
                      ->findChild<QWidget *>(QStringLiteral("qdf_performance_editor_v2_fm_c"))
                      ->findChild<QStackedWidget *>(QStringLiteral("tabWidget"));
    ASSERT_TRUE(
        rig::wait_until([&] { return pages->currentWidget()->objectName() == QLatin1String("tab_temperature"); }));
    // Thresholds below the first ones: a single pass of the reset would leave Low held at 19.
    type_threshold(QStringLiteral("temp_low"), 10);
    type_threshold(QStringLiteral("temp_mid"), 20);
    type_threshold(QStringLiteral("temp_high"), 30);
    EXPECT_EQ(shown(QStringLiteral("temp_mid")), (QList<int>{20, 11, 29}));
    screenshot(QStringLiteral("quickdeck_levels_gpu_temperature"));

    ASSERT_NE(group_reset(25), nullptr);
    group_reset(25)->click();
    EXPECT_EQ(selector->currentIndex(), 0) << "the reset measures the usage";
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("tab_usage"));
    const QList<std::pair<QString, int>> first = {
        {QStringLiteral("usage_low"), 0},    {QStringLiteral("usage_mid"), 50}, {QStringLiteral("usage_high"), 85},
        {QStringLiteral("temp_low"), 50},    {QStringLiteral("temp_mid"), 80},  {QStringLiteral("temp_high"), 88},
        {QStringLiteral("temp_warning"), 90}};
    for (const auto &[stem, value] : first)
        EXPECT_EQ(spin_box(stem)->value(), value) << stem.toStdString();
}

TEST_F(quickdeck_pages, a_groups_reset_gives_the_message_key_its_reset_ages)
{
    write_settings_int(setting_dir() + QStringLiteral("QuickdeckSettings.ini"), QStringLiteral("Tutorial"), 1);
    open_page();
    open_panel(18);
    EXPECT_EQ(shown(QStringLiteral("new")), (QList<int>{5, 0, 19}));
    EXPECT_EQ(shown(QStringLiteral("recent")), (QList<int>{20, 6, 120}));
    type_threshold(QStringLiteral("recent"), 100);
    type_threshold(QStringLiteral("new"), 90);
    group_reset(18)->click();
    EXPECT_EQ(shown(QStringLiteral("new")), (QList<int>{5, 0, 19}));
    EXPECT_EQ(shown(QStringLiteral("recent")), (QList<int>{20, 6, 120}));
    EXPECT_EQ(spin_box(QStringLiteral("old"))->value(), 120);
}

/// Quitting with each level editor in front, a spin box holding the focus.
class quickdeck_level_panels : public quickdeck_pages, public ::testing::WithParamInterface<int> {};

TEST_P(quickdeck_level_panels, quitting_with_the_editor_open_is_clean)
{
    write_settings_int(setting_dir() + QStringLiteral("QuickdeckSettings.ini"), QStringLiteral("Tutorial"), 1);
    open_page();
    open_panel(GetParam());
    const auto boxes = panel()->findChildren<QDoubleSpinBox *>();
    if (!boxes.isEmpty()) {
        boxes.first()->setFocus();
        ASSERT_TRUE(rig::wait_until([&] { return boxes.first()->hasFocus(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(each_kind, quickdeck_level_panels, ::testing::Values(17, 18, 21, 24, 25));

} // namespace
