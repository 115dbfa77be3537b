// The key functions inside the plug-in object, with a host whose message centre, volume monitor
// and update client the tests drive.
#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck/core/quickdeck_sub_func.h"
#include "quickdeck/effects/quickdeck_effect_mgr.h"
#include "quickdeck/single/cycle_profile_func.h"
#include "quickdeck/single/media_play_func.h"
#include "quickdeck/single/media_track_func.h"
#include "quickdeck/single/mute_func.h"
#include "quickdeck/single/profile_func.h"
#include "quickdeck/single/vol_func.h"
#include "quickdeck_host.h"
#include "rig/files.h"
#include "rig/wait.h"
#include "shared/custom_event.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace f = quickdeck_function_id;

class functions : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(quickdeck_mgr_c::settings_path());
        mgr = new quickdeck_mgr_c;
        mgr->init();
    }
    void TearDown() override { static_cast<plugin_i *>(mgr)->release(); }

    template <class T>
    T *fn(int id)
    {
        return dynamic_cast<T *>(mgr->function(id));
    }
    quickdeck_effect_c *thread(int type)
    {
        return static_cast<quickdeck_effect_mgr_c *>(mgr->effect_mgr())->thread(type);
    }
    bool in_effect(quickdeck_function_i *function) { return ::in_effect(mgr, function); }
    bool lit(int id) { return mgr->lit_flags().value(id); }

    quickdeck_host host;
    quickdeck_mgr_c *mgr = nullptr;
    recording_keys keys, other_keys;
};

TEST_F(functions, mute_key_lights_while_muted_and_a_press_switches_the_monitor)
{
    host.speaker_muted = true;
    mgr->attach_listener(f::mute_speaker, &keys);
    ASSERT_TRUE(mgr->function(f::mute_speaker)->is_running());
    EXPECT_TRUE(lit(f::mute_speaker));
    // It breathes in its red.
    ASSERT_TRUE(rig::wait_until([&] {
        QSet<int> reds;
        for (const QColor &c : keys.colors.value(f::mute_speaker))
            reds.insert(c.red());
        return reds.size() >= 3;
    }));

    // A press reports the state read after the switch; the light waits for the monitor.
    mgr->run_action(f::mute_speaker, 1, &keys);
    EXPECT_FALSE(host.speaker_muted);
    ASSERT_TRUE(rig::wait_until([&] { return !keys.actions.isEmpty(); }));
    EXPECT_EQ(keys.actions.last(), qMakePair(f::mute_speaker, 0));
    EXPECT_TRUE(lit(f::mute_speaker));

    // The monitor reports from a thread of its own: the function takes it on its own thread.
    std::thread([&] {
        host.tell_volume_listeners([](system_volume_listener_i *l) { l->on_mute_state(0, false); });
    }).join();
    ASSERT_TRUE(rig::wait_until([&] { return !lit(f::mute_speaker); }));
    EXPECT_FALSE(in_effect(mgr->function(f::mute_speaker)));
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::mute_speaker) == QColor(0, 0, 0); }));
    EXPECT_EQ(mgr->function(f::mute_speaker)->color(), QColor(0, 0, 0, 0));
}

TEST_F(functions, mute_notices_of_each_kind_reach_their_function)
{
    mgr->attach_listener(f::mute_speaker, &keys);
    mgr->attach_listener(f::mute_mic, &keys);
    auto tell = [&](auto how) {
        host.tell_volume_listeners(how);
        QCoreApplication::sendPostedEvents();
    };
    tell([](system_volume_listener_i *l) { l->on_mute_state(1, true); });
    EXPECT_TRUE(lit(f::mute_mic));
    EXPECT_FALSE(lit(f::mute_speaker));
    tell([](system_volume_listener_i *l) { l->on_mute_state(7, true); });
    EXPECT_TRUE(lit(f::mute_speaker)) << "another kind concerns both";
    // A change notice makes the function read its own endpoint again; another kind changes nothing.
    host.speaker_muted = false;
    tell([](system_volume_listener_i *l) { l->on_mute_changed(7); });
    EXPECT_TRUE(lit(f::mute_speaker));
    tell([](system_volume_listener_i *l) { l->on_mute_changed(0); });
    EXPECT_FALSE(lit(f::mute_speaker));
}

