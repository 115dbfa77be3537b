// The update client of the real kernel against the loopback content server: search, CDN page,
// package transfer with resume, verification with a real archive, and the failures between.
#include "kernel/tray/notify_update_fm.h"
#include "rig/message_recorder.h"
#include "rig/qt_messages.h"
#include "rig/silence_limit.h"
#include "server/help/help_fixture.h"
#include "server/notifications/notification_info.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"
#include "update/auto_updater.h"
#include "update/update_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInformation>
#include <QSemaphore>
#include <QThreadPool>
#include <functional>
#include <optional>
#include <utility>

using namespace update_test;

namespace {

rig::content_server &server()
{
    return help_server();
}

const QString search_path = QStringLiteral("/orvex2/autoupdate/en");
const QString page_path = QStringLiteral("/cdn/suite");
const QString package_path = QStringLiteral("/files/Suite_9.0.0.7z");
const QString device_data_page = QStringLiteral("/cdn/devicejson");

class auto_updater : public help_fixture {
protected:
    void SetUp() override
    {
        help_fixture::SetUp();
        clear_install_folders();
        attach();
        // A package of a few megabytes, so that a cut transfer leaves part of it.
        QMap<QString, QByteArray> files;
        QByteArray big(3 * 1024 * 1024, Qt::Uninitialized);
        quint32 seed = 12345;
        for (char &c : big) {
            seed = seed * 1664525 + 1013904223;
            c = char(seed >> 24);
        }
        files.insert(QStringLiteral("Kelvane Orvex II"), big);
        files.insert(QStringLiteral("Data/Devices/ORVEX_II/version.ini"), "[General]\nversion=9.0.0\n");
        archive = make_package(packages.path(), QStringLiteral("Suite_9.0.0.7z"), files);
        ASSERT_FALSE(archive.isEmpty());
        archive_bytes = rig::read_file(archive);
        route_suite(md5_of(archive_bytes), server().url(page_path));
        server().route(QStringLiteral("GET"), page_path, plain(server().url(package_path) + u'\n'));
        route_package(QJsonObject{{QStringLiteral("body_file"), archive}, {QStringLiteral("ranges"), true}});
    }
    void TearDown() override
    {
        detach();
        override_application_dir(QStringLiteral(ORVEX_APP_DIR));
        help_fixture::TearDown();
    }
    void attach()
    {
        updater = dynamic_cast<auto_updater_c *>(kernel->auto_updater());
        ASSERT_NE(updater, nullptr);
        listener = std::make_unique<recording_listener>();
        updater->add_listener(listener.get());
    }
    void detach()
    {
        if (updater)
            updater->remove_listener(listener.get());
        updater = nullptr;
    }
    /// The program quits and starts again on the same data folder.
    void stop()
    {
        detach();
        kernel_fixture::TearDown();
    }
    void start()
    {
        kernel_fixture::SetUp();
        attach();
    }

    void route_suite(const QString &hash, const QString &page, const QString &cipher_holds = {})
    {
        const QJsonObject update{{QStringLiteral("Hash"), hash},
                                 {QStringLiteral("Size"), archive_bytes.size()},
                                 {QStringLiteral("File"), page}};
        QJsonObject answer = encrypted({{QStringLiteral("Software"), QJsonObject{{QStringLiteral("Version"), "9.0.0"},
                                                                                 {QStringLiteral("JsonVersion"), "90"},
                                                                                 {QStringLiteral("Update"), update}}},
                                        {QStringLiteral("Hardware"), QJsonObject()}});
        if (!cipher_holds.isEmpty())
            answer.insert(QStringLiteral("cipher_holds"), cipher_holds);
        server().route(QStringLiteral("POST"), search_path, answer);
    }
    /// A search answer that offers nothing, so that every result read reaches the listeners.
    void route_nothing_new()
    {
        server().route(
            QStringLiteral("POST"), search_path,
            encrypted({{QStringLiteral("Software"), QJsonObject()}, {QStringLiteral("Hardware"), QJsonObject()}}));
    }
    void route_package(const QJsonValue &answer) { server().route(QStringLiteral("GET"), package_path, answer); }
    QJsonObject whole() const { return {{QStringLiteral("body_file"), archive}}; }

