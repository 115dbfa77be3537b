// The keys that follow an outside app: the instant call and instant message keys against a
// communication app that the test drives, their binding to an app, and their settings groups.
#include "communication_app.h"
#include "quickdeck/apps/instant_call_func.h"
#include "quickdeck/apps/instant_msg_func.h"
#include "quickdeck/apps/streaming_func.h"
#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck/effects/quickdeck_effect_mgr.h"
#include "quickdeck_host.h"
#include "rig/wait.h"
#include "shared/settings_file.h"
#include "streaming_app.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

namespace f = quickdeck_function_id;

class app_keys : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(quickdeck_mgr_c::settings_path());
        mgr = new quickdeck_mgr_c;
        mgr->register_app(&chat);
        mgr->register_app(&other);
        mgr->register_app(&broadcaster);
        mgr->register_app(&studio);
        mgr->init();
    }
    void TearDown() override { static_cast<plugin_i *>(mgr)->release(); }
    instant_call_func_c *call() { return dynamic_cast<instant_call_func_c *>(mgr->function(f::instant_call)); }
    streaming_func_c *stream() { return dynamic_cast<streaming_func_c *>(mgr->function(f::streaming)); }
    instant_msg_func_c *msg() { return dynamic_cast<instant_msg_func_c *>(mgr->function(f::instant_message)); }
    bool lit(int id) { return mgr->lit_flags().value(id); }
    bool in_effect(int id) { return ::in_effect(mgr, mgr->function(id)); }
    /// The app's change, delivered.
    void change(bool declined = false)
    {
        chat.post_change(declined);
        QCoreApplication::sendPostedEvents();
    }

    quickdeck_host host;
    communication_app chat, other{5000};
    streaming_app broadcaster{quickdeck_app_id::broadcaster}, studio{quickdeck_app_id::stream_studio};
    quickdeck_mgr_c *mgr = nullptr;
    recording_keys keys;
};

TEST_F(app_keys, the_call_key_goes_through_its_states_and_a_press_answers_or_hangs_up)
{
    mgr->attach_listener(f::instant_call, &keys);
    EXPECT_EQ(chat.starts, 1);
    EXPECT_FALSE(lit(f::instant_call));
    EXPECT_EQ(call()->color(), QColor(255, 255, 255)) << "without a call, the incoming light";

    chat.incoming = true;
    change();
    EXPECT_EQ(call()->call_state(), instant_call_func_c::incoming);
    EXPECT_TRUE(lit(f::instant_call));
    EXPECT_EQ(call()->effect(), quickdeck_effect::blink);
    ASSERT_TRUE(rig::wait_until([&] { return in_effect(f::instant_call); }));
    mgr->run_action(f::instant_call, 1, &keys);
    EXPECT_EQ(chat.answers, 0) << "only a press of value 0";
    mgr->run_action(f::instant_call, 0, &keys);
    EXPECT_EQ(chat.answers, 1);

    chat.incoming = false;
    chat.active = true;
    change();
    EXPECT_EQ(call()->call_state(), instant_call_func_c::answer);
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::instant_call) == QColor(81, 255, 0); }));
    mgr->run_action(f::instant_call, 0, &keys);
    EXPECT_EQ(chat.hang_ups, 1);

    // Declined: red for 3 s; a new call within them is not ended by the old call's time.
    chat.active = false;
    change(true);
    EXPECT_EQ(call()->call_state(), instant_call_func_c::decline);
    EXPECT_TRUE(call()->hanging_up());
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::instant_call) == QColor(244, 0, 0); }));
    chat.incoming = true;
    change();
    EXPECT_FALSE(call()->hanging_up());
    EXPECT_EQ(call()->call_state(), instant_call_func_c::incoming);
    chat.incoming = false;
    change(true);
    ASSERT_TRUE(rig::wait_until([&] { return call()->call_state() == instant_call_func_c::none; }, 5000));
    EXPECT_FALSE(lit(f::instant_call));
    EXPECT_FALSE(in_effect(f::instant_call));

    // Another app's change is not the key's.
    other.incoming = true;
    other.post_change();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(call()->call_state(), instant_call_func_c::none);
}

