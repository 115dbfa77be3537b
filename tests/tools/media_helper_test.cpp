// The media helper: its request scanner and line writer, and the program itself against a player
// of the test's own on a private session bus, with playerctl as the witness.
#include "platform/local_sockets.h"
#include "rig/buses.h"
#include "rig/mpris_player.h"
#include "rig/program.h"
#include "rig/wait.h"
#include "tools/mediahelper/media_protocol.h"
#include "tools/mediahelper/request_handler.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

const QString helper_program = QStringLiteral(ORVEX_APP_DIR "/Plugin/Sonbridge/Kelvane Quaverline");

std::string answer(std::string_view line)
{
    gsmtc_mgr_c manager;
    bool close = false;
    return answer_request(manager, line, close);
}

TEST(media_pipe_requests, are_checked_in_order_and_answered_with_their_codes)
{
    struct row {
        std::string_view request;
        std::string_view response;
    };
    const row rows[] = {
        {"", R"({"type":"response","command":"unknown","ok":false,"error":"invalid_request_type"})"},
        {"no json at all", R"({"type":"response","command":"unknown","ok":false,"error":"invalid_request_type"})"},
        {R"({"type":"event","command":"close"})",
         R"({"type":"response","command":"unknown","ok":false,"error":"invalid_request_type"})"},
        {R"({"type":"request"})", R"({"type":"response","command":"unknown","ok":false,"error":"missing_command"})"},
        {R"({"command":"close","type":"request","extra":1})",
         R"({"type":"response","command":"close","ok":true,"message":"closing"})"},
        {R"({"type":"request","command":"get_all_sessions"})",
         R"({"type":"response","command":"get_all_sessions","ok":true,"sessions":[]})"},
        {R"({"type":"request","command":"get_current_session"})",
         R"({"type":"response","command":"get_current_session","ok":true,"session":null})"},
        {R"({"type":"request","command":"dance"})",
         R"({"type":"response","command":"dance","ok":false,"error":"missing_aumid"})"},
        {R"({"type":"request","command":"dance","aumid":"x"})",
         R"({"type":"response","command":"dance","ok":false,"error":"invalid_command"})"},
        // A number where a string belongs: the next quoted text is taken.
        {R"({"type":"request","command":5,"aumid":"x"})",
         R"({"type":"response","command":"aumid","ok":false,"error":"invalid_command"})"},
        {R"({"type":"request","command":"play_pause","aumid":"nobody"})",
         R"({"type":"response","command":"play_pause","ok":true,"message":"done"})"},
        {R"({"type":"request","command":"change_shuffle","aumid":"x","shuffle":"true"})",
         R"({"type":"response","command":"change_shuffle","ok":false,"error":"missing_shuffle"})"},
        {R"({"type":"request","command":"change_shuffle","aumid":"x","shuffle": false})",
         R"({"type":"response","command":"change_shuffle","ok":true,"message":"done"})"},
        {R"({"type":"request","command":"change_repeat_mode","aumid":"x","mode":"2"})",
         R"({"type":"response","command":"change_repeat_mode","ok":true,"message":"done"})"},
        {R"({"type":"request","command":"change_repeat_mode","aumid":"x"})",
         R"({"type":"response","command":"change_repeat_mode","ok":false,"error":"missing_mode"})"},
        {R"({"type":"request","command":"change_repeat_mode","aumid":"x","mode":99999999999})",
         R"({"type":"response","command":"unknown","ok":false,"error":"exception:stoi argument out of range"})"},
        {R"({"type":"request","command":"change_repeat_mode","aumid":"x","mode":--})",
         R"({"type":"response","command":"unknown","ok":false,"error":"exception:invalid stoi argument"})"},
        {R"({"type":"request","command":"change_playback_position","aumid":"x","value_ms":1500.9})",
         R"({"type":"response","command":"change_playback_position","ok":true,"message":"done"})"},
        {R"({"type":"request","command":"change_playback_position","aumid":"x"})",
         R"({"type":"response","command":"change_playback_position","ok":false,"error":"missing_value_ms"})"},
        {R"({"type":"request","command":"change_playback_position","aumid":"x","value_ms":99999999999999999999})",
         R"({"type":"response","command":"unknown","ok":false,"error":"exception:stoll argument out of range"})"},
        {R"({"type":"request","command":"change_playback_rate","aumid":"x","rate":x})",
         R"({"type":"response","command":"change_playback_rate","ok":false,"error":"missing_rate"})"},
        {R"({"type":"request","command":"change_playback_rate","aumid":"x","rate":.})",
         R"({"type":"response","command":"unknown","ok":false,"error":"exception:invalid stod argument"})"},
        // A carriage return stays in the line and disturbs nothing.
        {"{\"type\":\"request\",\"command\":\"stop\",\"aumid\":\"x\"}\r",
         R"({"type":"response","command":"stop","ok":true,"message":"done"})"},
    };
    for (const row &r : rows)
        EXPECT_EQ(answer(r.request), r.response) << r.request;
}

