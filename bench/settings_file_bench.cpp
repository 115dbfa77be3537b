// A settings file that grew large: a stale group of 16,000 keys (187 KiB) in Update.ini pruned as the
// update client prunes it, and as many look-ups of its keys, each in a file of its own; and a
// QuickdeckSettings.ini with a group of 2.3 million keys, whose groups are asked for by one object
// for each of the plug-in's functions, while one more holds the file open, as the plug-in starts, and as many look-ups
// of a key in a group that it lacks.
#include "shared/settings_file.h"

#include "bench_kit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

constexpr int stale_keys = 16000;

bool write_update_ini(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text("[Kept_301]\nType=301\n[Stale_4000]\nType=4000\n");
    for (int i = 0; i < stale_keys; ++i)
        text += "Package" + QByteArray::number(i) + "_Version=1.0." + QByteArray::number(i) + '\n';
    return file.write(text) == text.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Update.ini"));

    if (!write_update_ini(path))
        return 1;
    QElapsedTimer timer;
    timer.start();
    {
        settings_file file(path);
        for (const QString &group : file.groups())
            if (file.value(group, QStringLiteral("type")).toInt() == 4000)
                file.remove_group(group);
        if (!file.sync())
            return 1;
    }
    const double prune_ms = timer.nsecsElapsed() / 1e6;
    if (settings_file(path).groups() != QStringList{QStringLiteral("Kept_301")})
        return 1;
    bench::report("settings_stale_group_prune", QString::asprintf("%.1fms", prune_ms), "<1000ms", prune_ms < 1000);

    if (!write_update_ini(path))
        return 1;
    timer.start();
    {
        settings_file file(path);
        // Asked for in another spelling than the file's, as files written elsewhere are.
        for (int i = 0; i < stale_keys; ++i)
            if (!file.contains(QStringLiteral("stale_4000"), QStringLiteral("package%1_version").arg(i)))
                return 1;
    }
    const double lookup_ms = timer.nsecsElapsed() / 1e6;
    bench::report("settings_16000_lookups", QString::asprintf("%.1fms", lookup_ms), "<1000ms", lookup_ms < 1000);

    const QString quickdeck = folder.filePath(QStringLiteral("QuickdeckSettings.ini"));
    {
        QFile file(quickdeck);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray text("[VolumeFunc]\nEffect=1\n[Grown]\n");
        for (int i = 0; i < 2300000; ++i)
            text += "Entry" + QByteArray::number(i) + "=1\n";
        if (file.write(text) != text.size())
            return 1;
    }
    timer.start();
    {
        const settings_file held(quickdeck);
        for (int function = 0; function < 20; ++function)
            if (!settings_file(quickdeck).groups().contains(QStringLiteral("VolumeFunc")))
                return 1;
    }
    const double groups_ms = timer.nsecsElapsed() / 1e6;
    bench::report("settings_groups_of_a_32mib_file_20_times", QString::asprintf("%.0fms", groups_ms), "<5000ms",
                  groups_ms < 5000);

    double missing_ms = 0;
    // The streaming client's look-up of its tokens, in a group that the file lacks, reads no other.
    {
        // The file and its groups are read once, by the object that holds it open, before the clock
        // starts, as the plug-in's functions have read them when the client looks.
        const settings_file held(quickdeck);
        if (!held.groups().contains(QStringLiteral("Grown")))
            return 1;
        timer.start();
        for (int reader = 0; reader < 20; ++reader)
            if (settings_file(quickdeck).value(QStringLiteral("Twitch"), QStringLiteral("token")).isValid())
                return 1;
        missing_ms = timer.nsecsElapsed() / 1e6;
    }
    bench::report("settings_missing_key_of_a_32mib_file_20_times", QString::asprintf("%.0fms", missing_ms), "<1000ms",
                  missing_ms < 1000);
    return 0;
}
