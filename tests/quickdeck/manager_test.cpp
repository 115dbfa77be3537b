// The plug-in object: its data, the registry of apps, the deferred saves and the answer to the
// host's notifications.
#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck_host.h"
#include "rig/wait.h"
#include "server/notifications/notification_info.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

namespace f = quickdeck_function_id;

class fake_app final : public third_party_app_function_i {
public:
    fake_app(int id, QList<int> functions) : m_id(id), m_functions(std::move(functions)) {}
    void *query_interface(const iid &asked) override { return answer_query<third_party_app_function_i>(this, asked); }
    void release() override {}
    void init(quickdeck_mgr_i *m) override { mgr = m; }
    QString name() override { return {}; }
    bool is_installed() override { return false; }
    int app_id() override { return m_id; }
    int state() override { return 0; }
    void connect() override {}
    QList<int> function_ids() override { return m_functions; }
    bool start() override { return false; }
    void stop() override {}
    void open_setup(int) override {}

    quickdeck_mgr_i *mgr = nullptr;

private:
    int m_id;
    QList<int> m_functions;
};

class manager : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(quickdeck_mgr_c::settings_path());
        QFile::remove(setting_dir() + raw_notifications_file);
        mgr = new quickdeck_mgr_c;
    }
    void TearDown() override { release(); }
    void release()
    {
        if (mgr)
            static_cast<plugin_i *>(mgr)->release();
        mgr = nullptr;
    }
    QColor stored_color(const QString &group)
    {
        return settings_file(quickdeck_mgr_c::settings_path()).value(group, "Color").value<QColor>();
    }
    void write_notifications(const QJsonObject &cache)
    {
        QFile file(setting_dir() + raw_notifications_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(cache).toJson());
    }
    void store_sign_in()
    {
        settings_file file(quickdeck_mgr_c::settings_path());
        file.set_value("Twitch", "re_token", "kept");
        file.sync();
    }

    quickdeck_host host;
    quickdeck_mgr_c *mgr = nullptr;
};

TEST_F(manager, creates_its_functions_and_answers_the_host)
{
    const QList<int> ids = mgr->lit_flags().keys();
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 20, 21, 22, 23, 24, 25, 26}));
    EXPECT_EQ(mgr->lit_flags().values(), QList<bool>(ids.size(), false)) << "the cycle key's flag too";
    for (int id : {15, 16, 19, 0})
        EXPECT_FALSE(mgr->has_function(id)) << id;
    EXPECT_EQ(mgr->key_color(15), QColor(101, 195, 247));
    EXPECT_EQ(mgr->key_color(f::play_pause), QColor(81, 255, 0));
    EXPECT_EQ(mgr->plugin_id(), 1);
    EXPECT_EQ(query<quickdeck_mgr_i>(static_cast<plugin_i *>(mgr)), static_cast<quickdeck_mgr_i *>(mgr));

    QByteArray out("untouched");
    EXPECT_FALSE(mgr->get("Available", out)) << "no module manager";
    EXPECT_EQ(out, "untouched");
    EXPECT_FALSE(mgr->get("Unknown", out));
    ASSERT_TRUE(mgr->get("Version", out));
    QString version;
    QDataStream stream(out);
    stream >> version;
    EXPECT_EQ(version, "1.0.0.0");
    EXPECT_FALSE(mgr->set("Version", {}));
}

TEST_F(manager, keeps_apps_in_order_and_finds_them_by_id_and_function)
{
    fake_app first(4100, {20}), second(4100, {20, 17}), other(4098, {17, 18});
    for (auto *app : {&first, &second, &other, &first})
        mgr->register_app(app);
    mgr->register_app(nullptr);
    EXPECT_EQ(mgr->app_count(), 4) << "the plug-in's own first";
    EXPECT_EQ(mgr->app_at(0)->app_id(), quickdeck_app_id::streaming_service);
    EXPECT_EQ(mgr->app_at(-1), nullptr);
    EXPECT_EQ(mgr->app_at(4), nullptr);
    EXPECT_EQ(mgr->app(4100), &second) << "the later of two with one id";
    EXPECT_EQ(mgr->app(1), nullptr);
    EXPECT_EQ(mgr->apps_for_function(17), (QList<third_party_app_function_i *>{&second, &other}));
    mgr->init();
    EXPECT_EQ(first.mgr, static_cast<quickdeck_mgr_i *>(mgr));
}

