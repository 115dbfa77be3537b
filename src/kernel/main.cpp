// The main program: one instance for each user; a second start hands over to the first.
#include "kernel/main_window.h"
#include "kernel/raygun.h"
#include "kernel/run_guard.h"
#include "kernel/second_instance.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "widgets/base/suite_palette.h"

#include <QApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include "platform/processes.h"
#include "platform/quit_signals.h"

int main(int argc, char **argv)
{
    platform::start_program();
    // The process that a crash of the program starts to send its dump; no instance of its own.
    if (argc == 3 && qstrcmp(argv[1], Raygun::send_argument) == 0) {
        QCoreApplication app(argc, argv);
        program_log().open(data_dir(), QStringLiteral("OrvexII"));
        return Raygun::send_crash_report(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    run_guard_c guard(QStringLiteral("ZorvikOrvex2"));
    if (!guard.take_instance()) {
        hand_over_to_running_instance();
        return 0;
    }
    QApplication app(argc, argv);
    // Every widget of the suite is dark; no default light one shows.
    QApplication::setPalette(suite_palette());
    // A request to end the program is a normal quit.
    auto quit_signals = platform::quit_signals_i::install();
    std::unique_ptr<QSocketNotifier> quit_notifier;
    if (quit_signals) {
        quit_notifier = std::make_unique<QSocketNotifier>(quit_signals->descriptor(), QSocketNotifier::Read);
        QObject::connect(quit_notifier.get(), &QSocketNotifier::activated, &app, [&quit_signals] {
            quit_signals->acknowledge();
            QCoreApplication::quit();
        });
    }
    int result = 0;
    {
        MainWindow window;
        if (!guard.guarding())
            log_line(QStringLiteral("No instance lock can be made; running without one."), true);
        window.init();
        // Any argument (the autostart entry passes " 0") keeps the program in the tray. The
        // plug-in manager loads its plug-ins from the event loop: the window opens behind them.
        if (argc < 2)
            QMetaObject::invokeMethod(&window, &MainWindow::open_orvex, Qt::QueuedConnection);
        result = app.exec();
    }
    return result;
}