TEST_F(functions, volume_key_lights_as_bright_as_the_volume_and_goes_dark_after_the_changes)
{
    mgr->attach_listener(f::volume_up, &keys);
    auto *vol = fn<vol_func_c>(f::volume_up);
    ASSERT_TRUE(vol->is_running());
    EXPECT_EQ(vol->volume(), 40);
    EXPECT_FALSE(lit(f::volume_up)) << "dark until the volume changes";

    // The microphone and an unchanged volume change nothing.
    host.tell_volume_listeners([](system_volume_listener_i *l) { l->on_volume_changed(1, 90); });
    host.tell_volume_listeners([](system_volume_listener_i *l) { l->on_volume_changed(0, 40); });
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(lit(f::volume_up));

    // Once the monitor's first reports are past, the key shows the change.
    ASSERT_TRUE(rig::wait_until([&] { return vol->settled(); }));
    std::thread([&] {
        host.tell_volume_listeners([](system_volume_listener_i *l) { l->on_volume_changed(0, 60); });
    }).join();
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::volume_up) == QColor(153, 153, 153); }));
    EXPECT_TRUE(lit(f::volume_up));
    EXPECT_EQ(vol->brightness(), 153);
    ASSERT_TRUE(rig::wait_until([&] { return !lit(f::volume_up); }));
    EXPECT_FALSE(in_effect(vol));
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::volume_up) == QColor(0, 0, 0); }));
}

TEST_F(functions, without_a_monitor_the_audio_keys_do_not_run)
{
    host.with_monitor = false;
    mgr->attach_listener(f::mute_mic, &keys);
    mgr->attach_listener(f::volume_down, &keys);
    EXPECT_FALSE(mgr->function(f::mute_mic)->is_running());
    EXPECT_FALSE(mgr->function(f::volume_down)->is_running());
    mgr->run_action(f::mute_mic, 1, &keys);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(keys.actions.isEmpty());
}

TEST_F(functions, media_key_is_lit_while_attached_and_hands_presses_back)
{
    mgr->attach_listener(f::play_pause, &keys);
    EXPECT_TRUE(lit(f::play_pause));
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::play_pause) == QColor(81, 255, 0); }));
    mgr->run_action(f::play_pause, 2, &keys);
    ASSERT_TRUE(rig::wait_until([&] { return !keys.actions.isEmpty(); }));
    EXPECT_EQ(keys.actions.last(), qMakePair(f::play_pause, 2));

    // A second device's key shows the running function's light as it joins.
    mgr->attach_listener(f::play_pause, &other_keys);
    EXPECT_EQ(other_keys.last_color(f::play_pause), QColor(81, 255, 0));
    mgr->detach_listener(f::play_pause, &other_keys);

    // The last key goes: the function stops and leaves its thread.
    mgr->detach_listener(f::play_pause, &keys);
    EXPECT_FALSE(mgr->function(f::play_pause)->is_running());
    EXPECT_FALSE(in_effect(mgr->function(f::play_pause)));
}

TEST_F(functions, a_setting_that_changes_is_reported_and_applied_and_an_equal_one_is_not)
{
    auto *media = fn<media_track_func_c>(f::next_track);
    mgr->attach_listener(f::next_track, &keys);
    host.posted.clear();
    media->set_color(QColor(255, 255, 255));
    media->set_speed(5);
    EXPECT_TRUE(host.posted.isEmpty());

    media->set_color(QColor(0x12, 0x34, 0x56));
    media->set_effect(quickdeck_effect::breathe);
    EXPECT_FALSE(in_effect(media)) << "it leaves its old thread at once";
    ASSERT_EQ(host.posts(MSG_USAGE_EVENT), 2);
    EXPECT_EQ(host.posts(MSG_QUICKDECK_FUNCTION_CHANGED), 2);
    QList<QStringList> records;
    for (const auto &[id, payload] : host.posted) {
        if (id != MSG_USAGE_EVENT)
            continue;
        QDataStream stream(payload);
        QStringList texts(9);
        for (QString &t : texts)
            stream >> t;
        records.append(texts);
    }
    EXPECT_EQ(records[0], (QStringList{"Quickdecks_Manager", "click", "Next Track", "Adjust_Settings_Light_Effect",
                                       "Light_Effect_Color", "All", "", "#ffffff", "#123456"}));
    EXPECT_EQ(records[1][4], "Light_Effect_Effect");
    EXPECT_EQ(records[1][7], "FULLYL LIT");
    EXPECT_EQ(records[1][8], "BREATHE");
    // It comes back in the thread of its new effect once the update timer fired.
    ASSERT_TRUE(rig::wait_until([&] { return thread(3) && thread(3)->holds_function(media); }));

    // The second LED's option goes to the key listeners at once.
    media->set_display_option(2);
    EXPECT_EQ(keys.options.last(), qMakePair(f::next_track, 2));
}

