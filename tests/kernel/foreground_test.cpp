// Which program the user works in. The detector's rules against a scripted desktop; the desktop's
// active window read on a virtual desktop of the test's own, with windows whose process the test
// names; and the kernel's message 31 when the user focuses another program.
#include "kernel/kernel_fixture.h"
#include "kernel/process_detecter.h"
#include "platform/desktop_windows.h"
#include "rig/desktop.h"
#include "rig/message_recorder.h"
#include "rig/program.h"
#include "rig/wait.h"
#include "shared/message_ids.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <atomic>
#include <thread>

namespace {

QStringList posted_paths(const rig::message_recorder &messages)
{
    QStringList list;
    for (const auto &[id, payload] : messages.received) {
        QDataStream stream(payload);
        QString path;
        stream >> path;
        list.append(path);
    }
    return list;
}

/// Answers the paths it is given, one for each reading.
class scripted_desktop : public platform::foreground_program_i {
public:
    explicit scripted_desktop(QStringList *paths) : m_paths(paths) {}
    std::string program_path() override { return m_paths->isEmpty() ? "" : m_paths->takeFirst().toStdString(); }

private:
    QStringList *m_paths;
};

/// The kernel's own detector reads no desktop here, so that only the scripted one posts.
class detecter : public kernel_fixture {
protected:
    detecter() : kernel_fixture(true) {}
    void SetUp() override
    {
        qunsetenv("DISPLAY");
        kernel_fixture::SetUp();
    }
    void TearDown() override
    {
        kernel_fixture::TearDown();
        if (!m_display.isEmpty())
            qputenv("DISPLAY", m_display);
    }

private:
    QByteArray m_display = qgetenv("DISPLAY");
};

TEST_F(detecter, only_a_readable_program_of_another_name_is_posted)
{
    QStringList readings{
        QStringLiteral("/usr/bin/game"), QStringLiteral("/usr/bin/game"),  QStringLiteral("/usr/bin/GAME"), QString(),
        QStringLiteral("/usr/bin/game"), QStringLiteral("/opt/chat/chat"), QStringLiteral("/usr/bin/game")};
    process_detecter_c detector(std::make_unique<scripted_desktop>(&readings));
    rig::message_recorder messages({MSG_FOREGROUND_PROCESS_CHANGED});
    while (!readings.isEmpty())
        detector.on_process_detect_timer();
    QCoreApplication::processEvents();
    // The same program in other letter case is the same; a process that can't be read leaves the
    // last program as it was, so coming back to it posts nothing.
    EXPECT_EQ(posted_paths(messages), (QStringList{QStringLiteral("/usr/bin/game"), QStringLiteral("/opt/chat/chat"),
                                                   QStringLiteral("/usr/bin/game")}));
    EXPECT_EQ(detector.last_path(), QLatin1String("/usr/bin/game"));
}

/// A window of the virtual desktop, found by its title.
struct desktop_window {
    rig::program program;
    QString id;
};

bool open_window(desktop_window &shown, const QString &title)
{
    if (!shown.program.start(QStringLiteral("/usr/bin/xmessage"), {QStringLiteral("-title"), title, title}))
        return false;
    return rig::wait_until([&] {
        shown.id = rig::desktop_tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                                 QStringLiteral("^%1$").arg(title)})
                       .trimmed()
                       .section(u'\n', 0, 0);
        return !shown.id.isEmpty();
    });
}

/// Names `pid` as the process of the window, as a toolkit does.
bool name_process(const desktop_window &shown, qint64 pid)
{
    int status = -1;
    rig::desktop_tool(QStringLiteral("xprop"),
                      {QStringLiteral("-id"), shown.id, QStringLiteral("-f"), QStringLiteral("_NET_WM_PID"),
                       QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WM_PID"),
                       QString::number(pid)},
                      &status);
    return status == 0;
}

void activate(const desktop_window &shown)
{
    rig::desktop_tool(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), shown.id});
}

QString own_program()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString viewer_program()
{
    return QFileInfo(QStringLiteral("/usr/bin/xmessage")).canonicalFilePath();
}

/// Two windows: one of the viewer program, one named as this test's own process.
struct two_windows {
    bool open()
    {
        if (!desktop.ready() || !open_window(viewer, QStringLiteral("viewer")) ||
            !name_process(viewer, viewer.program.pid()) || !open_window(own, QStringLiteral("own")) ||
            !name_process(own, QCoreApplication::applicationPid()))
            return false;
        activate(viewer);
        return true;
    }

    rig::virtual_desktop desktop;
    desktop_window viewer, own;
};

class foreground : public kernel_fixture, public two_windows {
protected:
    foreground() : kernel_fixture(true) {}
    void SetUp() override
    {
        ASSERT_TRUE(open());
        // The kernel's detector reads this desktop from its start.
        kernel_fixture::SetUp();
    }
};

TEST_F(foreground, the_active_windows_program_is_read_and_an_unknown_process_reads_as_none)
{
    desktop_window stranger;
    ASSERT_TRUE(open_window(stranger, QStringLiteral("stranger")));
    // No process has this id.
    ASSERT_TRUE(name_process(stranger, 999999999));
    const auto reader = platform::foreground_program_i::open();
    ASSERT_NE(reader, nullptr);
    const auto active_program = [&] { return QString::fromStdString(reader->program_path()); };

    activate(viewer);
    EXPECT_TRUE(rig::wait_until([&] { return active_program() == viewer_program(); }))
        << active_program().toStdString();
    activate(own);
    EXPECT_TRUE(rig::wait_until([&] { return active_program() == own_program(); })) << active_program().toStdString();
    activate(stranger);
    EXPECT_TRUE(rig::wait_until([&] { return active_program().isEmpty(); })) << active_program().toStdString();
}

// The detector reads the desktop on the GUI thread: an X server that stands still gives no program
// at once instead of holding the window up, and the reading comes back when the server goes on.
TEST(foreground_reader, a_desktop_that_answers_nothing_holds_up_no_reading)
{
    two_windows windows;
    ASSERT_TRUE(windows.open());
    rig::virtual_desktop &desktop = windows.desktop;
    const auto reader = platform::foreground_program_i::open();
    ASSERT_NE(reader, nullptr);
    const auto active_program = [&] { return QString::fromStdString(reader->program_path()); };
    ASSERT_TRUE(rig::wait_until([&] { return active_program() == viewer_program(); }));
    desktop.pause();
    std::atomic<int> readings{0};
    std::thread asker([&] {
        for (int i = 0; i < 3; ++i)
            if (reader->program_path().empty())
                ++readings;
    });
    const bool answered = rig::wait_until([&] { return readings == 3; });
    desktop.resume();
    asker.join();
    EXPECT_TRUE(answered) << "a reading waited for the desktop";
    EXPECT_TRUE(rig::wait_until([&] { return active_program() == viewer_program(); }))
        << active_program().toStdString();
}

TEST_F(foreground, focusing_another_program_posts_one_message_31)
{
    rig::message_recorder messages({MSG_FOREGROUND_PROCESS_CHANGED});
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_FOREGROUND_PROCESS_CHANGED) == 1; }));
    activate(own);
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_FOREGROUND_PROCESS_CHANGED) == 2; }));
    EXPECT_EQ(posted_paths(messages), (QStringList{viewer_program(), own_program()}));
}

}
