// The package transfer of a download run: the partial file and its resume, the server's answers
// to the range, and the check of the whole package.
#include "server/common/server_connection.h"
#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/settings_accessors.h"
#include "update/auto_updater.h"
#include "update/package_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

/// How much of a package's body may wait in memory for the GUI thread to write it.
constexpr qint64 package_read_buffer = 4 * 1024 * 1024;

} // namespace

void auto_updater_c::start_package_download()
{
    m_requesting_page = false;
    if (!m_curr_update_info || m_cancel_requested) {
        abort_download_run();
        return;
    }
    update_info &record = *m_curr_update_info;
    write_update_log(prefix + QStringLiteral("Start download %1 %2 package, package size = %3, link = hided")
                                  .arg(get_product_name(record.product), record.kind)
                                  .arg(record.size));
    m_package_manager->clearConnectionCache();
    QNetworkRequest request = m_connection->request(QUrl(record.package_link), download_headers());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // A redirect may not leave https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const QString path = m_books.package_path(record.file_name);
    qint64 resume = 0;
    const QFileInfo partial(path);
    if (update_books_c::is_package_file(path) && partial.size() > 0) {
        resume = partial.size();
        request.setRawHeader("Range", QStringLiteral("bytes=%1-").arg(resume).toUtf8());
    }
    m_write_failed = false;
    m_package_reply = m_package_manager->get(request);
    // The body is taken a bounded piece at a time: a GUI thread that falls behind holds the network
    // thread back rather than letting it buffer the package in memory.
    m_package_reply->setReadBufferSize(package_read_buffer);
    m_package_reply->setProperty("resume_size", resume);
    m_package_reply->setProperty("resume_checked", false);
    m_package_reply->setProperty("resume_accepted", false);
    m_package_reply->setProperty("restart_full_download", false);
    QNetworkReply *reply = m_package_reply;
    connect(reply, &QNetworkReply::finished, this, &auto_updater_c::download_finish);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply == m_package_reply)
            on_package_data();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (reply == m_package_reply)
            on_package_progress(received, total);
    });
    connect(reply, &QNetworkReply::errorOccurred, this, [this, reply](QNetworkReply::NetworkError code) {
        if (reply != m_package_reply)
            return;
        write_update_log(prefix + QStringLiteral("Download error, error code = %1").arg(int(code)));
        if (reply->property("restart_full_download").toBool())
            write_update_log(prefix + QStringLiteral("Ignore abort error because full download restart is requested."));
    });
}

