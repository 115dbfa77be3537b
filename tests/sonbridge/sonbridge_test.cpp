// The system-media plug-in with a real media helper, a player of the test's own on a private
// session bus and a private sound server, against a host that records message 104.
#include "platform/local_sockets.h"
#include "platform/processes.h"
#include "rig/buses.h"
#include "rig/empty_comp_creator.h"
#include "rig/files.h"
#include "rig/mpris_player.h"
#include "rig/program.h"
#include "rig/qt_messages.h"
#include "rig/sound_server.h"
#include "rig/wait.h"
#include "shared/kernel_interfaces.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/services.h"
#include "sonbridge/audio_sessions.h"
#include "sonbridge/gsmtc_mgr.h"
#include "sonbridge/icon_finder.h"
#include "sonbridge/pipe_server.h"
#include "sonbridge/sonbridge.h"
#include "sonbridge/sonbridge_keys.h"
#include "sonbridge/usage_keys.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString helper_program = QStringLiteral(ORVEX_APP_DIR "/Plugin/Sonbridge/Kelvane Quaverline");

/// The host's side: a message centre that records what is posted.
class host final : public message_center_owner_i, public message_center_i {
public:
    host() : m_factory(static_cast<message_center_owner_i *>(this)) {}

    void *query_interface(const iid &asked) override { return answer_query<message_center_owner_i>(this, asked); }
    void release() override {}
    message_center_i *message_center() override { return this; }
    void post(u32 msg_id, QByteArray payload) override
    {
        if (msg_id != MSG_SONBRIDGE_NOTIFY)
            return;
        QDataStream stream(payload);
        quint16 plugin = 0;
        QString key;
        QVariant value;
        stream >> plugin >> key >> value;
        if (plugin == sonbridge_c::id)
            notes.append({key, value});
    }
    void subscribe(u32, msg_observer_i *) override {}
    void unsubscribe(msg_observer_i *) override {}

    /// Whether a note of that key, whose value `match` accepts, has come since the last call.
    bool noted(const QString &key, const std::function<bool(const QVariant &)> &match = {})
    {
        return rig::wait_until([&] {
            for (; m_seen < notes.size(); ++m_seen)
                if (notes[m_seen].first == key && (!match || match(notes[m_seen].second))) {
                    ++m_seen;
                    return true;
                }
            return false;
        });
    }

    QList<QPair<QString, QVariant>> notes;

private:
    rig::empty_comp_creator m_factory;
    qsizetype m_seen = 0;
};

/// Qt's debug lines while it lives.
class debug_lines {
public:
    debug_lines() : m_previous(qInstallMessageHandler(&debug_lines::handle)) { s_active = this; }
    ~debug_lines()
    {
        qInstallMessageHandler(m_previous);
        s_active = nullptr;
    }
    QStringList lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtDebugMsg)
            s_active->lines.append(text);
        else
            s_active->m_previous(type, context, text);
    }
    static inline debug_lines *s_active = nullptr;
    QtMessageHandler m_previous;
};

struct record {
    QString key;
    QString name;
    qint32 volume;
    bool mute;
};

QList<record> records(const QByteArray &answer)
{
    QDataStream stream(answer);
    qint32 count = 0;
    stream >> count;
    QList<record> list;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QByteArray bytes;
        stream >> bytes;
        if (bytes.size() != audio_session_record_size)
            break;
        list.append({QString::fromUtf8(bytes.constData()), QString::fromUtf8(bytes.constData() + 300),
                     qFromLittleEndian<qint32>(bytes.constData() + 600), bytes[604] != 0});
    }
    return list;
}

template <class T>
T read_answer(const QByteArray &answer)
{
    QDataStream stream(answer);
    T value{};
    stream >> value;
    return value;
}