TEST(media_pipe_requests, read_members_by_the_scanning_rules)
{
    std::int32_t mode = 0;
    EXPECT_TRUE(json_read_int(R"({"mode":"2"})", "mode", mode));
    EXPECT_EQ(mode, 2);
    std::int64_t ms = 0;
    EXPECT_TRUE(json_read_int64(R"({"value_ms": 1500.9})", "value_ms", ms));
    EXPECT_EQ(ms, 1500);
    double rate = 0;
    EXPECT_TRUE(json_read_double(R"({"rate":2})", "rate", rate));
    EXPECT_EQ(rate, 2.0);
    // The exponent is not part of the number.
    EXPECT_TRUE(json_read_double(R"({"rate":1e-3})", "rate", rate));
    EXPECT_EQ(rate, 1.0);
    EXPECT_TRUE(json_read_double(R"({"rate":0.001})", "rate", rate));
    EXPECT_EQ(rate, 0.001);

    std::string text;
    EXPECT_TRUE(json_read_string(R"({"aumid":"a\\b\"c\u00e9\ud83c\udfb5"})", "aumid", text));
    EXPECT_EQ(text, "a\\b\"c\xC3\xA9\xF0\x9F\x8E\xB5");
    // An unpaired surrogate and an invalid byte become the replacement character.
    EXPECT_TRUE(json_read_string("{\"aumid\":\"\\ud800x\xFF\"}", "aumid", text));
    EXPECT_EQ(text, "\xEF\xBF\xBDx\xEF\xBF\xBD");
    EXPECT_FALSE(json_read_string(R"({"aumid":"open)", "aumid", text));
}

TEST(media_pipe_lines, are_written_compactly_in_valid_utf8)
{
    GsmtcSnapshot s;
    s.aumid = "vlc";
    s.app_name = "VLC";
    s.media_info.title = "a\tb\x01\xFF";
    s.playback_properties.playback_rate = 0.5;
    s.playback_properties.playback_position = -12;
    const std::string json = session_to_json(s);
    EXPECT_NE(json.find(R"("title":"a\tb)"
                        "\x01\xEF\xBF\xBD"
                        R"(")"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("is_shuffle_active":false,"auto_repeat_mode":0,"playback_rate":0.5,"playback_status":0,)"
                        R"("playback_position":-12,"playback_duration":0})"),
              std::string::npos)
        << json;
    // What the writer wrote, a JSON reader reads.
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    EXPECT_EQ(object.value(u"media_info").toObject().value(u"title").toString(),
              QString::fromUtf8("a\tb\x01\xEF\xBF\xBD"));
    EXPECT_EQ(object.value(u"playback_properties").toObject().size(), 21);

    s.playback_properties.playback_rate = 1.0;
    EXPECT_NE(session_to_json(s).find(R"("playback_rate":1,)"), std::string::npos);
    s.playback_properties.playback_rate = 1.0 / 3;
    EXPECT_NE(session_to_json(s).find(R"("playback_rate":0.333333,)"), std::string::npos);
    EXPECT_EQ(sessions_to_json({}), "[]");
}

TEST(media_pipe_lines, name_players_by_what_they_call_themselves_else_by_their_key)
{
    const std::pair<std::string, std::string> rows[] = {
        {"spotify", "Spotify"},
        {"vlc", "VLC media player"},
        {"firefox.instance_1_42", "Firefox"},
        {"chromium.instance7", "chromium"},
        {"a.b.exe", "a.b"},
        {"", "Unknown"},
        {".exe", ".exe"},
        {"mpv", "mpv"},
    };
    for (const auto &[key, name] : rows)
        EXPECT_EQ(gsmtc_mgr_c::resolve_app_name(key, ""), name) << key;
    EXPECT_EQ(gsmtc_mgr_c::resolve_app_name("vlc", "VLC"), "VLC");
}