void auto_updater_c::on_package_data()
{
    QNetworkReply *reply = m_package_reply;
    // An aborted reply (the network went before the answer came) has nothing left to read.
    if (!reply || !reply->isOpen() || !m_curr_update_info ||
        reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
        return;
    update_info &record = *m_curr_update_info;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString path = m_books.package_path(record.file_name);
    if (!reply->property("resume_checked").toBool()) {
        if (!check_resume(reply, record, status, path))
            return;
        reply->setProperty("resume_checked", true);
    }
    // Only the package itself is written: an error page leaves the partial file as it was.
    if (status != 200 && status != 206) {
        reply->readAll();
        return;
    }
    if (!m_curr_file && !open_package_file(reply, path))
        return;
    const QByteArray data = reply->readAll();
    if (m_curr_file->write(data) != data.size()) {
        write_update_log(prefix + QStringLiteral("Failed to write the package file : %1").arg(path));
        m_write_failed = true;
        reply->abort();
    }
}

bool auto_updater_c::check_resume(QNetworkReply *reply, update_info &record, int status, const QString &path)
{
    const qint64 resume = reply->property("resume_size").toLongLong();
    write_update_log(prefix +
                     QStringLiteral("Download HTTP status = %1, requested resume size = %2").arg(status).arg(resume));
    const auto restart = [&] {
        reply->setProperty("restart_full_download", true);
        reply->abort();
        return false;
    };
    if (resume <= 0)
        return true;
    if (status == 206) {
        const QString expected = QStringLiteral("bytes %1-").arg(resume);
        const QString actual = QString::fromUtf8(reply->rawHeader("Content-Range"));
        if (!actual.startsWith(expected, Qt::CaseInsensitive)) {
            write_update_log(prefix +
                             QStringLiteral("Invalid Content-Range. Expected=%1, Actual=%2").arg(expected, actual));
            return restart();
        }
        const qint64 on_disk = update_books_c::is_package_file(path) ? QFileInfo(path).size() : 0;
        if (on_disk != resume) {
            write_update_log(
                prefix + QStringLiteral("Partial file size changed. Expected=%1, Actual=%2").arg(resume).arg(on_disk));
            return restart();
        }
        reply->setProperty("resume_accepted", true);
        m_received_bytes = std::max<qint64>(0, m_received_bytes - record.received + resume);
        record.received = resume;
        write_update_log(prefix + QStringLiteral("Resume download accepted, offset = %1").arg(resume));
    } else if (status == 200) {
        write_update_log(
            prefix + QStringLiteral("Server ignored Range request and returned HTTP 200. Use full download response."));
        reply->setProperty("resume_accepted", false);
        forget_received(record);
    } else if (status == 416) {
        write_update_log(prefix +
                         QStringLiteral("HTTP 416 received. Will remove partial file and restart full download."));
        return restart();
    } else if (status >= 200 && status < 300) {
        write_update_log(prefix + QStringLiteral("Unexpected HTTP status for resume download : %1").arg(status));
        reply->setProperty("resume_accepted", false);
        return restart();
    }
    return true;
}

bool auto_updater_c::open_package_file(QNetworkReply *reply, const QString &path)
{
    QDir().mkpath(m_books.folder());
    const bool append = reply->property("resume_accepted").toBool();
    auto file = std::make_unique<QFile>(path);
    if (path.isEmpty() || !file->open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate)) {
        write_update_log(prefix + (append ? QStringLiteral("Failed to open file for append : %1")
                                          : QStringLiteral("Failed to open file for write : %1"))
                                      .arg(path));
        m_write_failed = true;
        reply->abort();
        return false;
    }
    m_curr_file = std::move(file);
    return true;
}

void auto_updater_c::forget_received(update_info &record)
{
    m_received_bytes = std::max<qint64>(0, m_received_bytes - record.received);
    record.received = 0;
    m_last_progress = -1;
}

void auto_updater_c::on_package_progress(qint64 received, qint64)
{
    if (received == m_last_progress_value && !network_online()) {
        write_update_log(
            QStringLiteral("Auto Update : during downloadProgress, the progress isn't change, the network is not "
                           "online!!"));
        return;
    }
    m_last_progress_value = received;
    if (!m_package_reply || m_package_reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool() ||
        m_cancel_requested || !m_curr_update_info)
        return;
    if (m_last_progress == -1)
        m_last_progress = 0;
    const qint64 delta = received - m_last_progress;
    if (delta > 0) {
        m_received_bytes += delta;
        m_curr_update_info->received += delta;
    }
    m_last_progress = received;
    write_update_log(prefix + QStringLiteral("Total = %1, Received = %2").arg(m_total_bytes).arg(m_received_bytes));
    post_custom_event_bytes(this, event_download_progress, make_payload(m_received_bytes, m_total_bytes));
}

void auto_updater_c::close_package_file(bool remove)
{
    if (!m_curr_file)
        return;
    m_curr_file->flush();
    m_curr_file->close();
    if (remove)
        m_curr_file->remove();
    m_curr_file.reset();
}

void auto_updater_c::download_finish()
{
    if (m_cancel_requested) {
        post_custom_event(this, event_abort_run);
        return;
    }
    // An answer without a body (a 416) is judged here, where no data arrived to judge it by.
    if (m_package_reply && !m_package_reply->property("resume_checked").toBool())
        on_package_data();
    QNetworkReply *reply = std::exchange(m_package_reply, nullptr);
    if (!reply || !m_curr_update_info) {
        write_update_log(prefix + QStringLiteral("invalid state in download_finish."));
        if (reply)
            reply->deleteLater();
        close_package_file(false);
        m_curr_update_info = nullptr;
        report_download_finished(false);
        return;
    }
    reply_ptr owned(reply);
    update_info &record = *m_curr_update_info;
    const QString path = m_books.package_path(record.file_name);
    if (m_write_failed) {
        close_package_file(false);
        end_run(false, true);
    } else if (reply->property("restart_full_download").toBool()) {
        restart_full_download(record, path);
    } else if (reply->error() == QNetworkReply::NoError) {
        package_received(record, path);
    } else {
        package_failed(reply, record);
    }
}