TEST_F(functions, settings_load_with_the_fallbacks_of_each_class)
{
    settings_file file(quickdeck_mgr_c::settings_path());
    file.set_value("MuteVol", "Effect", 2);
    file.set_value("PlayPause", "Effect", 3);
    file.set_value("Profile2", "Brightness", 9);
    file.set_value("Kelvane", "LED2", 1);
    file.sync();
    mgr->init();

    const light_setting mute = fn<mute_func_c>(f::mute_speaker)->light();
    EXPECT_EQ(mute.effect, 2);
    EXPECT_EQ(mute.speed, 0) << "a group without the key reads 0";
    EXPECT_EQ(mute.color, QColor(255, 0, 0)) << "no colour stored: red";
    EXPECT_FALSE(fn<media_play_func_c>(f::play_pause)->light().color.isValid()) << "a media key keeps no fallback";
    EXPECT_EQ(fn<profile_func_c>(2)->light().brightness, 9);
    EXPECT_EQ(fn<profile_func_c>(2)->light().color, QColor(255, 0, 0));
    EXPECT_EQ(fn<profile_func_c>(3)->light().color, QColor(81, 255, 0)) << "no group: its profile colour";
    EXPECT_FALSE(mgr->function(f::open_suite)->color().isValid()) << "no colour in its group, and no fallback";
    EXPECT_EQ(mgr->function(f::open_suite)->display_option(), 1);
    EXPECT_EQ(fn<mute_func_c>(f::mute_mic)->light().effect, 3) << "no group: its defaults";

    // What is saved reads back.
    auto *vol = fn<vol_func_c>(f::volume_down);
    vol->set_color(QColor(1, 2, 3));
    vol->set_speed(7);
    vol->save_settings(quickdeck_mgr_c::settings_path());
    EXPECT_FALSE(settings_file(quickdeck_mgr_c::settings_path()).contains("VolumeDown", "Brightness"));
    vol->reset();
    EXPECT_EQ(vol->light().speed, 5);
    vol->load_settings(quickdeck_mgr_c::settings_path());
    EXPECT_EQ(vol->light().color, QColor(1, 2, 3));
    EXPECT_EQ(vol->light().speed, 7);
}

TEST_F(functions, a_group_written_in_other_case_is_the_one_loaded_and_saved)
{
    // One key for each way a key reads its group: a light, a load key's levels, an app key.
    const struct {
        const char *group;
        const char *as_named;
        int id;
    } cases[] = {{"kelvane", "[Kelvane]", f::open_suite},
                 {"cpu_usage", "[CPU_USAGE]", f::cpu_load},
                 {"INSTANTCALL_", "[InstantCall_]", f::instant_call}};
    const QString path = quickdeck_mgr_c::settings_path();
    QByteArray text;
    for (const auto &c : cases)
        text += '[' + QByteArray(c.group) + "]\nLED2=2\n";
    ASSERT_TRUE(rig::write_file(path, text));
    mgr->init();
    for (const auto &c : cases) {
        quickdeck_function_i *function = mgr->function(c.id);
        ASSERT_NE(function, nullptr) << c.group;
        EXPECT_EQ(function->display_option(), 2) << c.group;
        function->save_settings(path);
    }
    const QByteArray saved = rig::read_file(path);
    for (const auto &c : cases) {
        EXPECT_TRUE(saved.contains(QByteArray('[' + QByteArray(c.group) + ']'))) << c.group;
        EXPECT_FALSE(saved.contains(c.as_named)) << c.group;
    }
    EXPECT_EQ(saved.count("LED2=2"), 3) << saved.toStdString();
}