/// The plug-in's end of the pipe, played by the test: it listens, starts the helper and reads its lines.
class media_helper : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.ready());
        const QString path = QString::fromStdString(platform::local_socket_path("KVMediaPipe"));
        QLocalServer::removeServer(path);
        ASSERT_TRUE(server.listen(path));
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            client = server.nextPendingConnection();
            QObject::connect(client, &QLocalSocket::readyRead, [this] {
                while (client->canReadLine())
                    lines.append(QJsonDocument::fromJson(client->readLine()).object());
            });
        });
    }

    void start_helper(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        ASSERT_TRUE(helper.start(helper_program, {}, environment));
        ASSERT_TRUE(rig::wait_until([&] { return client != nullptr; }));
    }

    void send(const QByteArray &line)
    {
        client->write(line + '\n');
        client->flush();
    }

    /// The first line from `from` on that `match` accepts; the search goes on from after it.
    std::optional<QJsonObject> next(const std::function<bool(const QJsonObject &)> &match)
    {
        std::optional<QJsonObject> found;
        rig::wait_until([&] {
            for (; seen < lines.size() && !found; ++seen)
                if (match(lines[seen]))
                    found = lines[seen];
            return found.has_value();
        });
        return found;
    }

    std::optional<QJsonObject> response(const QString &command)
    {
        return next([&](const QJsonObject &o) {
            return o.value(u"type").toString() == u"response" && o.value(u"command").toString() == command;
        });
    }

    std::optional<QJsonObject> event(const QString &name, const std::function<bool(const QJsonObject &)> &also = {})
    {
        return next([&](const QJsonObject &o) { return o.value(u"event").toString() == name && (!also || also(o)); });
    }

    static QJsonObject properties(const QJsonObject &event)
    {
        return event.value(u"session").toObject().value(u"playback_properties").toObject();
    }

    static QString playerctl(const QStringList &arguments)
    {
        QString out;
        rig::run(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=rigplayer")} + arguments, &out);
        return out.trimmed();
    }

    /// Starts the helper on a bus that stands still (until `bus.resume`, or the bus's end) and asks
    /// it `command`; the answer, which comes meanwhile.
    std::optional<QJsonObject> ask_while_the_bus_stands_still(const QString &command)
    {
        bus.pause();
        start_helper();
        if (!client)
            return std::nullopt;
        send(QJsonDocument(QJsonObject{{u"type"_qs, u"request"_qs}, {u"command"_qs, command}})
                 .toJson(QJsonDocument::Compact));
        return response(command);
    }

    /// A player comes on the bus and is listed, as the one session.
    void expect_a_new_player_listed()
    {
        later = std::make_unique<rig::mpris_player>("rigplayer");
        ASSERT_TRUE(later->ready());
        EXPECT_TRUE(event(QStringLiteral("sessions_changed"),
                          [](const QJsonObject &o) { return o.value(u"sessions").toArray().size() == 1; }));
    }

    rig::bus bus{"DBUS_SESSION_BUS_ADDRESS"};
    std::unique_ptr<rig::mpris_player> later;
    QLocalServer server;
    QLocalSocket *client = nullptr;
    QList<QJsonObject> lines;
    qsizetype seen = 0;
    rig::program helper;
};

