// The streaming key's editor and the outside app cards, on their own under a host without the
// plug-in: the switches that move together, the app list, the pages, and what the owner hears.
#include "quickdeck/apps_ui/third_party_app_panel.h"
#include "quickdeck/editors/streaming_editor_fm.h"
#include "quickdeck/keys/color_chevron_button.h"
#include "quickdeck_host.h"
#include "recording_editor_owner.h"
#include "rig/page_keys.h"
#include "rig/wait.h"
#include "shared/message_ids.h"
#include "widgets/toggles/zorvik_switch_box.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class recording_owner final : public recording_editor_owner, public third_party_app_panel_owner_i {
public:
    void app_panel_clicked(int app_id) override { calls << QStringLiteral("card %1").arg(app_id); }
};

class streaming_editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor = std::make_unique<streaming_editor_fm_c>(&owner);
        editor->resize(352, 474);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }
    template <class W = QWidget>
    W *child(const char *name) const
    {
        return editor->findChild<W *>(QLatin1String(name));
    }
    QWidget *current_page() const { return child<QStackedWidget>("tabWidget")->currentWidget(); }
    third_party_app_panel_c *card(int app_id) const
    {
        for (auto *panel : editor->app_panels())
            if (panel->app_id() == app_id)
                return panel;
        return nullptr;
    }
    bool all_switches(bool on) const
    {
        for (const char *name : {"switch_obs_streaming", "switch_twitch_streaming", "switch_streamlabs_streaming"})
            if (child<zorvik_switch_box_c>(name)->is_checked() != on)
                return false;
        return true;
    }
    bool followers_enabled(bool on) const
    {
        for (const char *name : {"lb_streaming", "lb_twitch_streaming", "lb_streamlabs_streaming"})
            if (child(name)->isEnabled() != on)
                return false;
        for (auto *chevron : editor->chevrons())
            if (chevron->isEnabled() != on)
                return false;
        return true;
    }

    quickdeck_host host;
    recording_owner owner;
    std::unique_ptr<streaming_editor_fm_c> editor;
};

TEST_F(streaming_editor, starts_on_the_first_page_with_every_switch_on_and_the_cards_stacked)
{
    EXPECT_EQ(editor->app_id(), 4097u);
    EXPECT_EQ(current_page()->objectName(), QStringLiteral("tab_obs"));
    EXPECT_TRUE(all_switches(true));
    EXPECT_EQ(child("wg_app_panel")->height(), streaming_editor_fm_c::closed_height);
    ASSERT_EQ(editor->app_panels().size(), 2);
    EXPECT_EQ(editor->app_panels()[0]->app_id(), 4100);
    EXPECT_EQ(editor->app_panels()[1]->app_id(), 4101);
    editor->set_app_id(4097);
    EXPECT_EQ(card(4100)->y(), 0);
    EXPECT_EQ(card(4101)->y(), 84);
    EXPECT_EQ(current_page()->objectName(), QStringLiteral("tab_obs"));
    EXPECT_NE(child("sb_twitch_port"), nullptr) << "the port entry is there by its name";
    EXPECT_TRUE(owner.calls.isEmpty());
}