TEST_F(functions, profile_keys_follow_the_profile_on_each_device)
{
    mgr->attach_listener(1, &keys);
    mgr->attach_listener(1, &other_keys);
    mgr->attach_listener(1, &keys);
    auto *profile = fn<profile_func_c>(1);
    ASSERT_NE(profile->key(&keys), nullptr);
    ASSERT_TRUE(rig::wait_until([&] {
        return keys.last_color(1) == QColor(35, 25, 255) && other_keys.last_color(1) == QColor(35, 25, 255);
    })) << "both devices' keys light at once";

    // One device leaves the profile: only its key goes out.
    mgr->run_action(1, 0, &keys);
    EXPECT_FALSE(in_effect(profile->key(&keys)));
    EXPECT_TRUE(in_effect(profile->key(&other_keys)));
    // A device that was never attached changes nothing.
    recording_keys stranger;
    mgr->run_action(1, 0, &stranger);
    mgr->run_action(1, 0, nullptr);
    EXPECT_TRUE(in_effect(profile->key(&other_keys)));

    // A change of the profile's light reaches its lit keys and is saved.
    host.posted.clear();
    profile->set_color(QColor(9, 9, 9));
    EXPECT_EQ(host.posts(MSG_QUICKDECK_FUNCTION_CHANGED), 1);
    EXPECT_EQ(other_keys.color_settings.last(), qMakePair(1, QColor(9, 9, 9)));
    ASSERT_TRUE(rig::wait_until([&] { return other_keys.last_color(1) == QColor(9, 9, 9); }));
    EXPECT_FALSE(in_effect(profile->key(&keys)));

    // Removing the last key does not stop the function by itself; the manager does.
    mgr->detach_listener(1, &keys);
    mgr->detach_listener(1, &other_keys);
    EXPECT_FALSE(profile->is_running());
    EXPECT_EQ(profile->key(&other_keys), nullptr);
}

TEST_F(functions, cycle_key_shows_the_current_profile_and_follows_its_changes)
{
    mgr->attach_listener(f::cycle_profile, &keys);
    mgr->attach_listener(f::cycle_profile, &other_keys);
    auto *cycle = fn<cycle_profile_func_c>(f::cycle_profile);
    EXPECT_TRUE(cycle->is_lit());
    EXPECT_FALSE(lit(f::cycle_profile)) << "the manager's flag is not the key's light";
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::cycle_profile) == QColor(35, 25, 255); }))
        << "profile 1 until the device reports";

    mgr->run_action(f::cycle_profile, 2, &keys);
    mgr->run_action(f::cycle_profile, 7, &other_keys);
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::cycle_profile) == QColor(81, 255, 0); }));
    EXPECT_EQ(cycle->color_for(cycle->key(&other_keys)), QColor(35, 25, 255)) << "an unknown state shows profile 1";

    // Profile 3's new colour reaches exactly the cycle keys that show it.
    fn<profile_func_c>(3)->set_color(QColor(1, 200, 3));
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::cycle_profile) == QColor(1, 200, 3); }));
    EXPECT_EQ(other_keys.last_color(f::cycle_profile), QColor(35, 25, 255));
}

TEST_F(functions, open_suite_key_brings_up_the_window_and_blinks_while_an_update_waits)
{
    host.update_available = true;
    mgr->attach_listener(f::open_suite, &keys);
    EXPECT_TRUE(lit(f::open_suite));
    ASSERT_TRUE(rig::wait_until([&] { return thread(2) && thread(2)->holds_function(mgr->function(f::open_suite)); }));
    for (int value : {0, 1, 2})
        mgr->run_action(f::open_suite, value, &keys);
    EXPECT_EQ(host.main_window_shown, 3);

    // The update list changed: dark, even with an update, until the next search; the key shows
    // black, not the blink's colour it last had.
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::open_suite) == QColor(125, 225, 228); }));
    query<msg_observer_i>(mgr->function(f::open_suite))->on_msg_notify(MSG_UPDATE_LIST_CHANGED, {});
    EXPECT_FALSE(lit(f::open_suite));
    EXPECT_FALSE(in_effect(mgr->function(f::open_suite)));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(keys.last_color(f::open_suite), QColor(0, 0, 0));
    post_message(MSG_UPDATE_SEARCH_FINISHED);
    ASSERT_TRUE(rig::wait_until([&] { return lit(f::open_suite); }));

    // Only the colour and the second LED can be edited; an equal colour reports nothing.
    auto *suite = dynamic_cast<quickdeck_common_fm_owner_i *>(mgr->function(f::open_suite));
    host.posted.clear();
    suite->set_effect(1);
    suite->set_speed(1);
    suite->set_brightness(1);
    suite->set_color(QColor(125, 225, 228));
    EXPECT_TRUE(host.posted.isEmpty());
    EXPECT_EQ(mgr->function(f::open_suite)->effect(), quickdeck_effect::blink);
}