TEST_F(media_helper, lists_a_player_follows_it_and_sends_it_commands)
{
    rig::mpris_player player("rigplayer");
    ASSERT_TRUE(player.ready());
    start_helper();

    ASSERT_TRUE(next([](const QJsonObject &o) { return o.value(u"command").toString() == u"connect"; }));
    for (int i = 0; i < 2; ++i) {
        const auto listed = event(QStringLiteral("sessions_changed"));
        ASSERT_TRUE(listed);
        const QJsonArray sessions = listed->value(u"sessions").toArray();
        ASSERT_EQ(sessions.size(), 1);
        const QJsonObject session = sessions[0].toObject();
        EXPECT_EQ(session.value(u"aumid").toString(), QStringLiteral("rigplayer"));
        EXPECT_EQ(session.value(u"app_name").toString(), QStringLiteral("Rig Player"));
        const QJsonObject info = session.value(u"media_info").toObject();
        EXPECT_EQ(info.value(u"title").toString(), QStringLiteral("First Light"));
        EXPECT_EQ(info.value(u"artist").toString(), QStringLiteral("Ada, Ben"));
        EXPECT_EQ(info.value(u"album_title").toString(), QStringLiteral("Rig Album"));
        const QJsonObject p = session.value(u"playback_properties").toObject();
        EXPECT_EQ(p.value(u"playback_duration").toInteger(), 180000);
        EXPECT_TRUE(p.value(u"is_next_enabled").toBool());
        EXPECT_FALSE(p.value(u"is_previous_enabled").toBool());
        EXPECT_FALSE(p.value(u"is_record_enabled").toBool());
        EXPECT_FALSE(p.value(u"is_channel_up_enabled").toBool());
        EXPECT_TRUE(p.value(u"is_playback_rate_enabled").toBool());
    }

    send(R"({"type":"request","command":"play_pause","aumid":"rigplayer"})");
    ASSERT_TRUE(response(QStringLiteral("play_pause")));
    EXPECT_EQ(playerctl({QStringLiteral("status")}), u"Playing");
    const auto current = event(QStringLiteral("current_session_changed"));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->value(u"session").toObject().value(u"aumid").toString(), QStringLiteral("rigplayer"));
    send(R"({"type":"request","command":"get_current_session"})");
    const auto answered = response(QStringLiteral("get_current_session"));
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->value(u"session").toObject().value(u"playback_properties").toObject().value(u"playback_status"),
              2);

    send(R"({"type":"request","command":"go_to_next_song","aumid":"rigplayer"})");
    ASSERT_TRUE(event(QStringLiteral("media_properties_changed")));
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("title")}), u"Tab\tTitle \"quoted\"");

    // Milliseconds on the pipe, microseconds on the bus, with the track's id.
    send(R"({"type":"request","command":"change_playback_position","aumid":"rigplayer","value_ms":1500})");
    const auto moved = event(QStringLiteral("timeline_properties_changed"),
                             [](const QJsonObject &o) { return properties(o).value(u"playback_position") == 1500; });
    ASSERT_TRUE(moved);
    // playerctl counts on from the position while the player plays.
    EXPECT_TRUE(playerctl({QStringLiteral("position")}).startsWith(u"1.50"));
    const std::vector<std::string> calls = player.received();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetPosition " + rig::mpris_player::track_path(1) + " 1500000"),
              calls.end());

    send(R"({"type":"request","command":"trigger_rewind","aumid":"rigplayer"})");
    ASSERT_TRUE(response(QStringLiteral("trigger_rewind")));
    send(R"({"type":"request","command":"trigger_forward","aumid":"rigplayer"})");
    ASSERT_TRUE(response(QStringLiteral("trigger_forward")));
    send(R"({"type":"request","command":"change_shuffle","aumid":"rigplayer","shuffle":true})");
    ASSERT_TRUE(response(QStringLiteral("change_shuffle")));
    send(R"({"type":"request","command":"change_repeat_mode","aumid":"rigplayer","mode":2})");
    ASSERT_TRUE(response(QStringLiteral("change_repeat_mode")));
    send(R"({"type":"request","command":"change_repeat_mode","aumid":"rigplayer","mode":3})");
    ASSERT_TRUE(response(QStringLiteral("change_repeat_mode")));
    send(R"({"type":"request","command":"change_playback_rate","aumid":"rigplayer","rate":1.5})");
    ASSERT_TRUE(response(QStringLiteral("change_playback_rate")));
    // A position whose microseconds overflow makes no call.
    send(
        R"({"type":"request","command":"change_playback_position","aumid":"rigplayer","value_ms":9223372036854775807})");
    ASSERT_TRUE(response(QStringLiteral("change_playback_position")));
    EXPECT_EQ(playerctl({QStringLiteral("shuffle")}), u"On");
    EXPECT_EQ(playerctl({QStringLiteral("loop")}), u"Playlist");
    const std::vector<std::string> expected = {"Play",
                                               "Next",
                                               "SetPosition " + rig::mpris_player::track_path(1) + " 1500000",
                                               "Seek -10000000",
                                               "Seek 10000000",
                                               "Set Shuffle true",
                                               "Set LoopStatus Playlist",
                                               "Set Rate 1.500000"};
    EXPECT_EQ(player.received(), expected);

    // The player's own changes come back.
    player.jump_to(42'000'000);
    EXPECT_TRUE(event(QStringLiteral("timeline_properties_changed"),
                      [](const QJsonObject &o) { return properties(o).value(u"playback_position") == 42000; }));
    player.set_status("Paused");
    EXPECT_TRUE(event(QStringLiteral("playback_info_changed"),
                      [](const QJsonObject &o) { return properties(o).value(u"playback_status") == 1; }));
    EXPECT_EQ(playerctl({QStringLiteral("status")}), u"Paused");

    player.leave();
    EXPECT_TRUE(event(QStringLiteral("sessions_changed"),
                      [](const QJsonObject &o) { return o.value(u"sessions").toArray().isEmpty(); }));
    EXPECT_TRUE(event(QStringLiteral("current_session_changed"),
                      [](const QJsonObject &o) { return o.value(u"session").isNull(); }));

    send(R"({"type":"request","command":"close"})");
    const auto closing = response(QStringLiteral("close"));
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->value(u"message").toString(), QStringLiteral("closing"));
    ASSERT_TRUE(helper.wait_for_exit());
    EXPECT_EQ(helper.exit_code(), 0);
    const QString output = helper.output();
    EXPECT_TRUE(output.contains(u"[App] Close command received. Exiting."));
    EXPECT_FALSE(output.contains(u"[Pipe] Disconnected. Exiting."));
}

