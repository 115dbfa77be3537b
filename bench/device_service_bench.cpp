// The device service's clicks: from a button that the X server is told of to message 81 in the
// real kernel, for 500 clicks. Runs on the display that DISPLAY names, with the build's
// application folder. Prints one line a figure: name, value, target, met or missed.
#include "bench_kit.h"
#include "kernel/orvex_kernel.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace bench;

namespace {

using clock_type = std::chrono::steady_clock;
constexpr int clicks = 500;
constexpr double limit_ms = 5.0;

class arrivals : public msg_observer_i {
public:
    arrivals() { subscribe_messages(this, {MSG_DEVICE_INPUT_RECORD}); }
    ~arrivals() override { unsubscribe_messages(this); }
    void *query_interface(const iid &asked) override { return answer_query<msg_observer_i>(this, asked); }
    void release() override {}
    void on_msg_notify(u32, QByteArray) override
    {
        ++count;
        last = clock_type::now();
    }
    int count = 0;
    clock_type::time_point last;
};

QString service_log()
{
    QString text;
    const QString folder = data_dir() + QStringLiteral("Log/DeviceService/");
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile file(folder + name);
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        report("click_to_message_81_p99", QStringLiteral("no display"), "<=5 ms", false);
        return 1;
    }
    write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
    override_application_dir(QStringLiteral(ORVEX_APP_DIR));
    QWidget window;
    auto *kernel = new orvex_kernel_c(&window);
    kernel->init();
    arrivals received;
    if (!wait_for([] { return service_log().contains(QStringLiteral("Start mouse hook process...")); }, 30000)) {
        report("click_to_message_81_p99", QStringLiteral("no service"), "<=5 ms", false);
        return 1;
    }
    // The watch is asked for right after that line: a first click shows that it listens.
    wait_for(
        [&] {
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XFlush(display);
            return wait_for([&] { return received.count >= 2; }, 200);
        },
        10000);

    std::vector<double> latencies;
    for (int i = 0; i < clicks * 2; ++i) {
        const int before = received.count;
        const auto sent = clock_type::now();
        XTestFakeButtonEvent(display, 1, i % 2 == 0, CurrentTime);
        XFlush(display);
        if (!wait_for([&] { return received.count > before; }, 2000))
            break;
        latencies.push_back(std::chrono::duration<double, std::milli>(received.last - sent).count());
    }
    kernel->release();
    XCloseDisplay(display);
    if (latencies.size() < std::size_t(clicks * 2)) {
        report("click_to_message_81_p99", QStringLiteral("%1 lost").arg(clicks * 2 - latencies.size()), "<=5 ms",
               false);
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    const double p99 = latencies[latencies.size() * 99 / 100];
    report("click_to_message_81_p99", QString::number(p99, 'f', 2) + QStringLiteral(" ms"), "<=5 ms", p99 <= limit_ms);
    report("click_to_message_81_median",
           QString::number(latencies[latencies.size() / 2], 'f', 2) + QStringLiteral(" ms"), "-", true);
    return 0;
}