template <class T>
QByteArray bytes_of(const T &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

QString playerctl(const QStringList &arguments)
{
    QString out;
    rig::run(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=rigplayer")} + arguments, &out);
    return out.trimmed();
}

std::vector<int> helpers()
{
    return platform::session_processes_running(helper_program.toStdString());
}

class sonbridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.ready());
        override_application_dir(QStringLiteral(ORVEX_APP_DIR "/"));
    }
    void TearDown() override
    {
        plugin.reset();
        override_application_dir({});
    }

    /// A stream of the application "rig.tone", named Rig Tone.
    static bool start_tone(rig::program &tone)
    {
        return rig::sound_server::play(tone, QStringLiteral("rig.tone"), QStringLiteral("Rig Tone"));
    }

    /// The warning of a monitor that finds no sound server, as every test without one sees.
    static QString no_sound_server() { return QStringLiteral("^audio_sessions_c: no sound server"); }

    QList<record> list(const QString &key)
    {
        QByteArray out;
        EXPECT_TRUE(plugin->get(key, out));
        return records(out);
    }

    host center;
    rig::bus bus{"DBUS_SESSION_BUS_ADDRESS"};
    std::unique_ptr<sonbridge_c> plugin;
};

/// The plug-in over a sound server of its own, with one stream of "rig.tone" listed.
class sonbridge_tone : public sonbridge {
protected:
    void SetUp() override
    {
        sonbridge::SetUp();
        ASSERT_TRUE(sound.ready());
        ASSERT_TRUE(start_tone(tone));
        plugin = std::make_unique<sonbridge_c>();
        ASSERT_TRUE(rig::wait_until([&] { return list(KV_SB::AUDIO_SESSION_LIST).size() == 1; }));
    }
    qint32 volume()
    {
        QByteArray out;
        plugin->get(vol, out);
        return read_answer<qint32>(out);
    }

    rig::sound_server sound;
    rig::program tone;
    const QString vol = KV_SB::AUDIO_SESSION_VOL + u"rig.tone";
};