TEST_F(manager, saves_a_changed_function_once_three_seconds_after_its_first_change)
{
    auto *owner = dynamic_cast<quickdeck_common_fm_owner_i *>(mgr->function(f::mute_mic));
    for (int n = 0; n < 10; ++n)
        owner->set_speed(n + 1);
    ASSERT_TRUE(
        rig::wait_until([&] { return settings_file(quickdeck_mgr_c::settings_path()).contains("MuteMic", "Speed"); }));
    EXPECT_EQ(settings_file(quickdeck_mgr_c::settings_path()).value("MuteMic", "Speed").toInt(), 10);
    EXPECT_FALSE(settings_file(quickdeck_mgr_c::settings_path()).groups().contains("MuteVol"));
}

TEST_F(manager, a_change_followed_by_quitting_at_once_survives)
{
    dynamic_cast<quickdeck_common_fm_owner_i *>(mgr->function(f::mute_speaker))->set_color(QColor(1, 2, 3));
    // The host releases the plug-in before the change's message arrived.
    release();
    EXPECT_EQ(stored_color("MuteVol"), QColor(1, 2, 3));

    // And after it arrived, before the save was due.
    mgr = new quickdeck_mgr_c;
    mgr->init();
    dynamic_cast<quickdeck_common_fm_owner_i *>(mgr->function(f::mute_speaker))->set_color(QColor(4, 5, 6));
    QCoreApplication::processEvents();
    release();
    EXPECT_EQ(stored_color("MuteVol"), QColor(4, 5, 6));
}

TEST_F(manager, answers_the_notifications_with_the_stored_sign_in_and_forgets_it)
{
    store_sign_in();
    write_notifications({{"1", QJsonArray{QJsonObject{{"id", 4}}, QJsonObject{{"id", 9}}}}});
    post_message(MSG_NOTIFICATIONS_UPDATED);
    ASSERT_TRUE(rig::wait_until([&] { return host.posts(MSG_NOTIFICATION_SHOW_FLAGS) == 1; }));
    qint16 type = 0;
    const notification_flag_map flags = read_flag_map_payload(host.posted.last().second, &type);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(flags, (notification_flag_map{{1, {{4, true}}}}));
    EXPECT_FALSE(quickdeck_mgr_c::has_stored_sign_in());
}

TEST_F(manager, notifications_without_the_suite_leave_the_sign_in_and_without_id_4_report_none)
{
    store_sign_in();
    write_notifications({{"2", QJsonArray{QJsonObject{{"id", 4}}}}});
    post_message(MSG_NOTIFICATIONS_UPDATED);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.posts(MSG_NOTIFICATION_SHOW_FLAGS), 0);
    EXPECT_TRUE(quickdeck_mgr_c::has_stored_sign_in());

    write_notifications({{"1", QJsonArray{QJsonObject{{"id", 5}}}}});
    post_message(MSG_NOTIFICATIONS_UPDATED);
    ASSERT_TRUE(rig::wait_until([&] { return host.posts(MSG_NOTIFICATION_SHOW_FLAGS) == 1; }));
    EXPECT_TRUE(read_flag_map_payload(host.posted.last().second).isEmpty());
    EXPECT_FALSE(quickdeck_mgr_c::has_stored_sign_in());
}

TEST_F(manager, attaching_starts_a_function_once_and_detaching_everywhere_stops_the_idle_ones)
{
    recording_keys keys, other;
    mgr->attach_listener(f::play_pause, &keys);
    mgr->attach_listener(f::play_pause, &other);
    mgr->attach_listener(15, &keys);
    mgr->attach_listener(f::next_track, nullptr);
    EXPECT_EQ(mgr->function(f::play_pause)->listener_count(), 2);
    EXPECT_FALSE(mgr->function(f::next_track)->is_running());
    mgr->detach_listener_everywhere(&keys);
    EXPECT_TRUE(mgr->function(f::play_pause)->is_running());
    mgr->detach_listener(f::play_pause, &other);
    EXPECT_FALSE(mgr->function(f::play_pause)->is_running());

    // Resetting reports the defaults' save and the second LED's option.
    mgr->attach_listener(f::next_track, &keys);
    dynamic_cast<quickdeck_common_fm_owner_i *>(mgr->function(f::next_track))->set_display_option(2);
    mgr->reset_function(f::next_track);
    EXPECT_EQ(mgr->function(f::next_track)->display_option(), 0);
    EXPECT_EQ(keys.options.last(), qMakePair(int(f::next_track), 0));
    mgr->reset_function(15);
}

} // namespace