    /// A forced search, until its result is applied.
    bool search()
    {
        const int before = listener->searches;
        updater->search_update(true);
        return rig::wait_until([&] { return listener->searches > before; });
    }
    /// A run, until the listeners hear its end; its result.
    std::optional<bool> download()
    {
        const qsizetype before = listener->finished.size();
        updater->start_download();
        if (!rig::wait_until([&] { return listener->finished.size() > before; }))
            return std::nullopt;
        return listener->finished.last();
    }
    QString log() const { return rig::log_text(data_dir() + QStringLiteral("Log/Auto_Update")); }
    /// An installation of the test's own, whose product list names the device-data type as a
    /// release does and whose updater program notes that it ran; the search offers newer device
    /// data, packed as `package`, from the CDN page `device_data_page`; with `and_suite`, the
    /// newer suite beside them.
    void offer_device_data(const QString &package, bool and_suite = false)
    {
        const QString folder = installation.path() + u'/';
        QJsonObject products =
            QJsonDocument::fromJson(rig::read_file(QStringLiteral(ORVEX_APP_DIR "/Data/products.json"))).object();
        QJsonArray list = products.value(QLatin1String("products")).toArray();
        list.append(QJsonObject{{QStringLiteral("type"), 2}, {QStringLiteral("name"), QStringLiteral("DEVICE_JSON")}});
        products.insert(QStringLiteral("products"), list);
        ASSERT_TRUE(rig::write_file(folder + QStringLiteral("Data/products.json"), QJsonDocument(products).toJson()));
        const QString updater_program = folder + QStringLiteral("Kelvane Orvex II Updater");
        ASSERT_TRUE(rig::write_file(updater_program, "#!/bin/sh\npwd > \"$0.started\"\n"));
        QFile::setPermissions(updater_program, QFile::permissions(updater_program) | QFileDevice::ExeOwner);
        override_application_dir(folder);
        kernel->settings_tool()->init();

        const QByteArray bytes = rig::read_file(package);
        const QJsonObject device_data{{QStringLiteral("Area"), QStringLiteral("DeviceJson")},
                                      {QStringLiteral("Version"), QStringLiteral("9.0.0")},
                                      {QStringLiteral("Hash"), md5_of(bytes)},
                                      {QStringLiteral("Size"), bytes.size()},
                                      {QStringLiteral("File"), server().url(device_data_page)}};
        QJsonObject software{{QStringLiteral("Version"), get_dll_version(suite)},
                             {QStringLiteral("External"), QJsonArray{device_data}}};
        if (and_suite) {
            software.insert(QStringLiteral("Version"), "9.0.0");
            software.insert(QStringLiteral("JsonVersion"), "90");
            software.insert(QStringLiteral("Update"), QJsonObject{{QStringLiteral("Hash"), md5_of(archive_bytes)},
                                                                  {QStringLiteral("Size"), archive_bytes.size()},
                                                                  {QStringLiteral("File"), server().url(page_path)}});
        }
        server().route(
            QStringLiteral("POST"), search_path,
            encrypted({{QStringLiteral("Software"), software}, {QStringLiteral("Hardware"), QJsonObject()}}));
    }
    /// A device-data package with a new devices.json; empty when it could not be packed.
    QString device_data_package() const
    {
        return make_package(packages.path(), QStringLiteral("DeviceJson_9.7z"),
                            {{QStringLiteral("Data/DeviceJson/devices.json"), "new devices"}});
    }
    /// The CDN page of the device data names `package`, which the server then sends; its path.
    QString serve_device_data(const QString &package)
    {
        const QString file_path = QStringLiteral("/files/DeviceJson_9.7z");
        server().route(QStringLiteral("GET"), device_data_page, plain(server().url(file_path) + u'\n'));
        server().route(QStringLiteral("GET"), file_path, QJsonObject{{QStringLiteral("body_file"), package}});
        return file_path;
    }
    QString kept_package() const { return update_dir() + QStringLiteral("Suite_9.0.0.7z"); }
    QString recorded_file() const
    {
        return settings_file(update_dir(), QStringLiteral("Update.ini"))
            .value(QStringLiteral("ORVEX_II"), QStringLiteral("Dll_file"))
            .toString();
    }