TEST_F(sonbridge, offers_a_real_player_and_follows_it)
{
    rig::expected_warning no_sound(no_sound_server());
    rig::mpris_player player("rigplayer");
    ASSERT_TRUE(player.ready());
    plugin = std::make_unique<sonbridge_c>();
    ASSERT_TRUE(center.noted(KV_SB::MEDIA_PLAYER_LIST));
    ASSERT_TRUE(rig::wait_until([&] { return list(KV_SB::MEDIA_PLAYER_LIST).size() == 1; }));
    const record listed = list(KV_SB::MEDIA_PLAYER_LIST).front();
    EXPECT_EQ(listed.key, u"rigplayer");
    EXPECT_EQ(listed.name, u"Rig Player");
    EXPECT_EQ(listed.volume, -1);

    EXPECT_TRUE(plugin->trigger(KV_SB::MEDIA_PLAYER_PLAY_PAUSE + u"rigplayer", {}));
    EXPECT_TRUE(center.noted(KV_SB::MEDIA_PLAYER_PLAYBACK_INFO_CHANGED + u"rigplayer"));
    EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"));

    EXPECT_TRUE(plugin->trigger(KV_SB::MEDIA_PLAYER_NEXT_SONG + u"rigplayer", {}));
    EXPECT_TRUE(center.noted(KV_SB::MEDIA_PLAYER_PROPERTIES_CHANGED + u"rigplayer"));
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:album")}), QStringLiteral("Rig Album"));
    EXPECT_EQ(player.current().track, 1);

    EXPECT_TRUE(plugin->set(KV_SB::MEDIA_PLAYER_PLAYBACK_POSITION + u"rigplayer", bytes_of(qint64(1500))));
    EXPECT_TRUE(center.noted(KV_SB::MEDIA_PLAYER_TIMELINE_CHANGED + u"rigplayer",
                             [](const QVariant &v) { return v.toULongLong() == 1500; }));
    QByteArray out;
    EXPECT_TRUE(plugin->get(KV_SB::MEDIA_PLAYER_PLAYBACK_POSITION + u"rigplayer", out));
    EXPECT_EQ(read_answer<qint64>(out), 1500);
    EXPECT_TRUE(playerctl({QStringLiteral("position")}).startsWith(u"1.50"));

    // A small rate goes out as plain decimals, which the helper reads whole.
    EXPECT_TRUE(plugin->set(KV_SB::MEDIA_PLAYER_PLAYBACK_RATE + u"rigplayer", bytes_of(0.00001)));
    EXPECT_TRUE(rig::wait_until([&] { return player.current().rate == 0.00001; }));

    // The player's own changes come back.
    player.jump_to(42'000'000);
    EXPECT_TRUE(center.noted(KV_SB::MEDIA_PLAYER_TIMELINE_CHANGED + u"rigplayer",
                             [](const QVariant &v) { return v.toULongLong() == 42000; }));
    player.set_status("Paused");
    EXPECT_TRUE(center.noted(KV_SB::MEDIA_PLAYER_PLAYBACK_INFO_CHANGED + u"rigplayer", [](const QVariant &v) {
        QDataStream stream(v.toByteArray());
        stream.setVersion(20);
        QVariantMap map;
        stream >> map;
        return map.value(u"playback_properties"_qs).toMap().value(u"playback_status"_qs).toInt() == 1;
    }));

    // Too short data applies nothing; an unknown key makes no player appear.
    EXPECT_FALSE(plugin->set(KV_SB::MEDIA_PLAYER_REPEAT_MODE + u"rigplayer", QByteArray(2, '\0')));
    EXPECT_TRUE(plugin->set(KV_SB::MEDIA_PLAYER_SHUFFLE + u"ghost", bytes_of(true)));
    EXPECT_EQ(list(KV_SB::MEDIA_PLAYER_LIST).size(), 1);
    EXPECT_TRUE(plugin->get(KV_SB::MEDIA_PLAYER_PLAY_SNAPSHOT + u"ghost", out = {}));
    QDataStream snapshot(read_answer<QByteArray>(out));
    snapshot.setVersion(20);
    QVariantMap map;
    snapshot >> map;
    EXPECT_EQ(map.size(), 4);
    EXPECT_EQ(map.value(u"playback_properties"_qs).toMap().value(u"playback_rate"_qs).toDouble(), 1.0);
    EXPECT_TRUE(plugin->get(KV_SB::MEDIA_PLAYER_PLAYBACK_RATE + u"ghost", out = {}));
    EXPECT_EQ(read_answer<double>(out), 0.0);

    player.leave();
    EXPECT_TRUE(rig::wait_until([&] { return list(KV_SB::MEDIA_PLAYER_LIST).isEmpty(); }));

    // Released, it leaves neither the helper nor its socket behind.
    plugin.reset();
    EXPECT_TRUE(helpers().empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(platform::local_socket_path("KVMediaPipe"))));
}

