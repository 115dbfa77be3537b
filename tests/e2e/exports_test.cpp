// Each library of the application folder exports its entry points and nothing else.
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

/// The dynamic symbols that the library defines, as `nm -D --defined-only` lists them, locals too.
QStringList defined_symbols(const QString &library)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), library});
    if (!nm.waitForFinished() || nm.exitCode() != 0)
        return {QStringLiteral("nm failed: ") + QString::fromLocal8Bit(nm.readAllStandardError())};
    QStringList names;
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n'))
        if (const QList<QByteArray> fields = line.simplified().split(' '); fields.size() == 3)
            names.append(QString::fromLatin1(fields[2]));
    names.sort();
    return names;
}

bool is_elf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == "\x7f"
                                                             "ELF";
}

} // namespace

TEST(exports, every_library_and_plugin_lists_its_entry_points_alone)
{
    const QStringList device_module{QStringLiteral("exit_module"), QStringLiteral("init_module")};
    const QStringList plugin{QStringLiteral("create_plugin")};
    QStringList controllers;
    for (const char *name :
         {"ControllerDll_GetControllerCount", "ControllerDll_GetControllerInfo", "ControllerDll_Initialize",
          "ControllerDll_RefreshControllerList", "ControllerDll_SelectController", "ControllerDll_SetInputCallback",
          "ControllerDll_SetRumble", "ControllerDll_Shutdown", "ControllerDll_StartInput", "ControllerDll_StopInput",
          "add_controller_data_event_receiver", "remove_controller_data_event_receiver",
          // The event class: its constructors, destructors, assignment, virtual table and type information.
          "_ZN23controller_data_event_cC1EN6QEvent4TypeE", "_ZN23controller_data_event_cC2EN6QEvent4TypeE",
          "_ZN23controller_data_event_cC1ERKS_", "_ZN23controller_data_event_cC2ERKS_",
          "_ZN23controller_data_event_cD0Ev", "_ZN23controller_data_event_cD1Ev", "_ZN23controller_data_event_cD2Ev",
          "_ZN23controller_data_event_caSERKS_", "_ZTV23controller_data_event_c", "_ZTI23controller_data_event_c",
          "_ZTS23controller_data_event_c"})
        controllers.append(QLatin1String(name));
    controllers.sort();
    const QHash<QString, QStringList> expected{
        {QStringLiteral("Depotra.so"), {QStringLiteral("init_module")}},
        {QStringLiteral("Quillet.so"), device_module},
        {QStringLiteral("Verbano.so"), device_module},
        {QStringLiteral("KVGameInput.so"), controllers},
        {QStringLiteral("Lumafx/Lumafx.so"),
         {QStringLiteral("create_lumafx_mgr"), QStringLiteral("exit_module"), QStringLiteral("init_module")}},
        {QStringLiteral("Lumafx/QiraEffect.so"),
         {QStringLiteral("create_qira_effect"), QStringLiteral("release_qira_effect")}},
        {QStringLiteral("Data/Devices/ORVEX_SAMPLE/SampleModule.so"), device_module},
        {QStringLiteral("Plugin/Annexor.so"), device_module},
        {QStringLiteral("Plugin/CpuMonitor.so"), plugin},
        {QStringLiteral("Plugin/Quickdeck.so"), plugin},
        {QStringLiteral("Plugin/Sonbridge.so"), plugin},
    };
    const QString app = QStringLiteral(ORVEX_APP_DIR "/");
    QStringList seen;
    QDirIterator files(app, {QStringLiteral("*.so")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!is_elf(path)) // the damaged module of the tests
            continue;
        const QString name = path.mid(app.size());
        seen.append(name);
        ASSERT_TRUE(expected.contains(name)) << "a library without its list here: " << name.toStdString();
        EXPECT_EQ(defined_symbols(path).join(u' ').toStdString(), expected.value(name).join(u' ').toStdString())
            << name.toStdString();
    }
    EXPECT_EQ(seen.size(), expected.size()) << seen.join(u' ').toStdString();
}

TEST(exports, a_program_built_against_the_controller_header_makes_copies_and_assigns_events)
{
    QProcess user;
    user.start(QStringLiteral(ORVEX_CONTROLLER_EVENT_USER));
    ASSERT_TRUE(user.waitForFinished()) << user.errorString().toStdString();
    EXPECT_EQ(user.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(user.exitCode(), 0) << user.readAllStandardError().toStdString();
    EXPECT_EQ(user.readAllStandardOutput(), "3 4 0.50 1 /dev/hidraw3 {container}\n");
}