TEST_F(media_helper, play_or_pause_follows_what_the_player_does_now)
{
    rig::mpris_player player("rigplayer");
    ASSERT_TRUE(player.ready());
    start_helper();
    ASSERT_TRUE(event(QStringLiteral("sessions_changed")));
    // Playing since a change the player did not announce: the toggle pauses it.
    player.set_status("Playing", false);
    send(R"({"type":"request","command":"play_pause","aumid":"rigplayer"})");
    ASSERT_TRUE(response(QStringLiteral("play_pause")));
    EXPECT_EQ(player.current().status, "Paused");
    const std::vector<std::string> calls = player.received();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Pause"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "Play"), calls.end());
}

TEST_F(media_helper, a_player_playing_at_the_start_is_current_with_no_change_announced)
{
    rig::mpris_player player("rigplayer");
    ASSERT_TRUE(player.ready());
    player.set_status("Playing");
    start_helper();
    send(R"({"type":"request","command":"get_current_session"})");
    const auto answered = response(QStringLiteral("get_current_session"));
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->value(u"session").toObject().value(u"aumid").toString(), u"rigplayer");
    // The connection's answer, then the two lists alone.
    QStringList first;
    for (const QJsonObject &line : lines.mid(1, 2))
        first.append(line.value(u"event").toString());
    EXPECT_EQ(first, (QStringList{u"sessions_changed"_qs, u"sessions_changed"_qs}));
    for (const QJsonObject &line : lines)
        EXPECT_NE(line.value(u"event").toString(), u"current_session_changed");
}

// The helper watches for players before it lists them: one that comes while the list is read is
// not lost between the two.
TEST_F(media_helper, a_player_that_comes_while_the_list_is_read_is_listed)
{
    std::unique_ptr<rig::mpris_player> later;
    rig::mpris_player first("firstplayer");
    ASSERT_TRUE(first.ready());
    first.on_first_read([&] { later = std::make_unique<rig::mpris_player>("laterplayer"); });
    start_helper();
    EXPECT_TRUE(event(QStringLiteral("sessions_changed"),
                      [](const QJsonObject &o) { return o.value(u"sessions").toArray().size() == 2; }));
}

TEST_F(media_helper, lists_players_that_come_later_and_outlasts_a_hung_one)
{
    start_helper();
    ASSERT_TRUE(event(QStringLiteral("sessions_changed")));
    rig::mpris_player player("rigplayer");
    ASSERT_TRUE(player.ready());
    ASSERT_TRUE(event(QStringLiteral("sessions_changed"),
                      [](const QJsonObject &o) { return o.value(u"sessions").toArray().size() == 1; }));

    player.hang();
    send(R"({"type":"request","command":"stop","aumid":"rigplayer"})");
    const auto refused = next([](const QJsonObject &o) { return o.value(u"type").toString() == u"response"; });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->value(u"error").toString(), QStringLiteral("unknown_exception"));
    // The helper goes on: garbage is answered and the list is served.
    send("\x01garbage{{");
    EXPECT_TRUE(response(QStringLiteral("unknown")));
    send(R"({"type":"request","command":"get_all_sessions"})");
    EXPECT_TRUE(response(QStringLiteral("get_all_sessions")));
    player.answer();

    // The plug-in's end goes away: the helper ends by itself.
    client->disconnectFromServer();
    ASSERT_TRUE(helper.wait_for_exit());
    EXPECT_EQ(helper.exit_code(), 0);
    EXPECT_TRUE(helper.output().contains(u"[Pipe] Server disconnected. Exiting."));
}