TEST_F(sonbridge_tone, offers_the_streams_of_the_default_output)
{
    EXPECT_TRUE(center.noted(KV_SB::AUDIO_SESSION_LIST));
    const record listed = list(KV_SB::AUDIO_SESSION_LIST).front();
    EXPECT_EQ(listed.key, u"rig.tone");
    EXPECT_EQ(listed.name, u"Rig Tone");

    const auto server_percent = [&] {
        const auto match = QRegularExpression(QStringLiteral("/\\s*(\\d+)%"))
                               .match(sound.pactl_output({QStringLiteral("list"), QStringLiteral("sink-inputs")}));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    for (int percent = 0; percent <= 100; ++percent) {
        ASSERT_TRUE(plugin->set(vol, bytes_of(qint32(percent))));
        ASSERT_EQ(volume(), percent);
        ASSERT_EQ(server_percent(), percent);
    }
    EXPECT_TRUE(center.noted(vol, [](const QVariant &v) { return v.toInt() == 100; }));

    const QString mute = KV_SB::AUDIO_SESSION_MUTE + u"rig.tone";
    ASSERT_TRUE(plugin->set(mute, bytes_of(true)));
    QByteArray out;
    EXPECT_TRUE(plugin->get(mute, out));
    EXPECT_TRUE(read_answer<bool>(out));
    EXPECT_TRUE(sound.pactl_output({QStringLiteral("list"), QStringLiteral("sink-inputs")}).contains(u"Mute: yes"));
    ASSERT_TRUE(plugin->set(mute, bytes_of(false)));

    {
        debug_lines debug;
        ASSERT_TRUE(plugin->set(vol, bytes_of(qint32(150))));
        EXPECT_TRUE(debug.lines.filter(u"SetMasterVolume failed. HRESULT="_qs).size() == 1)
            << debug.lines.join(u'\n').toStdString();
        EXPECT_EQ(debug.lines.filter(QRegularExpression(QStringLiteral("^Reason: "))).size(), 1);
    }
    EXPECT_EQ(volume(), 100);
    EXPECT_EQ(server_percent(), 100);

    // Without the helper, sound goes on.
    for (const int pid : helpers())
        ::kill(pid, SIGKILL);
    ASSERT_TRUE(rig::wait_until([&] { return helpers().empty(); }));
    ASSERT_TRUE(plugin->set(vol, bytes_of(qint32(33))));
    EXPECT_EQ(volume(), 33);
    EXPECT_TRUE(list(KV_SB::MEDIA_PLAYER_LIST).isEmpty());

    tone.kill();
    EXPECT_TRUE(rig::wait_until([&] { return list(KV_SB::AUDIO_SESSION_LIST).isEmpty(); }));
}

TEST_F(sonbridge, a_stream_that_ends_takes_its_own_entry_and_no_other)
{
    rig::sound_server sound;
    ASSERT_TRUE(sound.ready());
    // Two streams of one application: one key, the earlier stream the target of the key.
    rig::program first, second;
    ASSERT_TRUE(rig::sound_server::play(first, QStringLiteral("rig.tone"), QStringLiteral("Rig Tone A")));
    ASSERT_TRUE(rig::wait_until([&] { return sound.stream_count() == 1; }));
    ASSERT_TRUE(rig::sound_server::play(second, QStringLiteral("rig.tone"), QStringLiteral("Rig Tone B")));
    ASSERT_TRUE(rig::wait_until([&] { return sound.stream_count() == 2; }));
    plugin = std::make_unique<sonbridge_c>();
    const QString vol = KV_SB::AUDIO_SESSION_VOL + u"rig.tone";
    const auto volume = [&] {
        QByteArray out;
        plugin->get(vol, out);
        return read_answer<qint32>(out);
    };
    ASSERT_TRUE(rig::wait_until([&] {
        const QList<record> listed = list(KV_SB::AUDIO_SESSION_LIST);
        return listed.size() == 1 && listed.front().name == u"Rig Tone B";
    }));
    ASSERT_TRUE(plugin->set(vol, bytes_of(qint32(30))));
    ASSERT_EQ(volume(), 30);

    // The later stream ends: the earlier one stays listed under the key and keeps its volume.
    second.kill();
    ASSERT_TRUE(rig::wait_until([&] {
        const QList<record> listed = list(KV_SB::AUDIO_SESSION_LIST);
        return listed.size() == 1 && listed.front().name == u"Rig Tone A";
    }));
    EXPECT_EQ(volume(), 30);
    ASSERT_TRUE(plugin->set(vol, bytes_of(qint32(40))));
    EXPECT_EQ(volume(), 40);

    first.kill();
    EXPECT_TRUE(rig::wait_until([&] { return list(KV_SB::AUDIO_SESSION_LIST).isEmpty(); }));
    EXPECT_EQ(volume(), -1);
}

TEST_F(sonbridge_tone, a_sound_server_that_stops_answering_holds_up_no_key)
{
    const QString mute = KV_SB::AUDIO_SESSION_MUTE + u"rig.tone";
    ASSERT_TRUE(plugin->set(vol, bytes_of(qint32(40))));
    ASSERT_EQ(volume(), 40);

    // The keys, and a monitor made meanwhile, are asked on a thread of their own while this one
    // waits for them: together they wait no more than a few of the platform's short limits.
    sound.pause();
    QList<record> listed;
    qint32 stopped_volume = 0;
    bool stopped_mute = true;
    bool monitor_empty = false;
    {
        debug_lines debug;
        ASSERT_TRUE(rig::ends_within(rig::stand_still_limit, [&] {
            listed = list(KV_SB::AUDIO_SESSION_LIST);
            stopped_volume = volume();
            QByteArray out;
            plugin->get(mute, out);
            stopped_mute = read_answer<bool>(out);
            plugin->set(vol, bytes_of(qint32(70)));
            plugin->set(mute, bytes_of(true));
            // A monitor made meanwhile finds no sessions rather than waiting for the server.
            monitor_empty = audio_sessions_c(nullptr).names().isEmpty();
        }));
        // The level was not refused: the server did not answer.
        EXPECT_EQ(debug.lines.filter(QRegularExpression(QStringLiteral("^Reason: "))),
                  QStringList{u"Reason: \"%1\""_qs.arg(QString::fromLocal8Bit(std::strerror(ETIMEDOUT)))});
    }
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.front().volume, -1);
    EXPECT_FALSE(listed.front().mute);
    EXPECT_EQ(stopped_volume, -1);
    EXPECT_FALSE(stopped_mute);
    EXPECT_TRUE(monitor_empty);

    sound.resume();
    ASSERT_TRUE(rig::wait_until([&] { return volume() != -1; }));
    ASSERT_TRUE(plugin->set(vol, bytes_of(qint32(60))));
    EXPECT_EQ(volume(), 60);
    ASSERT_TRUE(plugin->set(mute, bytes_of(false)));
    QByteArray out;
    ASSERT_TRUE(plugin->get(mute, out));
    EXPECT_FALSE(read_answer<bool>(out));
}