    QTemporaryDir packages;
    QTemporaryDir installation;
    QString archive;
    QByteArray archive_bytes;
    auto_updater_c *updater = nullptr;
    std::unique_ptr<recording_listener> listener;
};

TEST_F(auto_updater, searches_downloads_and_verifies_a_newer_suite)
{
    rig::message_recorder messages({MSG_UPDATE_SEARCH_FINISHED, MSG_AUTO_UPDATE_RESULT});
    auto_updater_i *client = updater;
    EXPECT_FALSE(client->has_update());
    // The time of the search is stored for the next run, also in a settings file made read-only.
    const QString settings = setting_dir() + QStringLiteral("OrvexSettings.ini");
    ASSERT_TRUE(QFileInfo::exists(settings));
    ASSERT_TRUE(QFile::setPermissions(settings, QFile::ReadOwner));
    ASSERT_TRUE(search()) << log().toStdString();
    QDateTime stored;
    EXPECT_TRUE(read_settings_datetime(settings, QStringLiteral("LastSearch"), stored));
    EXPECT_EQ(stored, client->last_search_time());

    const auto request = server().requests(search_path).last();
    EXPECT_EQ(request.header(QStringLiteral("accept-version")), QLatin1String("4"));
    EXPECT_EQ(request.header(QStringLiteral("accept-key")), rig::test_api_key());
    EXPECT_EQ(request.header(QStringLiteral("KVOXII-VERSION")), get_dll_version(suite));
    ASSERT_TRUE(request.decrypted);
    const QJsonObject sent = QJsonDocument::fromJson(request.plain.toUtf8()).object();
    EXPECT_EQ(sent.value(QLatin1String("System")).toInt(), 1);
    EXPECT_EQ(sent.value(QLatin1String("Software")).toString(), get_dll_version(suite));
    EXPECT_TRUE(sent.value(QLatin1String("Hardware")).isObject());
    EXPECT_TRUE(client->has_update());
    EXPECT_TRUE(client->last_search_time().isValid());
    // The listeners hear of the search at once, the message centre's subscribers a turn later.
    EXPECT_TRUE(rig::wait_until([&] { return messages.count(MSG_UPDATE_SEARCH_FINISHED) == 1; }));
    EXPECT_FALSE(client->check_packages());
    // The main window is closed: the notice offers the download.
    ASSERT_TRUE(kernel->update_notice());
    EXPECT_TRUE(kernel->update_notice()->isVisible());
    EXPECT_TRUE(kernel->update_notice()->is_offer());
    kernel->update_notice()->hide();

    EXPECT_EQ(download(), true) << log().toStdString();
    EXPECT_TRUE(kernel->update_notice()->isVisible()) << "and says when it has been downloaded";
    EXPECT_FALSE(kernel->update_notice()->is_offer());
    EXPECT_EQ(listener->started, 1);
    ASSERT_FALSE(listener->progress.isEmpty());
    EXPECT_EQ(listener->progress.last(), 100);
    EXPECT_EQ(rig::read_file(kept_package()), archive_bytes);
    EXPECT_EQ(recorded_file(), QStringLiteral("Suite_9.0.0.7z"));
    EXPECT_TRUE(client->check_packages());
    EXPECT_FALSE(client->has_update());
    EXPECT_TRUE(rig::wait_until([&] { return messages.count(MSG_AUTO_UPDATE_RESULT) >= 1; }));

    const auto page = server().requests(page_path).last();
    EXPECT_EQ(page.header(QStringLiteral("accept-version")), QLatin1String("1"));
    EXPECT_EQ(page.header(QStringLiteral("accept-key")), rig::test_api_key());
    EXPECT_TRUE(page.header(QStringLiteral("accept-iv")).isEmpty());
    EXPECT_TRUE(server().requests(package_path).last().header(QStringLiteral("Range")).isEmpty());
    // Neither the search nor the run says that it looks up the host.
    EXPECT_TRUE(log().contains(QLatin1String("Auto update : Server connection success")));
    EXPECT_FALSE(log().contains(QLatin1String("Lookup host"))) << log().toStdString();
}

TEST_F(auto_updater, the_notifications_of_a_search_reach_the_notification_manager)
{
    const auto notice = [](int id, const QString &image, const QString &link) {
        return QJsonObject{{QStringLiteral("Id"), id},
                           {QStringLiteral("Title"), QStringLiteral("Notice %1").arg(id)},
                           {QStringLiteral("Image"), image},
                           {QStringLiteral("Link"), link},
                           {QStringLiteral("Start"), QStringLiteral("2025-01-01T00:00:00Z")},
                           {QStringLiteral("End"), QStringLiteral("2099-01-01T00:00:00Z")}};
    };
    const QJsonObject mouse{{QStringLiteral("Notifications"), QJsonArray{notice(8, {}, {})}}};
    server().route(
        QStringLiteral("POST"), search_path,
        encrypted({{QStringLiteral("Software"), QJsonObject()},
                   {QStringLiteral("Notifications"), QJsonArray{notice(7, server().url(QStringLiteral("/picture.png")),
                                                                       QStringLiteral("https://example.com/"))}},
                   {QStringLiteral("Hardware"),
                    QJsonObject{{QStringLiteral("3A17"), QJsonObject{{QStringLiteral("1001"), mouse}}}}}}));
    rig::message_recorder recorder{MSG_NOTIFICATIONS_UPDATED};
    ASSERT_TRUE(search());
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_NOTIFICATIONS_UPDATED) == 1; }));
    const notification_map stored = load_pc_storage(raw_notifications_file);
    ASSERT_EQ(stored.value(1).size(), 1);
    EXPECT_EQ(stored.value(1).first().id, 7);
    ASSERT_EQ(stored.value(301).size(), 1) << "the mouse's notice is kept under its type";
    EXPECT_EQ(stored.value(301).first().id, 8);
    const notification_map activities = load_pc_storage(activity_notifications_file);
    ASSERT_EQ(activities.value(1).size(), 1) << "a notice with a picture and a link is an activity too";
    EXPECT_EQ(activities.value(1).first().id, 7);
    EXPECT_FALSE(activities.contains(301));
}

TEST_F(auto_updater, a_downloaded_suite_is_prepared_and_handed_to_the_updater)
{
    ASSERT_TRUE(search());
    ASSERT_EQ(download(), true) << log().toStdString();
    auto_updater_i *client = updater;
    ASSERT_TRUE(client->check_packages());

    // An installation whose updater program notes that it ran, and from where.
    QTemporaryDir installation;
    const QString updater_program = installation.filePath(QStringLiteral("Kelvane Orvex II Updater"));
    ASSERT_TRUE(rig::write_file(updater_program, "#!/bin/sh\npwd > \"$0.started\"\n"));
    QFile::setPermissions(updater_program, QFile::permissions(updater_program) | QFileDevice::ExeOwner);
    override_application_dir(installation.path() + u'/');

    ASSERT_TRUE(client->start_update()) << log().toStdString();
    const QString install = data_dir() + QStringLiteral("Install/");
    ASSERT_TRUE(rig::wait_until([&] {
        return rig::read_file(install + QStringLiteral("Kelvane Orvex II Updater.started")).endsWith('\n');
    })) << log().toStdString();
    EXPECT_EQ(rig::read_file(install + QStringLiteral("Kelvane Orvex II")),
              rig::read_file(packages.filePath(QStringLiteral("src_Suite_9.0.0.7z/Kelvane Orvex II"))));
    EXPECT_TRUE(QFileInfo::exists(setting_dir() + QStringLiteral("UpdateInstall.ini")));
    ASSERT_TRUE(rig::wait_until([&] { return !QFileInfo::exists(kept_package()); }));
    EXPECT_TRUE(recorded_file().isEmpty());
    EXPECT_FALSE(client->check_packages());
    override_application_dir(QStringLiteral(ORVEX_APP_DIR));
}