TEST_F(app_keys, a_state_switched_off_takes_the_key_dark)
{
    mgr->attach_listener(f::instant_call, &keys);
    chat.incoming = true;
    change();
    ASSERT_TRUE(lit(f::instant_call));
    call()->set_state_enabled(instant_call_func_c::answer, false);
    chat.incoming = false;
    chat.active = true;
    change();
    EXPECT_EQ(call()->call_state(), instant_call_func_c::answer);
    EXPECT_FALSE(lit(f::instant_call)) << "not the incoming light left on";
    EXPECT_FALSE(in_effect(f::instant_call));
    mgr->run_action(f::instant_call, 0, &keys);
    EXPECT_EQ(chat.hang_ups, 1);
    // The state shown switched back on lights the key once the edits pause, as any edit of it
    // does; switched off again, the key goes dark then.
    for (const bool on : {true, false}) {
        call()->set_state_enabled(instant_call_func_c::answer, on);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(lit(f::instant_call), !on) << on;
        ASSERT_TRUE(rig::wait_until([&] { return lit(f::instant_call) == on && in_effect(f::instant_call) == on; }))
            << on;
    }
    // With the decline light off, a declined call shows nothing and no hang-up time runs.
    call()->set_state_enabled(instant_call_func_c::decline, false);
    chat.active = false;
    change(true);
    EXPECT_EQ(call()->call_state(), instant_call_func_c::decline);
    EXPECT_FALSE(call()->hanging_up());
    EXPECT_FALSE(lit(f::instant_call));
}

TEST_F(app_keys, the_call_key_takes_a_new_look_once_the_edits_pause)
{
    mgr->attach_listener(f::instant_call, &keys);
    chat.incoming = true;
    change();
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::instant_call) == QColor(255, 255, 255); }));
    event_counter updates(quickdeck_event_type::effect_update);
    call()->installEventFilter(&updates);
    // A colour picked in a few steps: none of them asks for the effect at once.
    for (const QColor &color : {QColor(10, 20, 30), QColor(20, 40, 60), QColor(30, 60, 90)}) {
        call()->set_state_color(instant_call_func_c::incoming, color);
        call()->set_state_speed(instant_call_func_c::incoming, color.red() / 10);
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(updates.seen, 0);
    EXPECT_TRUE(lit(f::instant_call));
    // The update timer, after the last of them, asks once.
    ASSERT_TRUE(rig::wait_until([&] { return updates.seen > 0; }));
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::instant_call) == QColor(30, 60, 90); }));
    EXPECT_EQ(updates.seen, 1);

    // Without a call, an edit that the update timer follows lights nothing.
    chat.incoming = false;
    change();
    ASSERT_FALSE(lit(f::instant_call));
    call()->set_display_option(1);
    call()->set_state_color(instant_call_func_c::incoming, QColor(1, 2, 3));
    QCoreApplication::sendPostedEvents();
    const int seen = updates.seen;
    // The update timer is the one timer of the key that runs without a call.
    QTimer *update_timer = nullptr;
    for (QTimer *timer : call()->findChildren<QTimer *>())
        if (timer->isActive())
            update_timer = timer;
    ASSERT_NE(update_timer, nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return !update_timer->isActive(); }));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(updates.seen, seen);
    EXPECT_FALSE(lit(f::instant_call));
    EXPECT_FALSE(in_effect(f::instant_call));
}

TEST_F(app_keys, rebinding_starts_the_new_app_and_stops_an_app_only_when_no_running_key_needs_it)
{
    mgr->attach_listener(f::instant_call, &keys);
    mgr->attach_listener(f::instant_message, &keys);
    EXPECT_EQ(chat.starts, 2);
    call()->set_app(other.app_id());
    EXPECT_EQ(other.starts, 1) << "the new app";
    EXPECT_EQ(chat.stops, 0) << "the message key still needs it";
    msg()->set_app(other.app_id());
    EXPECT_EQ(chat.stops, 1);
    EXPECT_EQ(other.starts, 2);
    mgr->detach_listener(f::instant_call, &keys);
    EXPECT_EQ(other.stops, 0);
    mgr->detach_listener(f::instant_message, &keys);
    EXPECT_EQ(other.stops, 1);

    // A key that is not running starts with the app it is bound to, and keeps it until it stops.
    call()->set_app(chat.app_id());
    EXPECT_EQ(chat.starts, 3);
    EXPECT_TRUE(call()->is_running());
    mgr->attach_listener(f::instant_message, &keys);
    EXPECT_EQ(other.starts, 3);
    mgr->reset_function(f::instant_message);
    EXPECT_EQ(msg()->app_id(), quickdeck_app_id::communication);
    EXPECT_EQ(chat.starts, 4);
    EXPECT_EQ(other.stops, 2);
    call()->stop();
    EXPECT_EQ(chat.stops, 1) << "the message key still needs it";

    // The reset of a key that is not running starts its own app too.
    mgr->detach_listener(f::instant_message, &keys);
    EXPECT_EQ(chat.stops, 2);
    msg()->set_app(other.app_id());
    msg()->stop();
    ASSERT_FALSE(msg()->is_running());
    const int started = chat.starts;
    mgr->reset_function(f::instant_message);
    EXPECT_EQ(chat.starts, started + 1);
    EXPECT_TRUE(msg()->is_running());
}