// A key that read no level while the server stood still is told once it answers again, as a
// change of volume would tell it, though nothing changed meanwhile.
TEST_F(sonbridge_tone, a_sound_server_that_answers_again_tells_every_sessions_volume)
{
    ASSERT_TRUE(plugin->set(vol, bytes_of(qint32(40))));
    ASSERT_TRUE(center.noted(vol, [](const QVariant &v) { return v.toInt() == 40; }));
    sound.pause();
    ASSERT_EQ(volume(), -1);
    sound.resume();
    EXPECT_TRUE(center.noted(vol, [](const QVariant &v) { return v.toInt() == 40; }));
    EXPECT_EQ(volume(), 40);
}

// A sound server that stands still as the plug-in starts is waited for without holding the
// plug-in up: the stream that plays is listed once the server answers.
TEST_F(sonbridge, a_sound_server_that_stands_still_at_the_start_is_waited_for)
{
    rig::sound_server sound;
    ASSERT_TRUE(sound.ready());
    rig::program tone;
    ASSERT_TRUE(start_tone(tone));
    ASSERT_TRUE(rig::wait_until([&] { return sound.stream_count() == 1; }));
    sound.pause();
    auto resume = qScopeGuard([&] { sound.resume(); });
    plugin = std::make_unique<sonbridge_c>();
    EXPECT_TRUE(list(KV_SB::AUDIO_SESSION_LIST).isEmpty());
    sound.resume();
    resume.dismiss();
    EXPECT_TRUE(center.noted(KV_SB::AUDIO_SESSION_LIST));
    ASSERT_TRUE(rig::wait_until([&] { return list(KV_SB::AUDIO_SESSION_LIST).size() == 1; }));
    EXPECT_EQ(list(KV_SB::AUDIO_SESSION_LIST).front().name, u"Rig Tone");
    const QString vol = KV_SB::AUDIO_SESSION_VOL + u"rig.tone";
    ASSERT_TRUE(plugin->set(vol, bytes_of(qint32(40))));
    QByteArray out;
    ASSERT_TRUE(plugin->get(vol, out));
    EXPECT_EQ(read_answer<qint32>(out), 40);
}