TEST_F(auto_updater, a_partial_package_ends_whole_whatever_the_server_does_with_the_range)
{
    struct row {
        const char *name;
        QJsonValue answer;
        bool resumed;       ///< the bytes on disk were kept
        bool warned;        ///< the download-failed warning opened
        const char *branch; ///< the log line of the way the answer was taken
    };
    const QJsonObject wrong_range{
        {QStringLiteral("status"), 206},
        {QStringLiteral("body_file"), archive},
        {QStringLiteral("headers"), QJsonObject{{QStringLiteral("Content-Range"), QStringLiteral("bytes 7-99/100")}}}};
    const QList<row> rows = {
        {"honoured", QJsonObject{{QStringLiteral("body_file"), archive}, {QStringLiteral("ranges"), true}}, true, false,
         "Resume download accepted"},
        {"ignored", whole(), false, false, "Server ignored Range request"},
        {"wrong Content-Range", QJsonArray{wrong_range, whole()}, false, false, "Invalid Content-Range"},
        {"416", QJsonArray{QJsonObject{{QStringLiteral("status"), 416}}, whole()}, false, false, "HTTP 416 received"},
        // The error page is not written into the partial file; the retry resumes it.
        {"503 first",
         QJsonArray{QJsonObject{{QStringLiteral("status"), 503}, {QStringLiteral("body"), QStringLiteral("busy")}},
                    QJsonObject{{QStringLiteral("body_file"), archive}, {QStringLiteral("ranges"), true}}},
         true, false, "Try to resume update."},
    };
    qsizetype resumed_before = 0;
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // A client of its own for each: a page link is asked for once a minute at most.
        stop();
        QDir(update_dir()).removeRecursively();
        start();
        route_package(r.answer);
        ASSERT_TRUE(search());
        const qsizetype half = archive_bytes.size() / 2;
        ASSERT_TRUE(rig::write_file(kept_package(), archive_bytes.left(half)));
        server().clear_requests();
        const qsizetype branch_before = log().count(QLatin1String(r.branch));
        EXPECT_EQ(download(), true) << log().toStdString();
        EXPECT_GT(log().count(QLatin1String(r.branch)), branch_before);
        EXPECT_EQ(rig::read_file(kept_package()), archive_bytes);
        const auto requests = server().requests(package_path);
        ASSERT_FALSE(requests.isEmpty());
        EXPECT_EQ(requests.first().header(QStringLiteral("Range")), QStringLiteral("bytes=%1-").arg(half));
        EXPECT_EQ(log().count(QLatin1String("Resume download accepted")) > resumed_before, r.resumed);
        // Neither a retried error nor a restart of the transfer opens the warning: the package ends whole.
        EXPECT_EQ(updater->download_failed_overlay() != nullptr, r.warned) << log().toStdString();
        resumed_before = log().count(QLatin1String("Resume download accepted"));
    }
}

TEST_F(auto_updater, a_forced_search_during_a_run_keeps_the_partial_package)
{
    route_package(QJsonObject{
        {QStringLiteral("body_file"), archive}, {QStringLiteral("ranges"), true}, {QStringLiteral("delay_ms"), 1500}});
    ASSERT_TRUE(search());
    const qsizetype half = archive_bytes.size() / 2;
    ASSERT_TRUE(rig::write_file(kept_package(), archive_bytes.left(half)));
    server().clear_requests();
    const qsizetype before = listener->finished.size();
    updater->start_download();
    ASSERT_TRUE(rig::wait_until([&] { return !server().requests(package_path).isEmpty(); }));
    ASSERT_TRUE(updater->is_downloading());
    updater->search_update(true);
    EXPECT_EQ(QFileInfo(kept_package()).size(), half);
    ASSERT_TRUE(rig::wait_until([&] { return listener->finished.size() > before; }));
    EXPECT_TRUE(listener->finished.last()) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Resume download accepted, offset = %1").arg(half)));
    EXPECT_EQ(server().requests(package_path).size(), 1);
    EXPECT_EQ(rig::read_file(kept_package()), archive_bytes);
    EXPECT_EQ(recorded_file(), QStringLiteral("Suite_9.0.0.7z"));
}

TEST_F(auto_updater, a_cut_transfer_resumes_after_quitting_with_the_warning_open)
{
    route_package(QJsonArray{QJsonObject{{QStringLiteral("body_file"), archive},
                                         {QStringLiteral("cut_after"), int(archive_bytes.size() / 3)}},
                             QJsonObject{{QStringLiteral("body_file"), archive}, {QStringLiteral("ranges"), true}}});
    ASSERT_TRUE(search());
    EXPECT_EQ(download(), false) << log().toStdString();
    ASSERT_TRUE(rig::wait_until([&] { return updater->download_failed_overlay() != nullptr; }));
    const qint64 partial = QFileInfo(kept_package()).size();
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, archive_bytes.size());

    // Quitting with the warning still open keeps the partial file for the next start.
    stop();
    EXPECT_EQ(QFileInfo(kept_package()).size(), partial);
    start();
    EXPECT_EQ(QFileInfo(kept_package()).size(), partial);
    // Without the settings window no search of the start runs; the forced one that stands in for
    // it empties the Update folder, so the partial file is put back behind it.
    const QByteArray kept = rig::read_file(kept_package());
    ASSERT_TRUE(search());
    ASSERT_TRUE(rig::write_file(kept_package(), kept));
    server().clear_requests();
    EXPECT_EQ(download(), true) << log().toStdString();
    EXPECT_EQ(server().requests(package_path).first().header(QStringLiteral("Range")),
              QStringLiteral("bytes=%1-").arg(partial));
    EXPECT_EQ(rig::read_file(kept_package()), archive_bytes);
}

