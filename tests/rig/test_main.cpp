// The main function of every test program: a private home with its own XDG folders, a Qt
// application for the whole run, and a message handler that fails the running test on any Qt
// warning it did not expect.
#include "rig/qt_messages.h"
#include "rig/screenshots.h"
#include "rig/socket_folder.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace rig {
extern const bool program_shows_widgets;
}

namespace {

/// Notes whether any widget was shown: CI runs a program that shows one again at twice the
/// scale, so one that is declared not to must not.
class widget_watch : public QObject {
public:
    bool shown = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            shown = true;
        return false;
    }
};

/// Every test process gets a home of its own, so that tests run side by side and never touch the
/// user's files. The runtime and temporary folders, where sockets are made, lie apart in short
/// folders of their own, so that a long TMPDIR makes no socket's path too long.
void make_private_home(const QString &root, const QString &runtime, const QString &temporary)
{
    const std::pair<const char *, const char *> folders[] = {
        {"HOME", "home"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_STATE_HOME", "home/.local/state"},
    };
    for (const auto &[variable, folder] : folders) {
        const QString path = root + u'/' + QLatin1String(folder);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, QFile::encodeName(path));
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("TMPDIR", QFile::encodeName(temporary));
    qunsetenv("XDG_SESSION_ID");
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/orvex-test-XXXXXX"));
    const rig::socket_folder runtime, temporary;
    make_private_home(root.path(), runtime.path(), temporary.path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    rig::install_message_handler();
    int result = 0;
    {
        QApplication app(argc, argv);
#ifdef ORVEX_WATCH_WIDGETS
        widget_watch watch;
        app.installEventFilter(&watch);
#endif
        result = RUN_ALL_TESTS();
#ifdef ORVEX_WATCH_WIDGETS
        app.removeEventFilter(&watch);
        if (watch.shown && !rig::program_shows_widgets) {
            std::fprintf(stderr, "This program shows widgets, but its orvex_test says NO_WIDGETS: CI would not run "
                                 "it at twice the scale.\n");
            result = 1;
        }
#endif
    }
    rig::report_screenshots();
    return result;
}