// A level set on a session that is still listed while the server can't take it: the reason tells
// a stream that has ended from a server that has gone.
TEST_F(sonbridge, a_level_that_no_stream_or_no_server_takes_says_why)
{
    std::optional<rig::sound_server> sound(std::in_place);
    ASSERT_TRUE(sound->ready());
    plugin = std::make_unique<sonbridge_c>();
    const QString vol = KV_SB::AUDIO_SESSION_VOL + u"rig.tone";
    const auto reasons = [&] {
        debug_lines debug;
        plugin->set(vol, bytes_of(qint32(50)));
        return debug.lines.filter(QRegularExpression(QStringLiteral("^Reason: "))).join(u'\n').toStdString();
    };
    const auto reason = [](int code) {
        return u"Reason: \"%1\""_qs.arg(QString::fromLocal8Bit(std::strerror(code))).toStdString();
    };
    rig::program tone;
    ASSERT_TRUE(start_tone(tone));
    ASSERT_TRUE(rig::wait_until([&] { return list(KV_SB::AUDIO_SESSION_LIST).size() == 1; }));
    // The stream ends, and is waited for on another thread: this one serves no event meanwhile,
    // so the monitor still lists the session.
    tone.kill();
    ASSERT_TRUE(std::async(std::launch::async, [&] {
                    return rig::wait_until([&] { return sound->stream_count() == 0; });
                }).get());
    EXPECT_EQ(reasons(), reason(ENOENT));
    ASSERT_TRUE(rig::wait_until([&] { return list(KV_SB::AUDIO_SESSION_LIST).isEmpty(); }));

    ASSERT_TRUE(start_tone(tone));
    ASSERT_TRUE(rig::wait_until([&] { return list(KV_SB::AUDIO_SESSION_LIST).size() == 1; }));
    // The server goes: the sessions that it listed stay, with nothing to act on them.
    sound.reset();
    EXPECT_EQ(reasons(), reason(ENOTCONN));
    EXPECT_EQ(list(KV_SB::AUDIO_SESSION_LIST).size(), 1);
}

TEST(sonbridge_icons, every_session_that_waits_for_an_icon_gets_it)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("tone.png"));
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file));

    icon_finder_c finder;
    QSignalSpy ready(&finder, &icon_finder_c::iconReady);
    // The second asks while the first's picture is still being made.
    finder.request_icon(QStringLiteral("one"), {}, file);
    finder.request_icon(QStringLiteral("two"), {}, file);
    ASSERT_TRUE(rig::wait_until([&] { return ready.size() == 2; }));
    QStringList keys;
    for (const QList<QVariant> &call : ready) {
        keys.append(call[0].toString());
        EXPECT_EQ(call[1].value<QIcon>().pixmap(icon_finder_c::icon_size).size(),
                  QSize(icon_finder_c::icon_size, icon_finder_c::icon_size));
    }
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));

    // Later, from the cache.
    finder.request_icon(QStringLiteral("three"), {}, file);
    ASSERT_TRUE(rig::wait_until([&] { return ready.size() == 3; }));
    EXPECT_EQ(ready[2][0].toString(), u"three");
    EXPECT_FALSE(ready[2][1].value<QIcon>().isNull());
}

TEST_F(sonbridge, release_ends_a_stopped_helper)
{
    // The monitor may go before the failed connection is told.
    rig::expected_warning no_sound(no_sound_server(), rig::expected_warning::may_come);
    plugin = std::make_unique<sonbridge_c>();
    ASSERT_TRUE(rig::wait_until([&] { return helpers().size() == 1; }));
    // No sound server: the audio keys answer their defaults.
    EXPECT_TRUE(list(KV_SB::AUDIO_SESSION_LIST).isEmpty());
    ::kill(helpers().front(), SIGSTOP);
    plugin.reset();
    EXPECT_TRUE(rig::wait_until([&] { return helpers().empty(); }));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(platform::local_socket_path("KVMediaPipe"))));
}