TEST_F(auto_updater, refused_packages_leave_nothing_recorded)
{
    struct row {
        const char *name;
        std::function<void()> arrange;
        bool fetched; ///< the package itself was asked for
    };
    const QList<row> rows = {
        {"wrong hash", [&] { route_suite(md5_of("other"), server().url(page_path)); }, true},
        {"upper-case hash", [&] { route_suite(md5_of(archive_bytes).toUpper(), server().url(page_path)); }, true},
        {"http package link",
         [&] {
             QString link = server().url(package_path);
             link.replace(QLatin1String("https:"), QLatin1String("http:"));
             server().route(QStringLiteral("GET"), page_path, plain(link));
         },
         false},
        {"http page link",
         [&] {
             QString page = server().url(page_path);
             route_suite(md5_of(archive_bytes), page.replace(QLatin1String("https:"), QLatin1String("http:")));
         },
         false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        stop();
        QDir(update_dir()).removeRecursively();
        start();
        r.arrange();
        server().clear_requests();
        ASSERT_TRUE(search());
        EXPECT_EQ(download(), false);
        EXPECT_EQ(server().requests(package_path).isEmpty(), !r.fetched);
        EXPECT_TRUE(recorded_file().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(kept_package()));
        EXPECT_FALSE(updater->check_packages());
        route_suite(md5_of(archive_bytes), server().url(page_path));
        server().route(QStringLiteral("GET"), page_path, plain(server().url(package_path)));
    }
}

TEST_F(auto_updater, only_a_body_that_does_not_decode_is_refused_for_the_word_error)
{
    // The cipher text of a whole reply may hold the word by chance.
    route_suite(md5_of(archive_bytes), server().url(page_path), QStringLiteral("error"));
    ASSERT_TRUE(search()) << log().toStdString();
    EXPECT_TRUE(updater->has_update());

    server().route(QStringLiteral("POST"), search_path, plain(QStringLiteral("Server Error")));
    const int before = listener->searches;
    updater->search_update(true);
    ASSERT_TRUE(rig::wait_until(
        [&] { return log().contains(QLatin1String("Auto update : Unknown server reply : Server Error \r\n")); }));
    EXPECT_EQ(listener->searches, before);
}

/// Keeps every thread of the global pool waiting until `release`, so that a task handed to the
/// pool meanwhile waits for a thread.
class held_pool {
public:
    held_pool() : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < m_threads; ++i)
            QThreadPool::globalInstance()->start([this] {
                m_started.release();
                m_go.acquire();
            });
    }
    ~held_pool()
    {
        release();
        QThreadPool::globalInstance()->waitForDone();
    }
    bool holding()
    {
        return rig::wait_until([&] { return m_started.available() == m_threads; });
    }
    void release()
    {
        if (!std::exchange(m_released, true))
            m_go.release(m_threads);
    }

private:
    const int m_threads;
    QSemaphore m_started, m_go;
    bool m_released = false;
};

TEST_F(auto_updater, a_reply_that_meets_a_search_result_being_read_is_dropped)
{
    route_nothing_new();
    std::optional<held_pool> pool(std::in_place);
    ASSERT_TRUE(pool->holding());
    const int before = listener->searches;
    const auto received = [&] { return log().count(QLatin1String("Auto update : Received Json = ")); };
    const qsizetype read_before = received();
    updater->search_update(true);
    const bool first = rig::wait_until([&] { return received() > read_before; });
    updater->search_update(true);
    const bool dropped = rig::wait_until(
        [&] { return log().contains(QLatin1String("A search result is still being read, this reply is dropped.")); });
    pool.reset();
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(first && dropped) << log().toStdString();
    EXPECT_EQ(listener->searches, before + 1);
}

TEST_F(auto_updater, a_client_goes_only_after_reading_the_result_that_waits_for_a_thread)
{
    route_nothing_new();
    std::optional<held_pool> pool(std::in_place);
    ASSERT_TRUE(pool->holding());
    const QLatin1String read_line("Auto update : Server response NULL, means current ORVEX version is latest.");
    const QLatin1String received_line("Auto update : Received Json = ");
    const qsizetype read_before = log().count(read_line);
    const qsizetype received_before = log().count(received_line);
    updater->search_update(true);
    const bool received = rig::wait_until([&] { return log().count(received_line) > received_before; });

    // The client's last word to its listeners: by then the waiting result has been read, and the
    // pool's threads may go on.
    struct last_word : recording_listener {
        std::function<void()> said;
        void on_listener_mgr_destroyed(listener_mgr_i *) override { said(); }
    } goodbye;
    bool read_by_then = false;
    goodbye.said = [&] {
        read_by_then = log().count(read_line) > read_before;
        pool->release();
    };
    updater->add_listener(&goodbye);
    if (!received)
        pool->release();
    stop();
    pool.reset();
    start();
    ASSERT_TRUE(received) << log().toStdString();
    EXPECT_TRUE(read_by_then);
}

