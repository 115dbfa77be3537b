// The macro editor: handling one recorded event with 48 and with 480 on the panel, opening a
// macro of 480 and of 2,048 events, and how close the recorded delays come to the true gaps
// between keys typed on the desktop.
#include "macros/editor/fake_page.h"
#include "macros/editor/macro_recording_fm.h"
#include "macros/library/macro.h"
#include "platform/keyboard.h"

#include "bench_kit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct editor {
    explicit editor(const macro_input_c::backend &backend)
    {
        macro_recording_fm_c::set_input_backend(backend);
        host.resize(747, 612);
        auto *grid = new QGridLayout(&host);
        form = new macro_recording_fm_c(&page, &host);
        grid->addWidget(form);
        host.show();
        // Until the window is on the screen nothing is painted, and an event would cost only its placing.
        if (!QTest::qWaitForWindowExposed(&host))
            qWarning("The editor's window did not show: its events are timed unpainted.");
        QCoreApplication::processEvents();
    }
    ~editor() { delete form; }
    void record()
    {
        form->start_new_macro("Bench");
        form->findChild<QPushButton *>("btn_record")->click();
        QCoreApplication::processEvents();
    }

    fake_page page;
    QWidget host;
    macro_recording_fm_c *form = nullptr;
};

/// Milliseconds each event took from the hook to the repainted panel, by the events already held.
std::vector<double> event_times()
{
    fake_desktop desktop;
    editor e(desktop.backend());
    e.record();
    std::vector<double> times;
    // Names of F13 to F24 are the editor's own, so no desktop is asked.
    constexpr std::uint16_t ev_f13 = 183;
    for (int i = 0; i < 480; ++i) {
        QElapsedTimer t;
        t.start();
        desktop.key(ev_f13 + (i / 2) % 12, i % 2 == 0);
        // Handling the event asks for a repaint, which Qt sends in the round after: without that
        // round an event would be painted with the next one, as no person types.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return times;
}

double open_time(int events)
{
    fake_desktop desktop;
    editor e(desktop.backend());
    QList<quint64> entries;
    for (int i = 0; i < events; ++i)
        entries.append(quint64(0x68 + (i / 2) % 12) | quint64(1 + i % 2) << 8 | quint64(10 + i % 50) << 32);
    macro_c macro({}, macro_record::blank());
    macro.set_entries(entries);
    std::vector<double> times;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer t;
        t.start();
        e.form->show_macro(&macro);
        QCoreApplication::processEvents();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(times);
}

/// The share of recorded delays within 3 ms of the gap between synthesised keys; -1 without a desktop.
double delay_accuracy()
{
    auto keys = platform::key_synthesizer_i::open();
    if (!keys)
        return -1;
    editor e(macro_input_c::platform_backend());
    e.page.mouse = false;
    e.record();
    if (!e.form->is_recording_macro())
        return -1;
    std::vector<double> sent;
    constexpr std::uint16_t ev_f13 = 183;
    for (int i = 0; i < 400; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + (i * 37) % 55));
        sent.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count());
        keys->send(ev_f13 + (i / 2) % 12, i % 2 == 0);
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < 100 && e.form->events().size() < 400; ++i)
        bench::serve_events(10);
    e.form->stop_recording();
    const macro_event_list_c &events = e.form->events();
    if (events.size() != 400)
        return 0;
    int close = 0;
    for (int i = 0; i + 1 < events.size(); ++i) {
        if (std::abs(double(events.at(i).delay) - (sent[i + 1] - sent[i])) <= 3.0)
            ++close;
    }
    return double(close) / (events.size() - 1);
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // What an event takes near a count is the mean over the events there: most paint only their
    // tile, but each new row scrolls and paints the view again, so the middle event tells what the
    // cheap ones cost. The median over several recordings leaves out a recording that the machine
    // slowed.
    std::vector<double> near_48, near_480;
    auto mean = [](std::vector<double>::const_iterator from, std::vector<double>::const_iterator to) {
        return std::accumulate(from, to, 0.0) / double(to - from);
    };
    for (int run = 0; run < 8; ++run) {
        const std::vector<double> times = event_times();
        near_48.push_back(mean(times.begin() + 40, times.begin() + 56));
        near_480.push_back(mean(times.begin() + 464, times.end()));
    }
    const double at_48 = median(near_48);
    const double at_480 = median(near_480);
    bench::report("macro_event_at_480_ms", QString::number(at_480, 'f', 3), "< 4", at_480 < 4);
    bench::report("macro_event_480_vs_48", QString::number(at_480 / at_48, 'f', 2), "<= 2", at_480 <= 2 * at_48);
    const double open_480 = open_time(480);
    const double open_2048 = open_time(2048);
    bench::report("macro_open_2048_vs_480", QString::number(open_2048 / open_480, 'f', 2), "<= 6",
                  open_2048 <= 6 * open_480);
    const double accuracy = delay_accuracy();
    if (accuracy < 0)
        bench::report("macro_delays_within_3ms", "no desktop", ">= 99%", false);
    else
        bench::report("macro_delays_within_3ms", QString::number(accuracy * 100, 'f', 1) + "%", ">= 99%",
                      accuracy >= 0.99);
    return 0;
}
