// The update client's download and verification of a 500 MB package from the loopback content
// server, against curl, md5sum and the archiver's test of the same file; the program's growth in
// memory while it runs, and the longest time the GUI thread went without serving its events.
#include "bench_kit.h"
#include "kernel/orvex_kernel.h"
#include "rig/content_server.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "update/auto_updater.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

namespace {

constexpr qint64 package_bytes = 500LL * 1024 * 1024;

class run_listener : public listener_i, public auto_updater_listener_i {
public:
    void *query_interface(const iid &asked) override
    {
        return answer_query<listener_i, auto_updater_listener_i>(this, asked);
    }
    void release() override {}
    void on_listener_mgr_destroyed(listener_mgr_i *) override {}
    void on_search_finished() override { searched = true; }
    void on_download_started() override {}
    void on_download_finished(bool f_ok) override
    {
        done = true;
        ok = f_ok;
    }
    void on_download_progress(int) override {}
    void on_update_finished() override {}

    bool searched = false;
    bool done = false;
    bool ok = false;
};

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

/// Incompressible content, stored without compression, as a package of that size.
QString make_package(const QString &folder)
{
    const QString source = folder + QStringLiteral("/payload.bin");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray block(1 << 20, Qt::Uninitialized);
    quint64 seed = 88172645463325252ULL;
    for (qint64 written = 0; written < package_bytes; written += block.size()) {
        for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            std::memcpy(block.data() + i, &seed, 8);
        }
        file.write(block);
    }
    file.close();
    const QString archive = folder + QStringLiteral("/Suite_9.0.0.7z");
    if (!run(QStringLiteral("7zz"),
             {QStringLiteral("a"), QStringLiteral("-mx0"), QStringLiteral("-bd"), archive, source}))
        return {};
    QFile::remove(source);
    return archive;
}

QString md5_of_file(const QString &path)
{
    QFile file(path);
    QCryptographicHash md5(QCryptographicHash::Md5);
    return file.open(QIODevice::ReadOnly) && md5.addData(&file) ? QString::fromLatin1(md5.result().toHex()) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    rig::content_server server(rig::test_aes_key());
    if (!server.ready()) {
        std::fprintf(stderr, "no content server\n");
        return 1;
    }
    const QString archive = make_package(work.path());
    if (archive.isEmpty()) {
        std::fprintf(stderr, "no package\n");
        return 1;
    }
    const QString hash = md5_of_file(archive);
    const qint64 size = QFileInfo(archive).size();
    const QString page = QStringLiteral("/cdn/suite");
    const QString package = QStringLiteral("/files/Suite_9.0.0.7z");
    server.write_deployment(rig::test_api_key(), rig::test_aes_key());
    server.route(QStringLiteral("GET"), page, QJsonObject{{QStringLiteral("body"), server.url(package)}});
    server.route(QStringLiteral("GET"), package,
                 QJsonObject{{QStringLiteral("body_file"), archive}, {QStringLiteral("ranges"), true}});

    // The yardstick: the same transfer and checks by the standard tools.
    const QString copy = work.path() + QStringLiteral("/curl.7z");
    QElapsedTimer clock;
    clock.start();
    const bool tools_ok =
        run(QStringLiteral("curl"), {QStringLiteral("-sf"), QStringLiteral("--cacert"), server.ca_file(),
                                     QStringLiteral("-o"), copy, server.url(package)}) &&
        run(QStringLiteral("md5sum"), {copy}) && run(QStringLiteral("7zz"), {QStringLiteral("t"), copy});
    const qint64 tools_ms = clock.elapsed();
    QFile::remove(copy);

    QWidget window;
    override_application_dir(QStringLiteral(ORVEX_APP_DIR));
    auto *kernel = new orvex_kernel_c(&window);
    kernel->init();
    auto *updater = dynamic_cast<auto_updater_c *>(kernel->auto_updater());
    run_listener listener;
    updater->add_listener(&listener);
    const QJsonObject update{
        {QStringLiteral("Hash"), hash}, {QStringLiteral("Size"), size}, {QStringLiteral("File"), server.url(page)}};
    server.route(
        QStringLiteral("POST"), QStringLiteral("/orvex2/autoupdate/en"),
        QJsonObject{{QStringLiteral("encrypt"), true},
                    {QStringLiteral("body"),
                     QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("Software"),
                                                                  QJsonObject{{QStringLiteral("Version"), "9.0.0"},
                                                                              {QStringLiteral("Update"), update}}},
                                                                 {QStringLiteral("Hardware"), QJsonObject()}})
                                           .toJson(QJsonDocument::Compact))}});
    updater->search_update(true);
    QDeadlineTimer limit(60000);
    while (!listener.searched && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    // The GUI thread's longest gap between two turns of a 5 ms timer, and the resident memory's peak.
    const long rss_before = bench::resident_kib();
    long rss_peak = rss_before;
    qint64 longest_gap = 0;
    QElapsedTimer gap;
    QTimer beat;
    beat.setInterval(5);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longest_gap = std::max(longest_gap, gap.restart());
        rss_peak = std::max(rss_peak, bench::resident_kib());
    });
    clock.restart();
    gap.start();
    beat.start();
    updater->start_download();
    QDeadlineTimer run_limit(600000);
    while (!listener.done && !run_limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const qint64 client_ms = clock.elapsed();
    beat.stop();
    updater->remove_listener(&listener);
    kernel->release();

    const double ratio = tools_ms > 0 ? double(client_ms) / double(tools_ms) : 0;
    const long growth_kib = rss_peak - rss_before;
    bench::report("update_download_verify", QStringLiteral("%1ms").arg(client_ms),
                  qPrintable(QStringLiteral("<=1.5x %1ms").arg(tools_ms)), tools_ok && listener.ok && ratio <= 1.5);
    std::printf("%-28s %12s\n", "",
                qPrintable(QStringLiteral("(%1x, %2)").arg(ratio, 0, 'f', 2).arg(listener.ok ? "ok" : "failed")));
    bench::report("update_download_memory", QStringLiteral("%1KiB").arg(growth_kib), "<=20480KiB", growth_kib <= 20480);
    bench::report("update_gui_block", QStringLiteral("%1ms").arg(longest_gap), "<=50ms", longest_gap <= 50);
    return 0;
}