void auto_updater_c::restart_full_download(update_info &record, const QString &path)
{
    write_update_log(prefix + QStringLiteral("Restart full download because resume validation failed."));
    close_package_file(false);
    if (update_books_c::is_package_file(path))
        QFile::remove(path);
    forget_received(record);
    if (record.retry_count >= max_retries) {
        write_update_log(prefix +
                         QStringLiteral("Restart full download failed, already retry %1 times.").arg(max_retries));
        end_run(false, true);
        return;
    }
    ++record.retry_count;
    QTimer::singleShot(0, this, &auto_updater_c::start_package_download);
}

void auto_updater_c::package_received(update_info &record, const QString &path)
{
    if (!m_curr_file) {
        if (record.retry_count >= max_retries) {
            write_update_log(prefix + QStringLiteral("Download failed, already retry %1 times.").arg(max_retries));
            end_run(false, true);
            return;
        }
        write_update_log(
            prefix +
            QStringLiteral("m_curr_file not exist, retry again. Current retry times = %1").arg(record.retry_count));
        ++record.retry_count;
        forget_received(record);
        if (update_books_c::is_package_file(path))
            QFile::remove(path);
        post_custom_event(this, event_request_page);
        return;
    }
    close_package_file(false);
    const QString hash = record.hash;
    const u16 product = record.product;
    const QString kind = record.kind;
    const QVersionNumber version = record.latest_version;
    m_verify_task = QtConcurrent::run([this, path, hash, product, kind, version] {
        const bool ok = verify_package(path, hash);
        QMetaObject::invokeMethod(
            this, [this, ok, path, product, kind, version] { on_package_verified(ok, path, product, kind, version); },
            Qt::QueuedConnection);
    });
}

void auto_updater_c::package_failed(QNetworkReply *reply, update_info &record)
{
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    write_update_log(prefix + QStringLiteral("Download failed, http error : %1, reason : %2, network error : %3")
                                  .arg(status.isValid() ? status.toInt() : -1)
                                  .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                                  .arg(int(error)));
    close_package_file(false);
    // A cancel and the run's own aborts are judged before, and the network's loss is marked: a
    // transfer cancelled otherwise met its limit on silence, which is a time-out like the
    // connection's own.
    const bool timed_out = error == QNetworkReply::TimeoutError || (error == QNetworkReply::OperationCanceledError &&
                                                                    !reply->property("aborted_offline").toBool());
    if ((timed_out || error == QNetworkReply::ContentReSendError || error == QNetworkReply::ServiceUnavailableError) &&
        record.retry_count < max_retries) {
        write_update_log(prefix + QStringLiteral("Try to resume update."));
        // A retried error is no failure yet: the warning waits for the error that ends the run.
        ++record.retry_count;
        m_last_progress = -1;
        post_custom_event(this, event_request_page);
        return;
    }
    m_curr_update_info = nullptr;
    end_run(false, true);
}

void auto_updater_c::on_package_verified(bool ok, const QString &path, u16 product, const QString &kind,
                                         const QVersionNumber &version)
{
    if (!m_curr_update_info) {
        QFile::remove(path);
        report_download_finished(false);
        return;
    }
    update_info &record = *m_curr_update_info;
    if (!ok) {
        write_update_log(prefix + QStringLiteral("Downloaded file diagnostics failed, try to download again."));
        QFile::remove(path);
        if (record.check_failures >= max_check_failures) {
            end_run(false, false);
            return;
        }
        ++record.check_failures;
        forget_received(record);
        post_custom_event(this, event_request_page);
        return;
    }
    m_books.record_downloaded_package(product, kind, version, path, m_search_result);
    m_last_progress = -1;
    const qsizetype at = m_download_list.indexOf(m_curr_update_info);
    for (qsizetype i = at + 1; i > 0 && i < m_download_list.size(); ++i) {
        if (!m_books.is_package_downloaded(m_download_list.at(i).get())) {
            m_curr_update_info = m_download_list.at(i);
            post_custom_event(this, event_request_page);
            return;
        }
    }
    write_update_log(prefix + QStringLiteral("All package download finish."));
    end_run(true, false);
}