TEST_F(streaming_editor, the_app_list_shows_the_chosen_app_on_top_and_drops_down_and_back)
{
    editor->set_app_id(4101);
    EXPECT_EQ(card(4101)->y(), 0);
    EXPECT_EQ(card(4100)->y(), 84);
    EXPECT_EQ(current_page()->objectName(), QStringLiteral("tab_streamlabs"));
    EXPECT_TRUE(owner.calls.isEmpty()) << "a setter tells nobody";

    QWidget *dropdown = child("wg_dropdown_btn");
    QTest::mouseClick(dropdown, Qt::LeftButton);
    EXPECT_TRUE(editor->expanded());
    ASSERT_TRUE(rig::wait_until([&] { return child("wg_app_panel")->height() == 196; }));
    EXPECT_TRUE(rig::wait_until([&] { return editor->dropdown_rotation() == -180.0; }));
    EXPECT_TRUE(card(4101)->background_hidden());

    QTest::mouseClick(card(4100)->findChild<QWidget *>(QStringLiteral("wg_main")), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(owner.calls, QStringList({"app 4100"}));
    EXPECT_EQ(editor->app_id(), 4100u);
    EXPECT_EQ(current_page()->objectName(), QStringLiteral("tab_obs"));
    EXPECT_FALSE(editor->expanded());
    ASSERT_TRUE(rig::wait_until([&] { return child("wg_app_panel")->height() == 112; }));
    EXPECT_TRUE(rig::wait_until([&] { return editor->dropdown_rotation() == 0.0; }));

    // The app already in use, chosen again, is told again.
    QTest::mouseClick(card(4100)->findChild<QWidget *>(QStringLiteral("wg_main")), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(owner.calls, QStringList({"app 4100", "app 4100"}));
}

TEST_F(streaming_editor, the_three_switches_show_one_setting_and_the_setter_tells_nobody)
{
    editor->set_enabled(false);
    EXPECT_TRUE(all_switches(false));
    EXPECT_TRUE(followers_enabled(false));
    EXPECT_TRUE(owner.calls.isEmpty());

    // Whichever switch the user moves, the others follow and the owner hears it once.
    for (const char *name : {"switch_twitch_streaming", "switch_streamlabs_streaming", "switch_obs_streaming"}) {
        owner.calls.clear();
        auto *moved = child<zorvik_switch_box_c>(name);
        const bool on = !moved->is_checked();
        moved->set_checked(on);
        Q_EMIT moved->checkedStatusChanged(on);
        EXPECT_TRUE(all_switches(on)) << name;
        EXPECT_TRUE(followers_enabled(on)) << name;
        EXPECT_EQ(owner.calls, QStringList({QStringLiteral("enabled 0 %1").arg(on)})) << name;
    }
    owner.calls.clear();
    QTest::mouseClick(editor->chevrons()[0], Qt::LeftButton);
    EXPECT_EQ(owner.calls, QStringList({"show 0"}));
}

TEST_F(streaming_editor, news_of_another_app_leaves_the_page_of_the_app_in_use)
{
    editor->set_app_id(4100);
    editor->on_msg_notify(MSG_APP_STATE_CHANGED, make_payload(qint16(4101)));
    EXPECT_EQ(current_page()->objectName(), QStringLiteral("tab_obs"));
    editor->on_msg_notify(MSG_APP_CONNECTED, make_payload(qint16(4097)));
    editor->on_msg_notify(MSG_APP_CONNECTED, QByteArray());
    EXPECT_EQ(current_page()->objectName(), QStringLiteral("tab_obs"));
    editor->set_app_id(4101);
    editor->on_msg_notify(MSG_APP_STATE_CHANGED, make_payload(qint16(4101)));
    EXPECT_EQ(current_page()->objectName(), QStringLiteral("tab_streamlabs"));
}

TEST_F(streaming_editor, ctrl_tab_leaves_the_page_of_the_app_in_use)
{
    for (const auto &[app_id, page] : {std::pair{4100, "tab_obs"}, std::pair{4101, "tab_streamlabs"}}) {
        editor->set_app_id(app_id);
        editor->on_msg_notify(MSG_APP_STATE_CHANGED, make_payload(qint16(app_id)));
        ASSERT_EQ(current_page()->objectName(), QLatin1String(page));
        rig::expect_ctrl_tab_turns_no_page(child("tabWidget"), current_page());
        EXPECT_EQ(current_page()->objectName(), QLatin1String(page));
    }
}

TEST_F(streaming_editor, a_colour_reaches_both_chevrons_and_is_the_settings_colour)
{
    editor->set_level_color(0, 0, QColor(1, 2, 3));
    EXPECT_EQ(editor->level_color(0, 0), QColor(1, 2, 3));
    for (auto *chevron : editor->chevrons())
        EXPECT_EQ(chevron->color(), QColor(1, 2, 3));
    EXPECT_TRUE(owner.calls.isEmpty());
}

TEST(third_party_app_card, without_its_app_keeps_its_first_look_and_still_tells_a_click)
{
    quickdeck_host host;
    recording_owner owner;
    third_party_app_panel_c card(&owner);
    card.set_app_id(4100);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_EQ(card.findChild<QLabel *>(QStringLiteral("lb_app_name"))->text(), QStringLiteral("DISCORD"));
    auto *setup = card.findChild<QAbstractButton *>(QStringLiteral("btn_setup"));
    auto *remove = card.findChild<QAbstractButton *>(QStringLiteral("btn_remove"));
    EXPECT_TRUE(setup->isVisible());
    EXPECT_TRUE(remove->isVisible());
    EXPECT_EQ(setup->pos(), QPoint(97, 41));
    EXPECT_EQ(remove->pos(), QPoint(97, 41));
    setup->click();
    EXPECT_TRUE(owner.calls.isEmpty()) << "the button does nothing without its app";
    QTest::mouseClick(card.findChild<QWidget *>(QStringLiteral("wg_main")), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(owner.calls, QStringList({"card 4100"}));

    QTest::mouseMove(card.findChild<QWidget *>(QStringLiteral("wg_main")), QPoint(40, 40));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(card.findChild<QWidget *>(QStringLiteral("wg_main")), &enter);
    EXPECT_TRUE(rig::wait_until([&] { return card.background_alpha() == 255; }));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card.findChild<QWidget *>(QStringLiteral("wg_main")), &leave);
    EXPECT_TRUE(rig::wait_until([&] { return card.background_alpha() == 153; }));
}

TEST(third_party_app_card, takes_only_a_pictures_name_into_its_style_and_only_web_addresses_to_the_desktop)
{
    const std::pair<const char *, const char *> names[] = {
        {"twitch studio", "Twitch_Studio"},
        {"OBS", "Obs"},
        {"Stream  labs", "Stream_Labs"},
        {"x);} QWidget{background-image: url(/etc/passwd", "X_Qwidgetbackgroundimage_Urletcpasswd"},
    };
    for (auto [name, key] : names)
        EXPECT_EQ(third_party_app_panel_c::icon_key(QString::fromLatin1(name)), QString::fromLatin1(key)) << name;
    for (auto [address, web] : {std::pair{"https://example.org/download", true}, std::pair{"http://example.org", true},
                                std::pair{"file:///etc/passwd", false}, std::pair{"javascript:alert(1)", false},
                                std::pair{"", false}, std::pair{"smb://host/share", false}})
        EXPECT_EQ(third_party_app_panel_c::is_web_address(QUrl(QString::fromLatin1(address), QUrl::StrictMode)), web)
            << address;
}

} // namespace
