#include "kernel/raygun.h"

#include "platform/crash_dump.h"
#include "server/common/silence_limited_network.h"
#include "shared/deployment.h"
#include "shared/file_save.h"
#include "shared/log.h"
#include "shared/paths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {

const QString custom_data_file = QStringLiteral("custom_data.json");
const QString checkpoint_file = QStringLiteral("crash.checkpoint");
const QString dump_file_field = QStringLiteral("upload_file_minidump");
/// The sending process gives up after this; the crashed one waits a little longer for it.
constexpr int send_limit_ms = 4000;
constexpr int wait_for_sender_ms = 5000;

enum class send_result { failed = 0, rejected = 1, succeeded = 2, throttled = 3 };

QString api_key()
{
    return deployment_value(QStringLiteral("CrashReport"), QStringLiteral("api_key"));
}

/// The service's address with the key in its query; empty when no endpoint is configured.
QUrl endpoint_url()
{
    const QString endpoint = deployment_value(QStringLiteral("CrashReport"), QStringLiteral("endpoint"));
    if (endpoint.isEmpty())
        return {};
    QUrl url(endpoint);
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/entries/breakpad"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("apikey"), api_key());
    url.setQuery(query);
    return url;
}

QHttpPart text_part(const QString &name, const QString &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value.toUtf8());
    return part;
}

QHttpPart file_part(QFile *file)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                       .arg(dump_file_field, QFileInfo(file->fileName()).fileName()));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    part.setBodyDevice(file);
    return part;
}

QNetworkRequest form_request(const QUrl &url, const QHttpMultiPart &form)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray(QByteArray("multipart/form-data; boundary=") + form.boundary()));
    request.setTransferTimeout(network_silence_ms());
    return request;
}

/// An error's name, never its text: that may carry the address, and so the key.
QString error_name(QNetworkReply::NetworkError error)
{
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}

/// A reply's error text without its address's query, which holds the key: an HTTP error's text
/// names the whole address.
QString error_text(const QNetworkReply *reply)
{
    QString text = reply->errorString();
    const QUrl url = reply->url();
    const QString bare = url.adjusted(QUrl::RemoveQuery).toString();
    for (const QString &address : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()})
        text.replace(address, bare);
    for (const QString &query : {url.query(QUrl::FullyDecoded), url.query(QUrl::FullyEncoded)})
        if (!query.isEmpty())
            text.replace(query, QString());
    return text;
}

void count_report(const QString &folder, const QString &code)
{
    // The day's reports and the last code; nothing limits them.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString path = find_file(folder, checkpoint_file);
    QFile previous(path);
    int count = 0;
    if (previous.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = previous.readAll().split('\n');
        if (lines.size() >= 2 && lines[0] == today.toLatin1())
            count = lines[1].toInt();
        previous.close();
    }
    QString error;
    if (!save_file(path, today.toLatin1() + '\n' + QByteArray::number(count + 1) + '\n' + code.toUtf8() + '\n', &error))
        log_line(QStringLiteral("Cannot store %1: %2").arg(path, error));
}

} // namespace

Raygun::Raygun() : m_network(new silence_limited_network_c(this))
{
    connect(m_network, &QNetworkAccessManager::finished, this, &Raygun::handleUploadFinished);
    // TLS errors fail the upload like any network error: nothing is ignored.
    connect(m_network, &QNetworkAccessManager::sslErrors, this, [](QNetworkReply *, const QList<QSslError> &) {});
}

Raygun *Raygun::instance()
{
    static Raygun *one = new Raygun;
    return one;
}

bool Raygun::initialize(const QString &dump_folder)
{
    m_dump_folder = dump_folder;
    if (!QDir().mkpath(dump_folder)) {
        qWarning().noquote() << "[Raygun::initialize]Failed_to_create_dump_directory: " + dump_folder;
        return false;
    }
    platform::crash_handler_settings settings;
    settings.folder = QDir::cleanPath(dump_folder).toStdString();
    settings.name = platform::crash_handler_settings::naming::dump_id;
    settings.open_failed_line = settings.write_failed_line =
        "[Raygun::minidump_callback]Failed_to_generate_minidump_file";
    // The crashed process does nothing but write the dump: a fresh process of the program
    // sends it, and is ended if it takes too long.
    if (!endpoint_url().isEmpty())
        settings.program = {QCoreApplication::applicationFilePath().toStdString(), send_argument};
    settings.program_limit_ms = wait_for_sender_ms;
    if (!platform::install_crash_handler(settings)) {
        qWarning().noquote() << "[Raygun::initialize]Failed_to_create_dump_directory: " + dump_folder;
        return false;
    }
    store_custom_data();
    qDebug() << "[Raygun::initialize]Breakpad_handler_initialized_successfully";
    log_line(QStringLiteral("Raygun::initialize_Ok"), true);
    m_initialised = true;
    return true;
}

