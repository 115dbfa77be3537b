// The device service's frames, its waiting frames and its small rules, apart from any socket, and
// its connection to a sound server of the test's own.
#include "platform/endpoint_formats.h"
#include "rig/files.h"
#include "rig/sound_relay.h"
#include "rig/sound_server.h"
#include "rig/wait.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "tools/deviceservice/audio_function_helper.h"
#include "tools/deviceservice/mouse_hooker.h"
#include "tools/deviceservice/outbox.h"
#include "tools/deviceservice/service_frames.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace service_frame;
using namespace std::chrono_literals;

/// A command frame as the main program writes it: the frame as one data-stream byte array.
QByteArray command_frame(qint16 id, qint16 argument, const QByteArray &payload)
{
    return make_payload(make_payload(id, argument, payload));
}

} // namespace

TEST(service_frames, have_the_bytes_that_the_main_program_reads)
{
    EXPECT_EQ(hello().toHex(), "ff03ffff");
    EXPECT_EQ(cpu_temperature(40).toHex(), "ff06fffffe0300000028");
    EXPECT_EQ(cpu_temperature(-1).toHex(), "ff06fffffe03ffffffff");
    EXPECT_EQ(format_report(IPC_KVDS_HIGH_BAND_AUDIO_DATA, {}).toHex(), "ff06fffffe020000ffffffff")
        << "12 bytes: its fields";
    const QByteArray payload = endpoint_format_payload(QStringLiteral("Hd"), 48000, 24);
    EXPECT_EQ(payload.toHex(), "0000000400480064"
                               "0000bb80"
                               "0018");
    EXPECT_EQ(format_report(IPC_KVDS_HIGH_BAND_MIC_DATA, payload),
              QByteArray(QByteArray::fromHex("ff06fffffe01000e0000000e") + payload));
    // The size is taken in 16 bits, the array keeps its whole length.
    const QByteArray big(65536 + 5, 'x');
    EXPECT_EQ(format_report(IPC_KVDS_HIGH_BAND_AUDIO_DATA, big).mid(6, 6).toHex(), "000500010005");

    const QByteArray record = record_bytes({mouse_record::button, true, 513, -5, 1080});
    EXPECT_EQ(record.toHex(), "0000"
                              "01"
                              "0000000000"
                              "0102000000000000"
                              "fbffffffffffffff"
                              "3804000000000000");
    EXPECT_EQ(input_record(record), QByteArray(QByteArray::fromHex("ff06fffffe0000000020") + record));
    EXPECT_EQ(input_record(record).size(), 42);
}

TEST(service_frames, wheel_and_button_records_carry_their_messages)
{
    struct row {
        int button;
        bool pressed;
        quint64 message;
    };
    for (const row &r : {row{1, true, 513}, row{1, false, 514}, row{3, true, 516}, row{3, false, 517},
                         row{2, true, 519}, row{2, false, 520}})
        EXPECT_EQ(button_message(r.button, r.pressed), r.message) << r.button << r.pressed;
    // A notch towards the user: the high word reads -120.
    const QByteArray towards = record_bytes({mouse_record::wheel, true, quint32(qint32(-120) << 16), 0, 0});
    EXPECT_EQ(towards.mid(0, 3).toHex(), "030001");
    EXPECT_EQ(towards.mid(8, 8).toHex(), "000088ff00000000");
}