TEST_F(app_keys, an_app_that_must_connect_first_is_started_when_it_says_it_can)
{
    chat.app_state = 0;
    // Without the app, a key doesn't start.
    msg()->set_app(4242);
    mgr->attach_listener(f::instant_message, &keys);
    EXPECT_FALSE(msg()->is_running());
    mgr->detach_listener(f::instant_message, &keys);
    mgr->attach_listener(f::instant_call, &keys);
    EXPECT_TRUE(call()->is_running());
    EXPECT_EQ(chat.connects, 1);
    EXPECT_EQ(chat.starts, 0);
    chat.app_state = 1;
    chat.post_state();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(chat.starts, 1);
    // The app's word starts it for a key that was not running as well, and the key runs from then.
    mgr->detach_listener(f::instant_call, &keys);
    ASSERT_FALSE(call()->is_running());
    chat.post_state();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(chat.starts, 2);
    EXPECT_TRUE(call()->is_running());
    EXPECT_FALSE(msg()->is_running()) << "bound to another app";
}

TEST_F(app_keys, the_message_key_ages_through_its_lights_and_a_press_clears)
{
    msg()->set_threshold(0, 1);
    msg()->set_threshold(1, 2);
    msg()->set_threshold(2, 3);
    mgr->attach_listener(f::instant_message, &keys);
    chat.receive();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(lit(f::instant_message));
    EXPECT_EQ(msg()->current_level(), 0);
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::instant_message) == QColor(81, 255, 0); }));
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::instant_message) == QColor(246, 255, 57); }, 3000));
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::instant_message) == QColor(244, 0, 0); }, 3000));
    EXPECT_TRUE(msg()->stepping()) << "the old light, until the app is asked to clear";
    // Older than the old light's age: the old light still.
    chat.age_offset_ms = 10000;
    EXPECT_EQ(msg()->current_level(), 3);
    EXPECT_EQ(msg()->color(), QColor(244, 0, 0));

    mgr->run_action(f::instant_message, 1, &keys);
    EXPECT_EQ(chat.clears, 0);
    mgr->run_action(f::instant_message, 0, &keys);
    EXPECT_EQ(chat.clears, 1);
    change();
    EXPECT_FALSE(lit(f::instant_message));
    EXPECT_FALSE(msg()->stepping());
    EXPECT_FALSE(in_effect(f::instant_message));
    EXPECT_EQ(msg()->current_level(), -1);
}

TEST_F(app_keys, with_the_later_lights_off_the_message_key_shows_only_the_new_one)
{
    msg()->set_threshold(0, 1);
    msg()->set_state_enabled(1, false);
    msg()->set_state_enabled(2, false);
    mgr->attach_listener(f::instant_message, &keys);
    chat.receive();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(lit(f::instant_message));
    ASSERT_TRUE(rig::wait_until([&] { return !lit(f::instant_message); }, 3000));
    EXPECT_FALSE(msg()->stepping());
    // Stopping takes the key out of its effect and ends its steps.
    chat.receive();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(msg()->stepping());
    mgr->detach_listener(f::instant_message, &keys);
    EXPECT_FALSE(msg()->stepping());
    EXPECT_FALSE(in_effect(f::instant_message));
}

TEST_F(app_keys, settings_bind_to_the_own_app_and_the_old_age_reads_as_stored_defaults)
{
    msg()->set_threshold(2, 200);
    msg()->set_threshold(1, 30);
    msg()->set_app(other.app_id());
    call()->set_state_color(2, QColor(1, 2, 3));
    const QString path = quickdeck_mgr_c::settings_path();
    msg()->save_settings(path);
    call()->save_settings(path);
    const settings_file saved(path);
    EXPECT_EQ(saved.value("InstantMsg_", "AppID").toInt(), 5000);
    EXPECT_EQ(saved.value("InstantMsg_", "Threshold2").toInt(), 200);
    EXPECT_FALSE(saved.contains("InstantCall_", "Threshold0"));
    EXPECT_EQ(saved.value("InstantCall_", "Color2").value<QColor>(), QColor(1, 2, 3));

    quickdeck_mgr_c loaded;
    loaded.init();
    auto *loaded_msg = dynamic_cast<instant_msg_func_c *>(loaded.function(f::instant_message));
    EXPECT_EQ(loaded_msg->app_id(), quickdeck_app_id::communication);
    EXPECT_EQ(loaded_msg->lights().levels[1].threshold, 30);
    EXPECT_EQ(loaded_msg->lights().levels[2].threshold, 130);
    EXPECT_EQ(dynamic_cast<instant_call_func_c *>(loaded.function(f::instant_call))->lights(), call()->lights());
    loaded.reset_function(f::instant_message);
    EXPECT_EQ(loaded_msg->lights().levels[2].threshold, 120);
}

