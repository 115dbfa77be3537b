// The main program with a data folder that can't be written: read-only, or full.
#include "rig/files.h"
#include "rig/program.h"
#include "rig/wait.h"
#include "shared/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace {

const QString program_path = QStringLiteral(ORVEX_APP_DIR "/Kelvane Orvex II");

/// Every file under the data folder and its bytes.
QMap<QString, QByteArray> data_files()
{
    QMap<QString, QByteArray> files;
    QDirIterator entries(data_dir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        files.insert(QDir(data_dir()).relativeFilePath(path), rig::read_file(path));
    }
    return files;
}

/// Starts the program in the tray, lets it come up and stops it. Its log lines, or a failure:
/// they are in its log or, with a `limit` that keeps it from writing its log, its error output.
testing::AssertionResult run_once(const std::function<void(rig::program &)> &limit, QString &output)
{
    rig::program orvex;
    const bool limited = bool(limit);
    if (limited)
        limit(orvex);
    const auto log_lines = [&](rig::program &orvex) {
        return limited ? orvex.output() : rig::log_text(data_dir() + QStringLiteral("Log/OrvexII/"));
    };
    if (!orvex.start(program_path, {QStringLiteral(" 0")}))
        return testing::AssertionFailure() << "not started";
    if (!rig::wait_until(
            [&] { return log_lines(orvex).contains(QStringLiteral("Try to start Kelvane Device Service.exe")); }))
        return testing::AssertionFailure() << "not up: " << log_lines(orvex).toStdString();
    const bool ended = orvex.terminate();
    output = log_lines(orvex);
    if (!ended || orvex.crashed() || orvex.exit_code() != 0)
        return testing::AssertionFailure() << "ended badly (" << orvex.exit_code() << "): " << output.toStdString();
    if (!output.contains(QStringLiteral("Orvex kernel end")))
        return testing::AssertionFailure() << "no stop: " << output.toStdString();
    return testing::AssertionSuccess();
}

} // namespace

TEST(storage, the_program_starts_and_stops_with_a_read_only_or_full_data_folder_and_keeps_its_files)
{
    struct limit_case {
        const char *name;
        std::function<void(rig::program &)> limit;
        QString reason;          // in the lines that tell of a file not written
        qsizetype written_up_to; // a file may be replaced by a whole one no longer than this
    };
    const limit_case cases[] = {
        {"read-only", [](rig::program &orvex) { orvex.make_read_only(data_dir()); },
         QStringLiteral("Read-only file system"), -1},
        {"full", [](rig::program &orvex) { orvex.limit_file_size(64); }, QStringLiteral("File too large"), 64},
    };
    for (const limit_case &limit : cases) {
        SCOPED_TRACE(limit.name);
        if (limit.reason.startsWith(u"Read-only") && !rig::program::can_make_read_only()) {
            std::cerr << "This system gives no process a mount namespace of its own: the read-only case is left out\n";
            continue;
        }
        ASSERT_TRUE(QDir(data_dir()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(data_dir()));
        QString output;
        // The first start, in an empty folder.
        EXPECT_TRUE(run_once(limit.limit, output));
        // A start with the files of an earlier one, which are left as they were.
        ASSERT_TRUE(run_once({}, output));
        const QMap<QString, QByteArray> before = data_files();
        ASSERT_FALSE(before.isEmpty());
        EXPECT_TRUE(run_once(limit.limit, output));
        EXPECT_TRUE(output.contains(limit.reason)) << output.toStdString();
        const QMap<QString, QByteArray> after = data_files();
        for (auto file = before.cbegin(); file != before.cend(); ++file) {
            const QByteArray now = after.value(file.key());
            if (!file.key().startsWith(QStringLiteral("Log/")) && now.size() > limit.written_up_to) {
                EXPECT_EQ(now, file.value()) << file.key().toStdString();
            }
            EXPECT_TRUE(after.contains(file.key())) << file.key().toStdString();
        }
    }
}