TEST(service_frames, commands_are_read_whole_however_they_arrive)
{
    const QByteArray read = command_frame(qint16(0xFF07), 0, make_payload(QStringLiteral("Headset")));
    const QByteArray start = command_frame(qint16(0xFF0A), 1, {});
    const QByteArray bare_quit = make_payload(make_payload(qint16(0xFF02)));
    const QByteArray stream = read + start + bare_quit + command_frame(qint16(0xFF02), 0, {});

    // All at once, and byte by byte.
    command_reader joined;
    QList<device_service_command> at_once = joined.take(stream);
    command_reader split;
    QList<device_service_command> by_bytes;
    for (char byte : stream)
        by_bytes += split.take(QByteArray(1, byte));
    for (const QList<device_service_command> &commands : {at_once, by_bytes}) {
        ASSERT_EQ(commands.size(), 4);
        EXPECT_EQ(commands[0].id, 0xFF07);
        EXPECT_EQ(read_device_name(commands[0].payload), QStringLiteral("Headset"));
        EXPECT_EQ(commands[1].id, 0xFF0A);
        EXPECT_EQ(commands[1].argument, 1);
        EXPECT_TRUE(commands[1].payload.isNull());
        EXPECT_EQ(commands[2].id, 0xFF02) << "the quit command alone";
        EXPECT_EQ(commands[3].id, 0xFF02) << "and in the whole frame";
    }
}

TEST(service_frames, a_frame_above_the_limit_is_passed_over_and_its_body_is_no_command)
{
    // The body is made of frames that would quit the service if they were read as commands.
    const QByteArray quit = command_frame(qint16(0xFF02), 0, {});
    QByteArray body;
    while (body.size() <= qsizetype(command_reader::frame_limit))
        body += quit;
    const QByteArray huge = make_payload(body);
    const QByteArray next = command_frame(qint16(0xFF0A), 1, {});

    // All at once, and in pieces that cut the frame anywhere.
    for (qsizetype piece : {huge.size() + next.size(), qsizetype(3), qsizetype(1000), qsizetype(65536)}) {
        command_reader reader;
        const QByteArray stream = huge + next;
        QList<device_service_command> commands;
        bool discarded = false;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            commands += reader.take(QByteArrayView(stream).sliced(at, std::min(piece, stream.size() - at)));
            discarded = reader.discarded() || discarded;
        }
        EXPECT_TRUE(discarded) << piece;
        ASSERT_EQ(commands.size(), 1) << piece;
        EXPECT_EQ(commands[0].id, 0xFF0A) << piece;
        EXPECT_EQ(commands[0].argument, 1) << piece;
        EXPECT_FALSE(reader.discarded());
    }
}