TEST_F(app_keys, the_streaming_key_follows_the_live_state_and_a_press_starts_or_stops_the_stream)
{
    EXPECT_EQ(stream()->app_id(), quickdeck_app_id::streaming_service);
    stream()->set_app(studio.app_id());
    mgr->attach_listener(f::streaming, &keys);
    EXPECT_EQ(studio.starts, 1);
    EXPECT_FALSE(lit(f::streaming));

    event_counter updates(quickdeck_event_type::effect_update);
    stream()->installEventFilter(&updates);
    studio.post_live(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(lit(f::streaming));
    EXPECT_EQ(stream()->effect(), quickdeck_effect::breathe);
    ASSERT_TRUE(rig::wait_until([&] { return in_effect(f::streaming); }));
    // The app reports the stream with each poll: the same state again leaves the breath alone.
    ASSERT_GE(updates.seen, 1);
    const int seen = updates.seen;
    studio.post_live(true);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(updates.seen, seen);
    EXPECT_TRUE(lit(f::streaming));
    stream()->removeEventFilter(&updates);
    mgr->run_action(f::streaming, 1, &keys);
    EXPECT_EQ(studio.stream_stops, 0) << "only a press of value 0";
    mgr->run_action(f::streaming, 0, &keys);
    EXPECT_EQ(studio.stream_stops, 1);

    studio.post_live(false);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(lit(f::streaming));
    EXPECT_FALSE(in_effect(f::streaming));
    mgr->run_action(f::streaming, 0, &keys);
    EXPECT_EQ(studio.stream_starts, 1);
    broadcaster.post_live(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(lit(f::streaming)) << "another app's stream";

    // Switched off while live, the key goes dark once the edits pause, not at once; then it stays
    // dark and a press does nothing. A new look, by contrast, shows at once.
    studio.post_live(true);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(lit(f::streaming));
    ASSERT_TRUE(rig::wait_until([&] { return in_effect(f::streaming); }));
    event_counter look_updates(quickdeck_event_type::effect_update);
    stream()->installEventFilter(&look_updates);
    stream()->set_color(QColor(1, 2, 3));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(look_updates.seen, 1);
    stream()->removeEventFilter(&look_updates);
    stream()->set_enabled(false);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(lit(f::streaming));
    ASSERT_TRUE(rig::wait_until([&] { return !lit(f::streaming) && !in_effect(f::streaming); }));
    studio.post_live(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(stream()->live());
    EXPECT_FALSE(lit(f::streaming));
    mgr->run_action(f::streaming, 0, &keys);
    EXPECT_EQ(studio.stream_stops, 1);

    // The reset binds to the broadcaster, keeps the switch, and is saved.
    const int saves = host.posts(MSG_QUICKDECK_FUNCTION_CHANGED);
    mgr->reset_function(f::streaming);
    EXPECT_EQ(stream()->app_id(), quickdeck_app_id::broadcaster);
    EXPECT_EQ(studio.stops, 1);
    EXPECT_EQ(broadcaster.starts, 1);
    EXPECT_FALSE(stream()->lights().levels[0].enabled);
    EXPECT_GT(host.posts(MSG_QUICKDECK_FUNCTION_CHANGED), saves);
    mgr->detach_listener(f::streaming, &keys);
    EXPECT_EQ(broadcaster.stops, 1);
    EXPECT_FALSE(in_effect(f::streaming));
}

TEST_F(app_keys, the_streaming_group_keeps_its_app_and_a_missing_switch_reads_as_on)
{
    stream()->set_app(studio.app_id());
    stream()->set_color(QColor(1, 2, 3));
    const QString path = quickdeck_mgr_c::settings_path();
    stream()->save_settings(path);
    const settings_file saved(path);
    EXPECT_EQ(saved.value("Streaming", "AppID").toInt(), quickdeck_app_id::stream_studio);
    EXPECT_EQ(saved.value("Streaming", "Effect").toInt(), quickdeck_effect::breathe);
    EXPECT_FALSE(saved.contains("Streaming", "Effect0"));

    settings_file file(path);
    file.set_value("Streaming", "Usage", false);
    file.sync();
    streaming_func_c loaded;
    loaded.load_settings(path);
    EXPECT_EQ(loaded.app_id(), quickdeck_app_id::stream_studio);
    EXPECT_EQ(loaded.color(), QColor(1, 2, 3));
    EXPECT_FALSE(loaded.lights().levels[0].enabled);
    file.remove("Streaming", "Usage");
    file.sync();
    loaded.load_settings(path);
    EXPECT_TRUE(loaded.lights().levels[0].enabled);
}

} // namespace