TEST_F(auto_updater, an_untrusted_certificate_gives_no_result)
{
    stop();
    server().write_deployment(rig::test_api_key(), rig::test_aes_key(), QStringLiteral("Production"), QString());
    start();
    // The refused connection brings no body, which is no Base64.
    const rig::expected_warning warning(QStringLiteral("^Invalid Base64 input$"));
    updater->search_update(true);
    ASSERT_TRUE(rig::wait_until([&] {
        return log().contains(QLatin1String("Auto update : Invalid Base64 input :  \r\n"));
    })) << log().toStdString();
    EXPECT_EQ(listener->searches, 0);
    EXPECT_FALSE(updater->has_update());
    EXPECT_TRUE(server().requests(page_path).isEmpty());
}

TEST_F(auto_updater, a_cancel_deletes_the_partial_package_and_opens_no_warning)
{
    route_package(QJsonObject{{QStringLiteral("body_file"), archive}, {QStringLiteral("delay_ms"), 3000}});
    ASSERT_TRUE(search());
    const qsizetype before = listener->finished.size();
    updater->start_download();
    ASSERT_TRUE(rig::wait_until([&] { return !server().requests(package_path).isEmpty(); }));
    EXPECT_TRUE(updater->is_downloading());
    updater->cancel_download();
    ASSERT_TRUE(rig::wait_until([&] { return listener->finished.size() > before; }));
    EXPECT_FALSE(listener->finished.last());
    EXPECT_FALSE(updater->is_downloading());
    EXPECT_EQ(updater->download_failed_overlay(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(kept_package()));
}

TEST_F(auto_updater, a_reachable_server_is_watched_from_the_start_and_a_loss_cuts_the_transfer)
{
    EXPECT_FALSE(log().contains(QLatin1String("Network error."))) << log().toStdString();
    EXPECT_FALSE(log().contains(QLatin1String("QNetworkInformation")));
    auto *information = QNetworkInformation::instance();
    ASSERT_TRUE(information) << "a configured server loads the reachability back end";

    route_package(QJsonObject{{QStringLiteral("body_file"), archive}, {QStringLiteral("delay_ms"), 3000}});
    ASSERT_TRUE(search());
    const qsizetype before = listener->finished.size();
    updater->start_download();
    ASSERT_TRUE(rig::wait_until([&] { return !server().requests(package_path).isEmpty(); }));
    // What the back end says when the network goes.
    Q_EMIT information->reachabilityChanged(QNetworkInformation::Reachability::Disconnected);
    EXPECT_TRUE(log().contains(QLatin1String("Network status changed, status = 1")));
    ASSERT_TRUE(rig::wait_until([&] { return listener->finished.size() > before; }));
    EXPECT_FALSE(listener->finished.last());
    EXPECT_TRUE(log().contains(QLatin1String("Network is offline, abort download procedure")));
}

TEST_F(auto_updater, requests_name_the_suite_version_and_none_without_the_settings_tool)
{
    EXPECT_EQ(updater->suite_version(), get_dll_version(1));
    EXPECT_FALSE(updater->suite_version().isEmpty());
    stop();
    // No kernel, so no settings tool to ask.
    const auto_updater_c alone(nullptr);
    EXPECT_EQ(alone.suite_version(), QString());
}

TEST_F(auto_updater, a_failed_device_data_download_tells_the_device_cards)
{
    const QString package = device_data_package();
    ASSERT_FALSE(package.isEmpty());
    ASSERT_NO_FATAL_FAILURE(offer_device_data(package));
    // The CDN page of the device data is not found.
    ASSERT_TRUE(search()) << log().toStdString();
    ASSERT_TRUE(updater->device_data_mode());
    ASSERT_TRUE(rig::wait_until([&] { return updater->download_failed_overlay(); })) << log().toStdString();
    ASSERT_TRUE(rig::wait_until([&] { return !listener->finished.isEmpty(); })) << log().toStdString();
    EXPECT_FALSE(listener->finished.last());
    EXPECT_FALSE(updater->device_data_mode()) << "the next Download fetches what the cards show";
    EXPECT_EQ(updater->processor(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(update_dir() + QStringLiteral("DeviceJson_9.7z")));
    // The books name a type that the next test's product list lacks.
    updater->books().reset_update_folder();
}

TEST_F(auto_updater, device_data_are_told_as_ready_once_installed_and_a_failure_alone)
{
    const QString package = device_data_package();
    ASSERT_FALSE(package.isEmpty());
    const QString installed = installation.filePath(QStringLiteral("Data/DeviceJson/devices.json"));
    ASSERT_TRUE(rig::write_file(installed, "old devices"));
    // First the updater program runs from "Install/", so the preparation is refused; then the
    // installed file is one that its user made read-only, so the copy fails; then it is writable
    // again and the copy stands. Each with a client of its own, as the CDN page is asked for once
    // a minute.
    enum class outcome { refused, copy_failed, installed };
    const QString running = data_dir() + QStringLiteral("Install/") + update_processor_c::updater_name();
    QProcess program;
    for (const outcome expected : {outcome::refused, outcome::copy_failed, outcome::installed}) {
        SCOPED_TRACE(expected == outcome::refused       ? "refused"
                     : expected == outcome::copy_failed ? "copy failed"
                                                        : "installed");
        if (expected == outcome::refused) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(running).path()));
            ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), running));
            program.start(running, {QStringLiteral("60")});
            ASSERT_TRUE(program.waitForStarted());
        } else {
            program.kill();
            program.waitForFinished();
            ASSERT_TRUE(QFile::setPermissions(
                installed, expected == outcome::copy_failed ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner));
            stop();
            start();
        }
        ASSERT_NO_FATAL_FAILURE(offer_device_data(package));
        serve_device_data(package);
        auto *center = service<notification_center_i>();
        ASSERT_NE(center, nullptr);
        const u32 notes = center->unread_count();
        rig::message_recorder messages({MSG_AUTO_UPDATE_RESULT});

        ASSERT_TRUE(search()) << log().toStdString();
        ASSERT_TRUE(updater->device_data_mode());
        ASSERT_TRUE(rig::wait_until([&] { return !listener->finished.isEmpty() || listener->updates > 0; }))
            << log().toStdString();
        ASSERT_TRUE(rig::wait_until([&] { return !updater->processor() || !updater->processor()->busy(); }));
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(updater->device_data_mode());
        if (expected == outcome::installed) {
            // The ready update is told once, and the cards hear that it is installed.
            EXPECT_EQ(rig::read_file(installed), "new devices");
            EXPECT_TRUE(listener->finished.isEmpty());
            EXPECT_EQ(listener->updates, 1);
            EXPECT_TRUE(rig::wait_until([&] { return messages.count(MSG_AUTO_UPDATE_RESULT) == 1; }));
            EXPECT_EQ(center->unread_count(), notes + 1);
            EXPECT_EQ(messages.count(MSG_AUTO_UPDATE_RESULT), 1);
            continue;
        }
        EXPECT_EQ(listener->finished, QList<bool>{false});
        EXPECT_EQ(listener->updates, 0);
        EXPECT_EQ(rig::read_file(installed), "old devices");
        // Nothing was installed: the failure alone, with no "downloaded" notice.
        EXPECT_EQ(messages.count(MSG_AUTO_UPDATE_RESULT), 0);
        EXPECT_EQ(center->unread_count(), notes);
        if (expected == outcome::copy_failed) {
            EXPECT_TRUE(log().contains(QStringLiteral("auto update: update device json failed")))
                << log().toStdString();
        }
    }
    updater->books().reset_update_folder();
}