TEST(service_frames, set_payloads_cut_short_are_refused)
{
    const QByteArray whole = endpoint_format_payload(QStringLiteral("Null"), 44100, 16);
    ASSERT_TRUE(read_endpoint_format(whole));
    EXPECT_EQ(read_endpoint_format(whole)->rate, 44100);
    for (qsizetype size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(read_endpoint_format(whole.left(size))) << size;
}

TEST(outbox, temperatures_replace_each_other_and_nothing_else)
{
    outbox_c box;
    box.push(outbox_c::kind::temperature, "t1");
    box.push(outbox_c::kind::format, "f1");
    box.push(outbox_c::kind::temperature, "t2");
    box.push(outbox_c::kind::format, "f2");
    box.push(outbox_c::kind::temperature, "t3");
    QList<QByteArray> order;
    while (auto frame = box.take())
        order.append(*frame);
    EXPECT_EQ(order, (QList<QByteArray>{"t3", "f1", "f2"}));
    EXPECT_TRUE(box.empty());
}

TEST(outbox, buttons_wait_in_order_ahead_of_the_rest_and_only_wheel_notches_drop)
{
    outbox_c box;
    box.push(outbox_c::kind::temperature, "t");
    EXPECT_TRUE(box.push(outbox_c::kind::wheel, "w1")) << "nothing waits: the notch goes";
    EXPECT_FALSE(box.push(outbox_c::kind::wheel, "w2"));
    EXPECT_TRUE(box.push(outbox_c::kind::button, "down"));
    EXPECT_TRUE(box.push(outbox_c::kind::button, "up"));
    EXPECT_FALSE(box.push(outbox_c::kind::wheel, "w3"));
    QList<QByteArray> order;
    while (auto frame = box.take())
        order.append(*frame);
    EXPECT_EQ(order, (QList<QByteArray>{"w1", "down", "up", "t"}));
}

TEST(outbox, beyond_its_limit_takes_no_more_frames_but_a_newer_temperature)
{
    outbox_c box;
    EXPECT_TRUE(box.push(outbox_c::kind::temperature, "t1"));
    for (std::size_t i = 1; i < outbox_c::limit; ++i)
        ASSERT_TRUE(box.push(outbox_c::kind::button, "b")) << i;
    EXPECT_FALSE(box.push(outbox_c::kind::button, "b"));
    EXPECT_FALSE(box.push(outbox_c::kind::format, "f"));
    EXPECT_TRUE(box.push(outbox_c::kind::temperature, "t2")) << "it takes the waiting one's place";
    std::optional<QByteArray> last;
    std::size_t taken = 0;
    for (; auto frame = box.take(); ++taken)
        last = frame;
    EXPECT_EQ(taken, outbox_c::limit);
    EXPECT_EQ(last, QByteArray("t2"));
}

TEST(mouse_hooker, the_wheel_budget_lets_one_notch_through_per_fifty_milliseconds_of_fast_turning)
{
    int budget = mouse_hooker_c::wheel_interval_ms;
    // After a pause, then every 10 ms: the first passes, four drop, the fifth passes.
    QList<bool> passed;
    passed.append(mouse_hooker_c::wheel_passes(1000, budget));
    for (int i = 0; i < 10; ++i)
        passed.append(mouse_hooker_c::wheel_passes(10, budget));
    EXPECT_EQ(passed, (QList<bool>{true, false, false, false, false, true, false, false, false, false, true}));
    EXPECT_TRUE(mouse_hooker_c::wheel_passes(50, budget));
}

TEST(audio_function_helper, an_endpoint_is_known_by_what_its_parentheses_hold)
{
    struct row {
        const char *name;
        const char *short_name;
    };
    for (const row &r : {row{"Speakers (USB Headset)", "USB Headset"}, row{"Null Output", "Null Output"},
                         row{"A (b) (c)", "b"}, row{"Open (only", "Open (only"}, row{"()", ""}})
        EXPECT_EQ(audio_function_helper_c::short_name(QLatin1String(r.name)), QLatin1String(r.short_name)) << r.name;
}

// The sound server stands still as the service connects: the connection waits for nothing, and
// once the server answers, its endpoints are listed and a format changed elsewhere is told.
TEST(endpoint_formats, a_sound_server_that_stands_still_at_the_connection_is_listened_to_once_it_answers)
{
    rig::sound_server sound;
    ASSERT_TRUE(sound.ready());
    sound.pause();
    auto resume = qScopeGuard([&] { sound.resume(); });
    std::mutex lock;
    std::vector<platform::sound_endpoint> told;
    const auto formats = platform::endpoint_formats_i::connect("device service test", [&](const auto &endpoint) {
        std::lock_guard guard(lock);
        told.push_back(endpoint);
    });
    ASSERT_TRUE(formats);
    sound.resume();
    resume.dismiss();
    const auto sinks = formats->endpoints(platform::endpoint_flow::render);
    ASSERT_TRUE(sinks);
    ASSERT_EQ(sinks->size(), 1u);
    EXPECT_EQ(sinks->front().id, "speakers");

    ASSERT_EQ(sound.pactl({QStringLiteral("unload-module"), QStringLiteral("module-null-source")}), 0);
    ASSERT_EQ(sound.pactl({QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                           QStringLiteral("source_name=mic"), QStringLiteral("rate=22050")}),
              0);
    EXPECT_TRUE(rig::wait_until([&] {
        std::lock_guard guard(lock);
        return !told.empty();
    }));
    std::lock_guard guard(lock);
    ASSERT_EQ(told.size(), 1u) << "the formats at the start are no change";
    EXPECT_EQ(told.front().id, "mic");
    EXPECT_EQ(told.front().flow, platform::endpoint_flow::capture);
    EXPECT_EQ(told.front().rate, 22050u);
}

namespace {

/// The test's sound server with a relay in front of it that holds one command; connections made
/// by `through_relay` go through the relay.
class held_sound_server : public ::testing::Test {
protected:
    explicit held_sound_server(rig::sound_relay::command held) : relay(held) {}
    void SetUp() override
    {
        ASSERT_TRUE(sound.ready());
        ASSERT_TRUE(relay.ready());
    }
    /// Runs `connect` with PULSE_SERVER naming the relay.
    template <typename F>
    void through_relay(F connect)
    {
        const QByteArray server = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", relay.address().toUtf8());
        connect();
        qputenv("PULSE_SERVER", server);
    }
    /// The loaded modules of that name, one line each.
    QStringList modules(const QString &name) const
    {
        QStringList found;
        const QString list =
            sound.pactl_output({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")});
        for (const QString &line : list.split(u'\n'))
            if (line.section(u'\t', 1, 1) == name)
                found.append(line);
        return found;
    }
    /// The line of `pactl list short sinks` of the sink, or empty.
    QString sink(const QString &name) const
    {
        const QString list =
            sound.pactl_output({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
        for (const QString &line : list.split(u'\n'))
            if (line.section(u'\t', 1, 1) == name)
                return line;
        return {};
    }

    /// Connects `formats` through the relay, noting each late change, and takes its one output.
    void connect_formats(std::chrono::milliseconds limit)
    {
        through_relay([&] {
            formats = platform::endpoint_formats_i::connect(
                "device service test", [](const auto &) {}, {},
                [this](const platform::sound_endpoint &endpoint, platform::late_change what) {
                    std::lock_guard guard(late_lock);
                    late.emplace_back(endpoint, what);
                },
                limit);
        });
        ASSERT_TRUE(formats);
        std::optional<std::vector<platform::sound_endpoint>> sinks;
        ASSERT_TRUE(
            rig::wait_until([&] { return (sinks = formats->endpoints(platform::endpoint_flow::render)).has_value(); }));
        ASSERT_EQ(sinks->size(), 1u);
        output = sinks->front();
    }
    /// The first late change told, once there is one.
    std::optional<std::pair<platform::sound_endpoint, platform::late_change>> first_late()
    {
        std::optional<std::pair<platform::sound_endpoint, platform::late_change>> first;
        rig::wait_until([&] {
            std::lock_guard guard(late_lock);
            if (!late.empty())
                first = late.front();
            return first.has_value();
        });
        return first;
    }
    /// The first late change told is `what`, with the endpoint in `rate` and `bits`.
    void expect_late_change(platform::late_change what, std::uint32_t rate, std::uint16_t bits)
    {
        const auto told = first_late();
        ASSERT_TRUE(told);
        EXPECT_EQ(told->second, what);
        EXPECT_EQ(told->first.rate, rate);
        EXPECT_EQ(told->first.bits, bits);
    }
    /// The server holds the speakers in `format` (as pactl writes it), loaded by one module.
    void expect_one_speakers_sink(const QString &format) const
    {
        EXPECT_TRUE(sink(QStringLiteral("speakers")).contains(format))
            << sink(QStringLiteral("speakers")).toStdString();
        EXPECT_EQ(modules(QStringLiteral("module-null-sink")).size(), 1)
            << modules(QStringLiteral("module-null-sink")).join(u'\n').toStdString();
    }

    rig::sound_server sound;
    rig::sound_relay relay;
    std::mutex late_lock;
    std::vector<std::pair<platform::sound_endpoint, platform::late_change>> late;
    /// Let go of first: it tells the late changes.
    std::unique_ptr<platform::endpoint_formats_i> formats;
    platform::sound_endpoint output;
};

class held_unload : public held_sound_server {
protected:
    held_unload() : held_sound_server(rig::sound_relay::unload_module) {}
};

class held_load : public held_sound_server {
protected:
    held_load() : held_sound_server(rig::sound_relay::load_module) {}
};

QString service_log()
{
    return rig::log_text(data_dir() + QStringLiteral("Log/DeviceService/"));
}

} // namespace

// The sound server unloads the endpoint's module only after the set has given up on its answer:
// once the server answers, the endpoint is loaded again in its earlier format, and the service's
// log says what became of it.
TEST_F(held_unload, an_endpoint_unloaded_after_its_set_gave_up_comes_back_in_its_earlier_format)
{
    QDir(data_dir() + QStringLiteral("Log/DeviceService")).removeRecursively();
    program_log().open(data_dir(), QStringLiteral("DeviceService"));
    audio_function_helper_c audio(nullptr, 2s);
    through_relay([&] { audio.connect_to_sound_server(); });
    // Once it lists the endpoints (a name that none holds changes nothing).
    ASSERT_TRUE(rig::wait_until([&] {
        audio.set_high_band_width_audio(make_payload(QStringLiteral("no such device"), qint32(44100), qint16(24)));
        return service_log().contains(QStringLiteral("Not Found target device"));
    }));

    audio.set_high_band_width_audio(make_payload(QStringLiteral("Null"), qint32(44100), qint16(24)));
    ASSERT_TRUE(rig::wait_until([&] { return relay.holding(); }));
    EXPECT_TRUE(service_log().contains(QStringLiteral("set_high_band_width_audio: Null Set the property value fail!")))
        << service_log().toStdString();
    relay.release();
    const QString restored =
        QStringLiteral("set_high_band_width_audio: Null Output was gone after the late set, loaded again as before: "
                       "48000 Hz, 16 bits");
    ASSERT_TRUE(rig::wait_until([&] { return service_log().contains(restored); })) << service_log().toStdString();
    expect_one_speakers_sink(QStringLiteral("s16le 2ch 48000Hz"));

    // The server that answered late is asked again, and the set goes through.
    audio.set_high_band_width_audio(make_payload(QStringLiteral("Null"), qint32(44100), qint16(24)));
    EXPECT_TRUE(service_log().contains(QStringLiteral("set_high_band_width_audio: Null Set commit success!")))
        << service_log().toStdString();
    EXPECT_TRUE(sink(QStringLiteral("speakers")).contains(QStringLiteral("s24le 2ch 44100Hz")))
        << sink(QStringLiteral("speakers")).toStdString();
}

// The server answers the unload only after libpulse has given up on the look that follows it (its
// own 30 s): the endpoints are listed once more, and that answer brings the endpoint back.
TEST_F(held_unload, a_look_that_libpulse_gives_up_after_its_own_30_s_is_made_again)
{
    ASSERT_NO_FATAL_FAILURE(connect_formats(2s));
    auto released = qScopeGuard([&] { relay.release(); });

    EXPECT_EQ(formats->set_format(output, 44100, 24, 2), platform::format_change::unanswered);
    ASSERT_TRUE(rig::wait_until([&] { return relay.holding(); }));
    ASSERT_TRUE(rig::wait_until([&] { return relay.queued(rig::sound_relay::get_sink_info_list) >= 2; }, 120000))
        << "the look is not made again";
    relay.release();
    released.dismiss();
    expect_late_change(platform::late_change::restored, 48000, 16);
    expect_one_speakers_sink(QStringLiteral("s16le 2ch 48000Hz"));
}

// The service ends while the load of the new format waits for its answer: that load may still be
// carried out, so no second one follows it; the server that then answers has loaded the endpoint
// once, in its new format, and says so.
TEST_F(held_load, a_set_cut_short_by_the_quit_loads_the_endpoint_no_second_time)
{
    ASSERT_NO_FATAL_FAILURE(connect_formats(600s));

    std::optional<platform::format_change> result;
    std::thread set([&] { result = formats->set_format(output, 44100, 24, 2); });
    auto joined = qScopeGuard([&] {
        formats->stop_waiting();
        relay.release();
        set.join();
    });
    ASSERT_TRUE(rig::wait_until([&] { return relay.holding(); }));
    formats->stop_waiting();
    set.join();
    joined.dismiss();
    EXPECT_EQ(result, platform::format_change::unanswered);

    relay.release();
    expect_late_change(platform::late_change::changed, 44100, 24);
    expect_one_speakers_sink(QStringLiteral("s24le 2ch 44100Hz"));
}