TEST_F(functions, a_function_that_stops_leaves_its_effect_and_tells_nobody_afterwards)
{
    auto *media = mgr->function(f::previous_track);
    mgr->attach_listener(f::previous_track, &keys);
    ASSERT_TRUE(rig::wait_until([&] { return in_effect(media); }));
    // Removing a listener that is not attached changes nothing.
    media->remove_listener(&other_keys);
    EXPECT_TRUE(media->is_running());
    mgr->run_action(f::previous_track, 1, &keys);
    mgr->detach_listener_everywhere(&keys);
    EXPECT_FALSE(media->is_running());
    EXPECT_FALSE(in_effect(media));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(keys.actions.isEmpty()) << "the action came after the last listener left";
}

TEST_F(functions, a_key_that_detaches_itself_or_another_when_told_leaves_the_rest_told_and_the_other_not)
{
    /// Told of an action, detaches the key it names from the function.
    struct detaching_key final : quickdeck_key_listener_i {
        void on_action(int function_id, int) override
        {
            ++actions;
            if (detach)
                mgr->detach_listener(function_id, detach);
        }
        void on_led_color(int, QColor) override {}
        void on_color_setting(int, QColor) override {}
        void on_display_option(int, int) override {}
        quickdeck_mgr_c *mgr = nullptr;
        quickdeck_key_listener_i *detach = nullptr;
        int actions = 0;
    } self, other, detached;
    self.detach = &self;
    other.detach = &detached;
    for (detaching_key *key : {&self, &other, &detached}) {
        key->mgr = mgr;
        mgr->attach_listener(f::play_pause, key);
    }
    mgr->run_action(f::play_pause, 1, &other);
    ASSERT_TRUE(rig::wait_until([&] { return other.actions > 0; }));
    EXPECT_EQ(self.actions, 1);
    EXPECT_EQ(other.actions, 1) << "the key after one that left is told";
    EXPECT_EQ(detached.actions, 0) << "a key detached meanwhile is not told";
    EXPECT_EQ(mgr->function(f::play_pause)->listener_count(), 1);
    mgr->detach_listener(f::play_pause, &other);
}

TEST_F(functions, a_light_that_goes_out_before_its_effect_update_arrives_stays_out_of_the_threads)
{
    // Attached and detached again in one turn of the event loop.
    mgr->attach_listener(f::play_pause, &keys);
    mgr->detach_listener(f::play_pause, &keys);
    // Muted and unmuted again in one turn.
    mgr->attach_listener(f::mute_speaker, &keys);
    host.tell_volume_listeners([](system_volume_listener_i *l) { l->on_mute_state(0, true); });
    host.tell_volume_listeners([](system_volume_listener_i *l) { l->on_mute_state(0, false); });
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(in_effect(mgr->function(f::play_pause)));
    EXPECT_FALSE(in_effect(mgr->function(f::mute_speaker)));
    EXPECT_FALSE(lit(f::mute_speaker));
}

} // namespace

TEST(sub_function, starts_over_and_stops_its_own_timers_at_the_events_of_other_threads)
{
    quickdeck_sub_func_c sub(nullptr, f::cycle_profile);
    auto *own = new QTimer(&sub);
    QTimer stranger;
    const auto deliver = [&](int type, QVariant payload) {
        std::thread([&] { post_custom_event_value(&sub, type, std::move(payload)); }).join();
        QCoreApplication::sendPostedEvents(&sub);
    };

    deliver(quickdeck_event_type::timer_start, timer_command(own, 50000));
    ASSERT_TRUE(own->isActive());
    EXPECT_EQ(own->interval(), 50000);
    // A running timer takes the new interval and starts over.
    deliver(quickdeck_event_type::timer_start, timer_command(own, 60000));
    EXPECT_EQ(own->interval(), 60000);

    // The stop names the timer itself; one that is not the sub-function's stays as it is.
    stranger.start(60000);
    deliver(quickdeck_event_type::timer_stop, QVariant::fromValue(&stranger));
    deliver(quickdeck_event_type::timer_start, timer_command(&stranger, 1000));
    EXPECT_TRUE(stranger.isActive());
    EXPECT_EQ(stranger.interval(), 60000);
    deliver(quickdeck_event_type::timer_stop, QVariant::fromValue(own));
    EXPECT_FALSE(own->isActive());
}