// A device-data package kept after its copy failed has nothing left to fetch: once the cause has
// gone, the next search, not forced, installs it on the device-data road, and a newer suite
// offered beside it is announced and downloaded as it would be without it.
TEST_F(auto_updater, a_kept_device_data_package_goes_in_at_the_next_search_and_holds_up_no_other_update)
{
    const QString package = device_data_package();
    ASSERT_FALSE(package.isEmpty());
    const QString installed = installation.filePath(QStringLiteral("Data/DeviceJson/devices.json"));
    ASSERT_TRUE(rig::write_file(installed, "old devices"));
    // Its user made the installed file read-only: the copy fails, and the package is kept.
    ASSERT_TRUE(QFile::setPermissions(installed, QFile::ReadOwner));
    ASSERT_NO_FATAL_FAILURE(offer_device_data(package));
    const QString file_path = serve_device_data(package);
    ASSERT_TRUE(search()) << log().toStdString();
    ASSERT_TRUE(rig::wait_until([&] { return !listener->finished.isEmpty(); })) << log().toStdString();
    ASSERT_TRUE(rig::wait_until([&] { return !updater->processor() || !updater->processor()->busy(); }));
    ASSERT_EQ(listener->finished, QList<bool>{false});
    ASSERT_EQ(rig::read_file(installed), "old devices");
    const QString kept_device_data = update_dir() + QStringLiteral("DeviceJson_9.7z");
    ASSERT_TRUE(QFileInfo::exists(kept_device_data));

    // While the cause stays, each search tries the kept package again and keeps it, and the newer
    // suite offered beside it is still offered.
    ASSERT_NO_FATAL_FAILURE(offer_device_data(package, true));
    listener->finished.clear();
    const int failing_searches = listener->searches;
    updater->search_update(false);
    ASSERT_TRUE(rig::wait_until([&] { return listener->searches > failing_searches && !listener->finished.isEmpty(); }))
        << log().toStdString();
    EXPECT_EQ(listener->finished, QList<bool>{false});
    EXPECT_EQ(rig::read_file(installed), "old devices");
    EXPECT_TRUE(QFileInfo::exists(kept_device_data));
    ASSERT_TRUE(kernel->update_notice());
    ASSERT_TRUE(rig::wait_until([&] { return kernel->update_notice()->isVisible(); })) << log().toStdString();
    EXPECT_TRUE(kernel->update_notice()->is_offer());
    EXPECT_FALSE(updater->device_data_mode());

    // The file is writable again, and the server offers a newer suite beside the device data.
    ASSERT_TRUE(QFile::setPermissions(installed, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_NO_FATAL_FAILURE(offer_device_data(package, true));
    rig::message_recorder messages({MSG_AUTO_UPDATE_RESULT});
    listener->finished.clear();
    const qsizetype device_data_fetches = server().requests(file_path).size();
    const int searches = listener->searches;
    updater->search_update(false);
    ASSERT_TRUE(rig::wait_until([&] { return listener->searches > searches; })) << log().toStdString();
    ASSERT_TRUE(rig::wait_until([&] { return listener->updates > 0; })) << log().toStdString();
    EXPECT_EQ(rig::read_file(installed), "new devices");
    EXPECT_FALSE(QFileInfo::exists(kept_device_data));
    EXPECT_EQ(server().requests(file_path).size(), device_data_fetches) << "the kept package is not fetched again";
    // The suite is offered once the device data are in, and its download runs.
    ASSERT_TRUE(kernel->update_notice());
    ASSERT_TRUE(rig::wait_until([&] { return kernel->update_notice()->isVisible(); })) << log().toStdString();
    EXPECT_TRUE(kernel->update_notice()->is_offer());
    EXPECT_FALSE(updater->device_data_mode());
    EXPECT_EQ(download(), true) << log().toStdString();
    EXPECT_EQ(rig::read_file(kept_package()), archive_bytes);
    EXPECT_EQ(recorded_file(), QStringLiteral("Suite_9.0.0.7z"));
    EXPECT_TRUE(kernel->update_notice()->isVisible()) << "and says when it has been downloaded";
    EXPECT_FALSE(kernel->update_notice()->is_offer());
    // Told twice: the installed device data, then the downloaded suite.
    EXPECT_TRUE(rig::wait_until([&] { return messages.count(MSG_AUTO_UPDATE_RESULT) >= 2; }));
    updater->books().reset_update_folder();
}

TEST_F(auto_updater, progress_is_a_share_of_the_whole_run)
{
    EXPECT_EQ(auto_updater_c::progress_percent(150, 600), 25);
    EXPECT_EQ(auto_updater_c::progress_percent(1, 3), 33);
    EXPECT_EQ(auto_updater_c::progress_percent(5, 0), 0);
    EXPECT_EQ(auto_updater_c::progress_percent(3000000000LL, 6000000000LL), 50);
    EXPECT_EQ(auto_updater_c::page_throttle_ms(0), 60000);
    EXPECT_EQ(auto_updater_c::page_throttle_ms(3), 300000);
    EXPECT_EQ(auto_updater_c::page_throttle_ms(5), 1800000);
    EXPECT_EQ(auto_updater_c::system_code(QStringLiteral("debian"), QStringLiteral("12")), 1);
    EXPECT_EQ(auto_updater_c::system_code(QStringLiteral("windows"), QStringLiteral("11")), 28);
    EXPECT_EQ(auto_updater_c::system_code(QStringLiteral("windows"), QStringLiteral("7 SP 1")), 6);
    EXPECT_EQ(auto_updater_c::system_code(QStringLiteral("windows"), QStringLiteral("12")), 27);
}

}

TEST_F(auto_updater, an_offline_mark_named_in_other_case_lists_the_offline_products)
{
    const QList<u16> connected = auto_updater_c(nullptr).reported_product_types();
    auto listed_with = [](const QString &name) {
        EXPECT_TRUE(rig::write_file(update_dir() + name, {}));
        const QList<u16> types = auto_updater_c(nullptr).reported_product_types();
        QFile::remove(update_dir() + name);
        return types;
    };
    const QList<u16> offline = listed_with(QStringLiteral("offline.ini"));
    EXPECT_NE(offline, connected);
    EXPECT_EQ(listed_with(QStringLiteral("OFFLINE.INI")), offline);
}

TEST_F(auto_updater, a_search_and_a_package_that_the_server_never_answers_end_at_the_limit_on_silence)
{
    const rig::silence_limit limit(1000);
    const auto never = [](QJsonObject answer) {
        answer.insert(QStringLiteral("delay_ms"), 600000);
        return answer;
    };
    {
        // The server takes the request and stands still: the search ends on its error path.
        server().route(QStringLiteral("POST"), search_path,
                       never(encrypted({{QStringLiteral("Software"), QJsonObject()}})));
        const rig::expected_warning warning(QStringLiteral("^Invalid Base64 input$"));
        updater->search_update(true);
        ASSERT_TRUE(rig::wait_until([&] { return server().requests(search_path).size() == 1; }));
        ASSERT_TRUE(rig::wait_until([&] { return !updater->is_searching(); })) << log().toStdString();
        EXPECT_TRUE(log().contains(QLatin1String("Auto update : request error = "))) << log().toStdString();
        EXPECT_EQ(listener->searches, 0);
    }
    // The next search, as the settings page asks for it, is sent and read.
    route_nothing_new();
    ASSERT_TRUE(search());
    EXPECT_EQ(server().requests(search_path).size(), 2);

    // A package whose server never sends a byte: a time-out, resumed as many times as one, then
    // the run ends failed, told as one.
    route_suite(md5_of(archive_bytes), server().url(page_path));
    ASSERT_TRUE(search());
    route_package(never(whole()));
    EXPECT_EQ(download(), std::optional<bool>(false));
    EXPECT_EQ(server().requests(package_path).size(), 1 + qsizetype(auto_updater_c::max_retries));
    EXPECT_TRUE(log().contains(QLatin1String("Try to resume update."))) << log().toStdString();
    EXPECT_TRUE(updater->download_failed_overlay());
}
