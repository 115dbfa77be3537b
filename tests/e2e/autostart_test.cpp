// The autostart entry's command starts the suite in the tray, from a folder whose name holds a
// blank and " 0".
#include "platform/autostart.h"
#include "rig/desktop.h"
#include "rig/program.h"
#include "rig/wait.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool copy_folder(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
        QFile::setPermissions(target, QFile::permissions(source));
    }
    return true;
}

QStringList visible_main_windows()
{
    return rig::desktop_tool(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                              QStringLiteral("^Kelvane Orvex II$")})
        .split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(autostart, the_entry_starts_the_suite_in_the_tray_from_an_awkward_folder)
{
    ASSERT_TRUE(write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1));
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("My Games 0/Kelvane \"Orvex\" 0"));
    ASSERT_TRUE(copy_folder(QStringLiteral(ORVEX_APP_DIR), folder));
    const std::string program = QString(folder + QStringLiteral("/Kelvane Orvex II")).toStdString();
    // The command that the general page writes: the program, and an argument that starts it in the tray.
    ASSERT_TRUE(platform::set_autostart("Kelvane Orvex II", {program, "0"}, true));
    const QString entry =
        qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/kelvane-orvex-ii.desktop");
    QString output;
    EXPECT_EQ(rig::run(QStringLiteral("desktop-file-validate"), {entry}, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.trimmed().isEmpty()) << output.toStdString();

    const std::vector<std::string> command = platform::autostart_command("Kelvane Orvex II");
    ASSERT_EQ(command.size(), 2u);
    ASSERT_EQ(command[0], program);
    rig::virtual_desktop desktop(true);
    ASSERT_TRUE(desktop.ready());
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    rig::program orvex;
    ASSERT_TRUE(orvex.start(QString::fromStdString(command[0]), {QString::fromStdString(command[1])}, environment));
    ASSERT_TRUE(rig::wait_until([&] {
        return !rig::desktop_tool(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(orvex.pid())})
                    .trimmed()
                    .isEmpty();
    })) << "the tray icon";
    EXPECT_TRUE(visible_main_windows().isEmpty()) << "no main window";
    EXPECT_FALSE(desktop.screenshot(QStringLiteral("autostart_tray")).isEmpty());
    ASSERT_TRUE(orvex.terminate());
    EXPECT_EQ(orvex.exit_code(), 0) << orvex.output().toStdString();
    QFile::remove(entry);
}