TEST_F(sonbridge, a_helper_stopped_as_it_starts_hears_the_close_and_ends_by_itself)
{
    // Stopped before an event loop has served the helper's connection, as when the program quits
    // while its plug-ins load: the close still reaches the helper, which ends by itself.
    QStringList lines;
    {
        gsmtc_mgr_c media;
        QObject::connect(&media, &gsmtc_mgr_c::log_message, [&](const QString &line) { lines.append(line); });
        media.set_console_program(helper_program, {});
        ASSERT_TRUE(media.start_server(QStringLiteral("KVMediaPipe")));
    }
    const auto first = [&](const QString &part) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(part))
                return i;
        return qsizetype(-1);
    };
    const qsizetype connected = first(QStringLiteral("client connected"));
    const qsizetype close = first(QStringLiteral(R"(send: {"command":"close","type":"request"})"));
    const qsizetype heard = first(QStringLiteral("[App] Close command received. Exiting."));
    const qsizetype finished = first(QStringLiteral("console app finished, exitCode=0, status=NormalExit"));
    const QString all = lines.join(u'\n');
    ASSERT_GE(connected, 0) << all.toStdString();
    EXPECT_LT(connected, close) << all.toStdString();
    EXPECT_LT(close, heard) << all.toStdString();
    EXPECT_LT(heard, finished) << all.toStdString();
    EXPECT_LT(first(QStringLiteral("console app did not exit in time")), 0) << all.toStdString();
    EXPECT_TRUE(helpers().empty());
}

TEST_F(sonbridge, the_pipe_servers_own_messages_reach_the_plugins_log)
{
    rig::expected_warning no_sound(no_sound_server(), rig::expected_warning::may_come);
    const QString folder = data_dir() + QStringLiteral("Log/Sonbridge/");
    QDir(folder).removeRecursively();
    program_log().open(data_dir(), QStringLiteral("Sonbridge"));
    plugin = std::make_unique<sonbridge_c>();
    ASSERT_TRUE(rig::wait_until([&] { return rig::log_text(folder).contains(u"client connected"); }));
    // The server's start is told before any client comes.
    EXPECT_TRUE(rig::log_text(folder).contains(u"server listening: KVMediaPipe"));
    // A second client takes the pipe from the helper.
    QLocalSocket second;
    second.connectToServer(QString::fromStdString(platform::local_socket_path("KVMediaPipe")));
    EXPECT_TRUE(rig::wait_until(
        [&] { return rig::log_text(folder).contains(u"another client connected, closing old client"); }));
    EXPECT_FALSE(rig::log_text(folder).contains(u"recv: "));
    plugin.reset();
}

TEST(sonbridge_bytes, records_cut_their_texts_and_snapshots_carry_the_times_as_text)
{
    // 150 two-byte characters: the cut at 299 bytes falls inside the last one.
    const QString name(150, QChar(0x00E9));
    const QByteArray record =
        record_bytes({QStringLiteral("app") + QChar(0) + QStringLiteral("hidden"), name, 58, true});
    ASSERT_EQ(record.size(), audio_session_record_size);
    EXPECT_EQ(record.left(300), QByteArray("app") + QByteArray(297, '\0'));
    EXPECT_EQ(record.mid(300, 299), name.toUtf8().left(299));
    EXPECT_EQ(record[599], '\0');
    EXPECT_EQ(record.mid(600), QByteArray::fromHex("3a00000001"));

    KV_SB::GsmtcSnapshot snapshot;
    snapshot.aumid = QStringLiteral("player");
    snapshot.playback_properties.playback_position = 1234567890123;
    snapshot.playback_properties.playback_duration = -5;
    snapshot.playback_properties.playback_rate = 1.5;
    snapshot.playback_properties.auto_repeat_mode = 2;
    QDataStream stream(snapshot_to_bytes(snapshot, 20));
    stream.setVersion(20);
    QVariantMap map;
    stream >> map;
    EXPECT_EQ(map.keys(), (QStringList{u"app_name"_qs, u"aumid"_qs, u"media_info"_qs, u"playback_properties"_qs}));
    EXPECT_EQ(map.value(u"media_info"_qs).toMap().size(), 6);
    const QVariantMap properties = map.value(u"playback_properties"_qs).toMap();
    EXPECT_EQ(properties.size(), 21);
    const std::pair<const char16_t *, QVariant> typed[] = {
        {u"playback_position", u"1234567890123"_qs},
        {u"playback_duration", u"-5"_qs},
        {u"playback_rate", 1.5},
        {u"auto_repeat_mode", 2},
        {u"playback_status", 0},
        {u"is_channel_down_enabled", false},
        {u"is_shuffle_active", false},
    };
    for (const auto &[key, expected] : typed) {
        const QVariant value = properties.value(QString::fromUtf16(key));
        EXPECT_EQ(value.metaType(), expected.metaType()) << QString::fromUtf16(key).toStdString();
        EXPECT_EQ(value, expected) << QString::fromUtf16(key).toStdString();
    }
}