void Raygun::setCustomData(const QString &key, const QString &value)
{
    m_custom_data.insert(key, value);
    store_custom_data();
}

void Raygun::removeCustomData(const QString &key)
{
    if (m_custom_data.remove(key))
        store_custom_data();
}

void Raygun::store_custom_data()
{
    if (m_dump_folder.isEmpty())
        return;
    QJsonObject fields;
    for (auto entry = m_custom_data.cbegin(); entry != m_custom_data.cend(); ++entry)
        fields.insert(entry.key(), entry.value());
    const QString path = find_file(QDir(m_dump_folder).filePath(custom_data_file));
    QString error;
    if (!save_file(path, QJsonDocument(fields).toJson(QJsonDocument::Compact),
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner, &error))
        log_line(QStringLiteral("Cannot store %1: %2").arg(path, error));
}

bool Raygun::send_crash_report(const QString &dump_file)
{
    qDebug() << "Raygun::minidump_callback_0";
    log_line(QStringLiteral("Raygun::minidump_callback_0"), true);
    log_line(QStringLiteral("Raygun::minidump_callback_1"));
    const QFileInfo dump(dump_file);
    const QString folder = data_dir() + QStringLiteral("dmp/raygun/");
    // Only a dump of the suite's own folder is sent.
    if (!dump.exists() || dump.suffix() != QStringLiteral("dmp") ||
        QDir::cleanPath(dump.absolutePath()) != QDir::cleanPath(folder)) {
        qDebug() << "[Raygun::minidump_callback] ERROR: Dump file does not exist!";
        return false;
    }
    qDebug().noquote() << "[Raygun::minidump_callback] Dump_file_exists, size:" << dump.size()
                       << "bytes. file_name:" << dump.absoluteFilePath();
    log_line(QStringLiteral("Raygun::minidump_callback_2"));

    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QFile stored(find_file(folder, custom_data_file));
    if (stored.open(QIODevice::ReadOnly)) {
        const QJsonObject fields = QJsonDocument::fromJson(stored.readAll()).object();
        for (auto field = fields.begin(); field != fields.end(); ++field)
            form->append(text_part(field.key(), field.value().toString()));
    }
    auto *file = new QFile(dump.absoluteFilePath(), form);
    if (!file->open(QIODevice::ReadOnly)) {
        delete form;
        qDebug() << "[Raygun::minidump_callback] Failed to send crash report";
        log_line(QStringLiteral("Raygun::minidump_callback_7_RESULT_FAILED"), true);
        return false;
    }
    form->append(file_part(file));

    QNetworkAccessManager network;
    QNetworkRequest request = form_request(endpoint_url(), *form);
    request.setTransferTimeout(send_limit_ms);
    std::unique_ptr<QNetworkReply> reply(network.post(request, form));
    form->setParent(reply.get());
    QEventLoop wait;
    QObject::connect(reply.get(), &QNetworkReply::finished, &wait, &QEventLoop::quit);
    if (!reply->isFinished())
        wait.exec();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply that met its limit on silence was aborted, and has no body to read.
    const QString code = QString::fromUtf8(reply->isOpen() ? reply->readAll() : QByteArray()).trimmed();
    send_result result = send_result::failed;
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        result = send_result::succeeded;
    else if (status == 400)
        result = send_result::rejected;
    switch (result) {
    case send_result::rejected:
        qDebug() << "[Raygun::minidump_callback] Crash report was rejected by the server";
        log_line(QStringLiteral("Raygun::minidump_callback_5_RESULT_REJECTED"), true);
        break;
    case send_result::succeeded:
        qDebug().noquote() << "[Raygun::minidump_callback] Crash report sent successfully. Report code:" << code;
        log_line(QStringLiteral("Raygun::minidump_callback_4_RESULT_SUCCEEDED"), true);
        break;
    case send_result::throttled:
        qDebug() << "[Raygun::minidump_callback] Crash report was throttled (too many reports)";
        log_line(QStringLiteral("Raygun::minidump_callback_6_RESULT_THROTTLED"), true);
        break;
    case send_result::failed:
        qDebug() << "[Raygun::minidump_callback] Failed to send crash report";
        log_line(QStringLiteral("Raygun::minidump_callback_7_RESULT_FAILED"), true);
        break;
    }
    if (result != send_result::succeeded)
        qDebug().noquote() << "[Raygun::minidump_callback] report_code: " + code << ", result_enum:" << int(result)
                           << ", error:" << error_name(reply->error());
    count_report(folder, code);
    // The dump stays in the folder.
    return result == send_result::succeeded;
}