TEST_F(media_helper, leaves_out_a_player_that_does_not_answer_and_lists_the_others)
{
    rig::mpris_player hung("hungplayer", "Hung Player");
    rig::mpris_player player("rigplayer");
    ASSERT_TRUE(hung.ready());
    ASSERT_TRUE(player.ready());
    hung.hang();
    start_helper();
    const auto listed = event(QStringLiteral("sessions_changed"));
    hung.answer();
    ASSERT_TRUE(listed);
    const QJsonArray sessions = listed->value(u"sessions").toArray();
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions[0].toObject().value(u"aumid").toString(), u"rigplayer");
}

TEST_F(media_helper, without_a_bus_answers_with_no_sessions)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    start_helper(environment);
    ASSERT_TRUE(event(QStringLiteral("sessions_changed")));
    send(R"({"type":"request","command":"get_all_sessions"})");
    const auto all = response(QStringLiteral("get_all_sessions"));
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->value(u"sessions").toArray().isEmpty());
    send(R"({"type":"request","command":"close"})");
    EXPECT_TRUE(helper.wait_for_exit(5000)) << helper.output().toStdString();
}

// A bus that accepts the connection and then stands still, as one does at a slow log-in: the
// helper answers meanwhile, and lists the players once the bus goes on.
TEST_F(media_helper, answers_while_the_bus_stands_still_and_lists_a_later_player_once_it_goes_on)
{
    const auto all = ask_while_the_bus_stands_still(QStringLiteral("get_all_sessions"));
    ASSERT_TRUE(all) << "answered while the bus stands still";
    EXPECT_TRUE(all->value(u"sessions").toArray().isEmpty());
    bus.resume();
    expect_a_new_player_listed();
    send(R"({"type":"request","command":"close"})");
    EXPECT_TRUE(helper.wait_for_exit(5000)) << helper.output().toStdString();
}

// A player that plays already when a bus that stood still at the start goes on: the peer, told of
// no current session meanwhile, is told of it.
TEST_F(media_helper, a_player_playing_when_the_bus_that_stood_still_goes_on_is_told_as_current)
{
    rig::mpris_player playing("rigplayer");
    ASSERT_TRUE(playing.ready());
    playing.set_status("Playing");
    const auto none = ask_while_the_bus_stands_still(QStringLiteral("get_current_session"));
    ASSERT_TRUE(none) << "answered while the bus stands still";
    EXPECT_TRUE(none->value(u"session").toObject().value(u"aumid").toString().isEmpty());
    bus.resume();
    const auto current = event(QStringLiteral("current_session_changed"));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->value(u"session").toObject().value(u"aumid").toString(), u"rigplayer");
    send(R"({"type":"request","command":"close"})");
    EXPECT_TRUE(helper.wait_for_exit(5000)) << helper.output().toStdString();
}

/// Ended, or left only as an entry for its parent to collect.
bool ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

TEST(media_helper_program, retries_until_the_pipe_exists_and_ends_with_its_parent)
{
    // A shell starts the helper and is then killed, as a crashing plug-in's program would be.
    rig::program shell;
    ASSERT_TRUE(shell.start(QStringLiteral("sh"),
                            {QStringLiteral("-c"), QStringLiteral("\"$0\" & echo $!; wait"), helper_program}));
    qint64 helper = 0;
    ASSERT_TRUE(rig::wait_until([&] { return (helper = shell.output().section(u'\n', 0, 0).toLongLong()) > 0; }));
    ASSERT_TRUE(rig::wait_until([&] { return shell.output().contains(u"[Pipe] Connect failed, retrying..."); }));
    EXPECT_FALSE(ended(helper));
    shell.kill();
    EXPECT_TRUE(rig::wait_until([&] { return ended(helper); }));
}

} // namespace