// Only a program of this user may stand in for the media helper: another user's client is closed
// at once, said in the log, and never becomes the helper.
TEST(sonbridge_pipe, refuses_a_client_of_another_user)
{
    // Only the administrator can be someone else for a moment.
    if (getuid() != 0)
        GTEST_SKIP() << "another user's client needs the administrator";
    PipeServer server;
    QSignalSpy log(&server, &PipeServer::logMessage);
    QSignalSpy connected(&server, &PipeServer::clientConnected);
    ASSERT_TRUE(server.start(QStringLiteral("KVMediaPipeStranger")));
    const QByteArray path = QByteArray::fromStdString(platform::local_socket_path("KVMediaPipeStranger"));
    // The folders down to the socket, and the socket, are opened to the other user while the test
    // needs them.
    std::vector<std::pair<QByteArray, mode_t>> closed;
    for (QDir folder = QFileInfo(QString::fromUtf8(path)).dir(); !folder.isRoot(); folder.cdUp()) {
        struct stat info {};
        const QByteArray name = QFile::encodeName(folder.absolutePath());
        if (stat(name.constData(), &info) == 0 && !(info.st_mode & S_IXOTH) &&
            chmod(name.constData(), info.st_mode | S_IXOTH) == 0)
            closed.emplace_back(name, info.st_mode & 07777);
    }
    ASSERT_EQ(chmod(path.constData(), 0777), 0);
    // Nobody connects and reads until the server closes the connection.
    rig::nobody_client nobody(path);
    const auto told = [&] {
        for (const auto &line : log)
            if (line[0].toString() == u"client of another user refused")
                return true;
        return false;
    };
    const bool refused = rig::wait_until(told);
    if (!refused)
        nobody.kill();
    const auto outcome = nobody.wait();
    for (const auto &[name, mode] : closed)
        chmod(name.constData(), mode);
    EXPECT_TRUE(refused);
    EXPECT_EQ(outcome, rig::nobody_client::peer_closed) << "the other user's connection was not closed";
    EXPECT_EQ(connected.size(), 0);
    EXPECT_FALSE(server.is_connected());
}

TEST(sonbridge_pipe, drops_bad_lines_and_a_client_that_floods_it)
{
    PipeServer server;
    ASSERT_TRUE(server.start(QStringLiteral("KVMediaPipeTest")));
    QSignalSpy events(&server, &PipeServer::eventReceived);
    QSignalSpy gone(&server, &PipeServer::clientDisconnected);
    QLocalSocket client;
    client.connectToServer(QString::fromStdString(platform::local_socket_path("KVMediaPipeTest")));
    ASSERT_TRUE(client.waitForConnected());
    client.write("garbage\n[1,2]\n\r\n{\"type\":\"event\",\"event\":\"sessions_changed\"}\r\n{\"type\":\"ev");
    client.flush();
    ASSERT_TRUE(rig::wait_until([&] { return events.size() == 1; }));
    EXPECT_EQ(events[0][0].toString(), u"sessions_changed");
    client.write("ent\"}\n");
    client.flush();
    ASSERT_TRUE(rig::wait_until([&] { return events.size() == 2; }));
    EXPECT_EQ(events[1][0].toString(), u"");

    const QByteArray flood(1024 * 1024, 'x');
    for (int i = 0; i <= 16 && client.state() == QLocalSocket::ConnectedState; ++i) {
        client.write(flood);
        client.flush();
    }
    EXPECT_TRUE(rig::wait_until([&] { return gone.size() == 1; }));
    EXPECT_FALSE(server.is_connected());
}

} // namespace