void Raygun::uploadCrashReports()
{
    const QDir folder(m_dump_folder);
    if (m_dump_folder.isEmpty() || !folder.exists()) {
        qDebug().noquote() << "[Raygun::uploadCrashReports] Dump directory does not exist: " + m_dump_folder;
        return;
    }
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.dmp")}, QDir::Files);
    qDebug().noquote() << "[Raygun::uploadCrashReports]Found " + QString::number(files.size()) +
                              " dump files to upload";
    if (files.isEmpty()) {
        qDebug() << "[Raygun::uploadCrashReports] No dump files to upload";
        return;
    }
    const QUrl url = endpoint_url();
    for (const QFileInfo &dump : files) {
        qDebug().noquote() << "[Raygun::uploadCrashReports]Attempting to upload: " + dump.absoluteFilePath();
        if (url.isEmpty())
            continue;
        auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        form->append(text_part(QStringLiteral("apiKey"), api_key()));
        for (auto entry = m_custom_data.cbegin(); entry != m_custom_data.cend(); ++entry) {
            qDebug().noquote() << "[Raygun::uploadCrashReports] Adding form data: " + entry.key() + " = " +
                                      entry.value();
            form->append(text_part(entry.key(), entry.value()));
        }
        form->append(text_part(QStringLiteral("desc123"), QStringLiteral("Crash Report")));
        auto *file = new QFile(dump.absoluteFilePath(), form);
        if (!file->open(QIODevice::ReadOnly)) {
            qDebug().noquote() << "[Raygun::uploadCrashReports] Failed to open file: " + dump.absoluteFilePath() +
                                      " - " + file->errorString();
            delete form;
            continue;
        }
        form->append(file_part(file));
        QNetworkReply *reply = m_network->post(form_request(url, *form), form);
        form->setParent(reply);
        connect(reply, &QNetworkReply::errorOccurred, this, [reply](QNetworkReply::NetworkError error) {
            qDebug().noquote() << "[Raygun::uploadCrashReports] Network error occurred: " + error_name(error) + " - " +
                                      error_text(reply);
        });
        connect(reply, &QNetworkReply::uploadProgress, this,
                [](qint64 sent, qint64 total) {
                    if (total > 0)
                        qDebug().noquote()
                            << QStringLiteral("[Raygun::uploadCrashReports] Upload progress: %1/%2 (%3%)")
                                   .arg(sent)
                                   .arg(total)
                                   .arg(sent * 100 / total);
                    else
                        qDebug().noquote()
                            << QStringLiteral("[Raygun::uploadCrashReports] Upload progress: %1 bytes sent").arg(sent);
                });
    }
}

void Raygun::handleUploadFinished(QNetworkReply *reply)
{
    const QString body = QString::fromUtf8(reply->isOpen() ? reply->readAll() : QByteArray());
    if (reply->error() != QNetworkReply::NoError) {
        qDebug().noquote() << "[Raygun::handleUploadFinished] Failed to upload crash report: " + error_text(reply);
        qDebug().noquote() << "[Raygun::handleUploadFinished] HTTP status code: " +
                                  reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString();
        qDebug().noquote() << "[Raygun::handleUploadFinished] Response: " + body;
    } else {
        qDebug().noquote() << "[Raygun::handleUploadFinished] Upload successful. Response: " + body;
        qDebug() << "[Raygun::handleUploadFinished] Successfully uploaded crash report. Checking if file should be "
                    "deleted";
    }
    reply->deleteLater();
}
