// The ambient lighting engine's costs: one frame with five lights and all three reactive layers
// live, the frame loop's share of a core, and the wake-ups that remain once it has stopped.
// Prints one line a figure: name, value, target, met or missed. An argument picks the figures
// whose name holds it.
#include "bench_kit.h"
#include "qiraeffect/light_container.h"
#include "qiraeffect/qira_effect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using steady = std::chrono::steady_clock;

constexpr int wide_keyboard = 0x2A10;
constexpr int mouse = 0x1001;
constexpr int headset = 0x1003;

// Three devices: a wide keyboard of 6 rows by 21 keys, a mouse and a headset.
QByteArray layout()
{
    QByteArray keys;
    QByteArray numbers;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 21; ++column) {
            keys += QByteArray(",[") + QByteArray::number(60 + column * 85) + ',' +
                    QByteArray::number(250 + row * 120) + ']';
            numbers += (numbers.isEmpty() ? "" : ",") + QByteArray::number(row * 21 + column);
        }
    return QByteArray("{\"Devices\":{") +
           "\"2a10\":{\"type\":\"keyboard\",\"name\":\"Bench Keyboard\",\"position\":[1920,540,0,540],"
           "\"ledpositions\":[[1920,1080]" +
           keys + "],\"ledenumeration\":[" + numbers + "]}," +
           "\"1001\":{\"type\":\"mouse\",\"name\":\"Bench Mouse\",\"position\":[640,1080,1280,0],"
           "\"ledpositions\":[[1920,1080],[900,100],[960,540],[1000,900]],\"ledenumeration\":[0,1,2]}," +
           "\"1003\":{\"type\":\"headset\",\"name\":\"Bench Headset\",\"position\":[400,400,0,0],"
           "\"ledpositions\":[[1920,1080],[400,500],[1500,500]],\"ledenumeration\":[0,1]}" +
           "}}";
}

void report(const char *name, const std::string &value, const std::string &target, bool met,
            const std::string &note = {})
{
    std::printf("%-28s %12s %-22s %s%s\n", name, value.c_str(), target.c_str(), met ? "met" : "missed",
                note.empty() ? "" : (" (" + note + ")").c_str());
    std::fflush(stdout);
}

std::string fixed(double v, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

double thread_cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + t.tv_nsec / 1e6;
}

double process_cpu_s()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

void keep_layers_live(qira_effect_c &effect, int frame)
{
    if (frame % 3 == 0)
        effect.input_event(QIRA_INPUT_CLICK, frame % 100 + 1, 0, wide_keyboard, 0, 0, 0);
    if (frame % 10 == 0)
        effect.input_event(QIRA_INPUT_DPI, frame % 20 == 0, 0, mouse, 255, 60, 0);
    if (frame % 50 == 0)
        effect.input_event(QIRA_INPUT_DRAVEL, 30, 1, wide_keyboard, 0, 0, 0);
}

// Frames as the loop spaces them, without the waits between them.
struct frame_clock : qira_clock_c {
    qint64 now = 0;
    qint64 now_ms() const override { return now; }
};

void frame_cost(const QString &path)
{
    auto owned = std::make_unique<frame_clock>();
    frame_clock *clock = owned.get();
    qira_effect_c effect(std::move(owned));
    effect.init(path, {wide_keyboard, mouse, headset});
    effect.set_layer(QIRA_INPUT_LIGHTS, true);
    for (int i = 0; i < 200; ++i) {
        keep_layers_live(effect, i);
        effect.render_frame();
        clock->now += qira_effect_c::frame_period_ms;
    }
    // The frame's own processor time, which other processes on the machine do not lengthen, and
    // its wall time beside it.
    std::vector<double> cpu_ms, wall_ms;
    const int frames = 3000;
    cpu_ms.reserve(frames);
    wall_ms.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        keep_layers_live(effect, i);
        const double cpu_start = thread_cpu_ms();
        const auto start = steady::now();
        effect.render_frame();
        wall_ms.push_back(std::chrono::duration<double, std::milli>(steady::now() - start).count());
        cpu_ms.push_back(thread_cpu_ms() - cpu_start);
        clock->now += qira_effect_c::frame_period_ms;
    }
    const bool all_live =
        effect.layer_on(QIRA_INPUT_CLICK) && effect.layer_on(QIRA_INPUT_DPI) && effect.layer_on(QIRA_INPUT_DRAVEL);
    double sum = 0;
    for (double v : cpu_ms)
        sum += v;
    const double mean = sum / frames;
    std::sort(wall_ms.begin(), wall_ms.end());
    const double wall_median = wall_ms[frames / 2], wall_p99 = wall_ms[size_t(frames * 0.99)];
    report("ambient_frame", fixed(mean, 3) + "ms", "<=0.3ms", mean <= 0.3 && all_live,
           "processor time; wall median " + fixed(wall_median, 3) + "ms, p99 " + fixed(wall_p99, 3) + "ms, " +
               std::to_string(effect.lights()->lights().size()) + " lights" +
               (all_live ? ", 3 layers" : ", layers not all live"));
}

void loop_cpu_and_wakeups(const QString &path, bool cpu, bool wakeups)
{
    qira_effect_c effect;
    effect.init(path, {wide_keyboard, mouse, headset});
    effect.start();
    QThread::msleep(300);
    const double cpu_start = process_cpu_s();
    const auto wall_start = steady::now();
    const int seconds = 10;
    for (int i = 0; i < seconds * 10; ++i) {
        // About the rate at which the light-effect module passes clicks while a button is held.
        effect.input_event(QIRA_INPUT_CLICK, i % 100 + 1, 0, wide_keyboard, 0, 0, 0);
        QThread::msleep(100);
    }
    const double cpu_s = process_cpu_s() - cpu_start;
    const double wall_s = std::chrono::duration<double>(steady::now() - wall_start).count();
    effect.stop();
    if (cpu) {
        const double percent = 100 * cpu_s / wall_s;
        report("ambient_effect_cpu", fixed(percent, 2) + "%", "<=2% of a core", percent <= 2,
               "frame loop with clicks, " + std::to_string(seconds) + " s");
    }
    if (wakeups) {
        const long before = bench::thread_switches();
        QThread::msleep(3000);
        const long after = bench::thread_switches();
        report("ambient_wakeups_stopped", std::to_string(after - before), "0 in 3 s", after == before);
    }
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::string word = argc > 1 ? argv[1] : "";
    auto wanted = [&](const char *name) { return word.empty() || std::string(name).find(word) != std::string::npos; };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZVKDevices.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(layout()) < 0)
        return 1;
    file.close();
    if (wanted("ambient_frame"))
        frame_cost(path);
    const bool cpu = wanted("ambient_effect_cpu"), wakeups = wanted("ambient_wakeups_stopped");
    if (cpu || wakeups)
        loop_cpu_and_wakeups(path, cpu, wakeups);
    return 0;
}
