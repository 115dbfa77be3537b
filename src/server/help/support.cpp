#include "server/help/support.h"
#include "server/common/server_connection.h"
#include "server/help/system_reports.h"
#include "shared/custom_event.h"
#include "shared/device_interfaces.h"
#include "shared/file_save.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QThreadPool>
#include <QtConcurrent>

#include "platform/file_names.h"

namespace {

const QString form_path = QStringLiteral("/orvex2/support/form/%1");
const QString prefix = QStringLiteral("Support : ");
constexpr int default_product_id = 319;
constexpr u16 suite_type = 1;
constexpr u16 left_out_category = 5;
/// How often a waiting task looks whether the client is going away.
constexpr int stop_check_ms = 200;

enum event_type {
    system_report_done = 1000,
    display_report_done = 1001,
    logs_copied = 1002,
    dumps_copied = 1003,
    profiles_exported = 1004,
    archive_packed = 1005,
};
constexpr int collection_events[] = {system_report_done, display_report_done, logs_copied, profiles_exported,
                                     dumps_copied};

// clang-format off
const std::pair<const char *, const char *> extension_rows[] = {
    {".jpeg", "image/jpeg"},
    {".jpg",  "image/jpeg"},
    {".png",  "image/png"},
    {".gif",  "image/gif"},
    {".tif",  "image/tiff"},
    {".bmp",  "image/bmp"},
    {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {".doc",  "application/msword"},
    {".txt",  "text/plain"},
    {".pdf",  "application/pdf"},
    {".zip",  "application/zip"},
    {".rar",  "application/vnd.rar"},
    {".7z",   "application/x-7z-compressed"},
    {".mp4",  "video/mp4"},
    {".mov",  "video/quicktime"},
    {".avi",  "video/x-msvideo"},
    {".mkv",  "video/x-matroska"},
    {".wmv",  "video/x-ms-wmv"},
};
// clang-format on

QString dump_dir()
{
    return data_dir() + QStringLiteral("dmp/");
}

u16 current_language()
{
    auto *language = kernel_part<language_mgr_i>();
    return language ? language->language() : 0;
}

/// A file name as a form-data header may carry it: quotes and line breaks escaped.
QString escaped_file_name(QString name)
{
    name.replace(u'"', QLatin1String("%22"));
    name.replace(u'\r', QLatin1String("%0D"));
    name.replace(u'\n', QLatin1String("%0A"));
    return name;
}

constexpr auto owner_only_folder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

/// The dump files in `dumps` of which `copies` holds a copy, and nothing else: not the folders,
/// not what the crash reports keep beside their dumps, not a dump that came after the copy.
QStringList copied_dumps(const QString &dumps, const QString &copies)
{
    QStringList found_dumps;
    const QDir copied(copies);
    QDirIterator found(copies, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QFileInfo copy(found.next());
        if (copy.suffix().compare(QLatin1String("dmp"), Qt::CaseInsensitive) == 0)
            found_dumps << QDir(dumps).filePath(copied.relativeFilePath(copy.filePath()));
    }
    return found_dumps;
}

bool write_text(const QString &path, const QString &text)
{
    return save_file(path, text.toUtf8());
}

/// Runs the archiver; ends it when the client goes. True when it reported success.
bool run_archiver(const QString &program, const QStringList &arguments, const std::atomic<bool> &stopping)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    QByteArray output;
    while (!process.waitForFinished(stop_check_ms)) {
        output += process.readAll();
        if (stopping || process.state() == QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return false;
        }
    }
    output += process.readAll();
    return output.contains("Everything is Ok");
}

} // namespace

support_c::support_c(interface_i *kernel)
    : m_kernel(kernel), m_connection(std::make_unique<server_connection_c>(form_path, QStringLiteral("SUPPORT"), true))
{
    for (const auto &[extension, type] : extension_rows)
        m_extension_table.insert(QLatin1String(extension), QLatin1String(type));
    connect(m_connection->network(), &QNetworkAccessManager::finished, this, &support_c::server_reply_finish);
}

support_c::~support_c()
{
    *m_stopping = true;
    for (QFuture<void> &task : m_tasks)
        task.waitForFinished();
}

void *support_c::query_interface(const iid &asked)
{
    return answer_query<support_i>(this, asked);
}

QString support_c::staging_dir()
{
    return data_dir() + QStringLiteral("Support/");
}

QString support_c::archive_path()
{
    return find_file(data_dir(), QStringLiteral("Support.7z"));
}

QString support_c::archiver()
{
    return archiver_path();
}

template <class F>
void support_c::run_task(F job)
{
    m_tasks.removeIf([](const QFuture<void> &task) { return task.isFinished(); });
    m_tasks.append(QtConcurrent::run(QThreadPool::globalInstance(), std::move(job)));
}

void support_c::send(u16 product_type, QString name, QString email, QString message, QList<QString> attachments,
                     bool include_logs)
{
    m_product_type = product_type;
    m_name = std::move(name);
    m_email = std::move(email);
    m_message = std::move(message);
    m_attachments = std::move(attachments);
    m_include_logs = include_logs;
    m_archive_packed = false;
    m_packed_dumps.clear();
    m_busy = true;
    post_message(MSG_SUPPORT_SENDING);
    if (!include_logs) {
        start_server_lookup();
        return;
    }
    start_collecting();
}

void support_c::start_collecting()
{
    // It holds copies of the dumps: its user's alone.
    if (!make_staging_dir(staging_dir()))
        m_connection->write_log(prefix + QStringLiteral("Cannot make %1").arg(staging_dir()));
    for (int type : collection_events)
        m_marks[type] = false;
    const QString staging = staging_dir();
    const QString screens = screens_report();
    run_task([this, staging] {
        collect_msinfo(staging);
        post_custom_event(this, system_report_done);
    });
    run_task([this, staging, screens] {
        collect_dxdiag(staging, screens);
        post_custom_event(this, display_report_done);
    });
    // The folders are named here: the tasks share nothing with the rest of the program.
    const QString logs = data_dir() + QStringLiteral("Log/");
    run_task([this, logs, staging] {
        collect_logs(logs, staging);
        post_custom_event(this, logs_copied);
    });
    const QString dumps = dump_dir();
    run_task([this, dumps, staging] {
        collect_dumps(dumps, staging);
        post_custom_event(this, dumps_copied);
    });
    export_profiles();
}

void support_c::export_profiles()
{
    auto *modules = service<module_mgr_i>();
    device_module_i *module = modules ? modules->find_module(m_product_type) : nullptr;
    if (!module && modules) {
        const u16 master = get_master_type(m_product_type);
        for (u16 type : modules->loaded_types()) {
            if (get_master_type(type) == master && (module = modules->find_module(type)))
                break;
        }
    }
    if (auto *usage = query<generic_usage_i>(module)) {
        const QString device = get_device_name(m_product_type);
        const QString folder = staging_dir() + QStringLiteral("Profiles/") + device + u'/';
        QDir().mkpath(folder);
        QByteArray data;
        QDataStream stream(&data, QIODevice::WriteOnly);
        stream << folder;
        if (!usage->trigger(QStringLiteral("ExportProfiles"), data))
            log_line(QStringLiteral("%1 doesn't support to export profiles").arg(device), true);
    }
    post_custom_event(this, profiles_exported);
}

void support_c::customEvent(QEvent *event)
{
    const int type = event->type();
    if (type >= system_report_done && type <= profiles_exported) {
        m_marks[type] = true;
        start_pack_when_collected();
    } else if (type == archive_packed) {
        m_marks.clear();
        const QVariant packed = static_cast<custom_event_c *>(event)->payload();
        m_archive_packed = packed.isValid();
        m_packed_dumps = packed.toStringList();
        start_server_lookup();
    }
}

void support_c::start_pack_when_collected()
{
    for (int type : collection_events)
        if (!m_marks.value(type))
            return;
    const QString archive = archive_path();
    const QString staging = staging_dir();
    const QString dumps = dump_dir();
    const QString program = archiver();
    auto stopping = m_stopping;
    run_task([this, archive, staging, dumps, program, stopping] {
        const auto packed = pack_support_archive(program, archive, staging, dumps, *stopping);
        post_custom_event_value(this, archive_packed, packed ? QVariant(*packed) : QVariant());
    });
}

void support_c::collect_msinfo(const QString &staging)
{
    write_text(staging + QStringLiteral("MSInfo.nfo"), system_report());
}

void support_c::collect_dxdiag(const QString &staging, const QString &screens)
{
    write_text(staging + QStringLiteral("DxDiag.txt"), display_report(screens));
}

void support_c::collect_logs(const QString &logs, const QString &staging)
{
    if (QDir(logs).exists())
        copy_dir(logs, staging + QStringLiteral("Log/"));
}

void support_c::collect_dumps(const QString &dumps, const QString &staging)
{
    if (QDir(dumps).exists())
        copy_dir(dumps, staging + QStringLiteral("DMP/"));
}

std::optional<QStringList> support_c::pack_support_archive(const QString &program, const QString &archive,
                                                           const QString &staging, const QString &dumps,
                                                           const std::atomic<bool> &stopping)
{
    QFile::remove(archive);
    // The archive holds the dumps' bytes, which are their user's alone: the archiver writes it in
    // a folder of the user's alone, and it comes beside the staging folder only with its user's
    // permissions, so that nobody else can open it on the way.
    const QString packing = QFileInfo(archive).absolutePath() + QStringLiteral("/Support.packing/");
    const QString packed_file = packing + QFileInfo(archive).fileName();
    QDir(packing).removeRecursively();
    const bool packed =
        QDir().mkdir(packing, owner_only_folder) &&
        run_archiver(program, {QStringLiteral("a"), packed_file, staging + u'*', QStringLiteral("-mx=5")}, stopping) &&
        QFile::setPermissions(packed_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
        QFile::rename(packed_file, archive);
    QDir(packing).removeRecursively();
    // The dumps stay until the server has taken the archive that holds them: a send that fails
    // leaves them for the next one, whose packing removes this archive.
    const QStringList held = copied_dumps(dumps, staging + QStringLiteral("DMP/"));
    QDir(staging).removeRecursively();
    if (!packed || !QFileInfo::exists(archive))
        return std::nullopt;
    return held;
}

bool support_c::make_staging_dir(const QString &staging)
{
    // What an earlier attempt left is not sent again.
    QDir(staging).removeRecursively();
    const QString parent = QFileInfo(QDir::cleanPath(staging)).absolutePath();
    return QDir().mkpath(parent) && QDir().mkdir(staging, owner_only_folder);
}

void support_c::start_server_lookup()
{
    const bool started = m_connection->start_lookup(lookup_texts::with_prefix(prefix), [this](bool found) {
        if (found)
            on_lookup_host_finish();
        else
            end_attempt();
    });
    if (!started && !m_connection->environment().configured())
        end_attempt();
}

void support_c::end_attempt()
{
    m_busy = false;
}

int support_c::product_id_for_type(u16 type)
{
    if (!comp_creator())
        return default_product_id;
    const QString path = find_file(faq_dir() + get_type_name(type) + u'/',
                                   get_faq_file_language(current_language()) + QStringLiteral(".ini"));
    if (!QFileInfo::exists(path))
        return default_product_id;
    return settings_file(path).value({}, QStringLiteral("Id"), 0).toInt();
}

QJsonObject support_c::devices_json()
{
    QJsonObject devices;
    auto *modules = service<module_mgr_i>();
    if (!modules || !get_settings_tool())
        return devices;
    const QList<u16> vendors = get_supported_vids();
    auto add = [&](const QList<u16> &types, const char *value) {
        for (u16 type : types) {
            const u16 vendor = get_type_vid(type);
            if (!vendors.contains(vendor) || (get_device_category(type) == left_out_category && type != suite_type))
                continue;
            const QString key = QString::number(get_type_pid(type), 16) + u'|' + QString::number(vendor, 16);
            if (!devices.contains(key))
                devices.insert(key, QLatin1String(value));
        }
    };
    add(modules->loaded_types(), "1");
    add(modules->available_types(), "0");
    return devices;
}

QJsonObject support_c::build_form_json() const
{
    return {{QStringLiteral("Name"), m_name},
            {QStringLiteral("Email"), m_email},
            {QStringLiteral("Message"), m_message},
            {QStringLiteral("softwareVersion"), get_dll_version(suite_type)},
            {QStringLiteral("Product"), product_id_for_type(m_product_type)},
            {QStringLiteral("Devices"), devices_json()}};
}

QString support_c::mime_type_of(const QString &path) const
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return QStringLiteral("text/plain");
    return m_extension_table.value(name.mid(dot), QStringLiteral("text/plain"));
}

QHttpMultiPart *support_c::build_form(const QByteArray &encrypted_json)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart data;
    data.setRawHeader("Content-Disposition", "form-data; name=\"Data\"");
    data.setBody(encrypted_json);
    form->append(data);

    auto add_file = [&](const QString &path, const QString &disposition) {
        auto *file = new QFile(path, form);
        if (!file->open(QIODevice::ReadOnly)) {
            m_connection->write_log(prefix + QStringLiteral("Cannot read %1, it is left out").arg(path));
            delete file;
            return false;
        }
        QHttpPart part;
        part.setRawHeader("Content-Type", mime_type_of(path).toUtf8());
        part.setRawHeader("Content-Disposition", disposition.arg(escaped_file_name(path)).toUtf8());
        part.setBodyDevice(file);
        form->append(part);
        return true;
    };
    for (const QString &path : std::as_const(m_attachments))
        add_file(path, QStringLiteral("form-data; name=\"File[]\"; filename=\"%1\""));
    // Dumps that the request does not carry stay for the next one.
    if (m_include_logs && m_archive_packed &&
        !add_file(archive_path(), QStringLiteral("form-data; name=\"Log\"; filename=\"%1\"")))
        m_packed_dumps.clear();
    return form;
}

void support_c::on_lookup_host_finish()
{
    m_connection->write_log(prefix + QStringLiteral("Ready request support datas."));
    const QByteArray json = QJsonDocument(build_form_json()).toJson(QJsonDocument::Compact);
    const QByteArray encrypted = m_connection->encrypt_or_refuse(json, prefix);
    if (encrypted.isEmpty()) {
        end_attempt();
        return;
    }
    header_list headers = m_connection->key_headers("accept-version", "accept-key");
    headers.append({{"accept-aes", "true"}, {"accept-iv", m_connection->iv_header()}});
    QHttpMultiPart *form = build_form(encrypted);
    QNetworkReply *reply = m_connection->network()->post(m_connection->request(m_connection->url(), headers), form);
    form->setParent(reply);
    m_connection->write_log(prefix + QStringLiteral("Send encode json = %1").arg(QString::fromUtf8(json)));
    m_connection->note_posted(reply, prefix);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        m_connection->write_log(prefix + QStringLiteral("Sending data... Total : %1, Sent : %2").arg(total).arg(sent));
    });
}

void support_c::server_reply_finish(QNetworkReply *f_reply)
{
    reply_ptr reply(f_reply);
    end_attempt();
    if (!m_connection->reply_from(reply.get(), m_connection->url(),
                                  prefix + QStringLiteral("Unknown server reply from url : ")))
        return;
    const QString body = QString::fromUtf8(reply_body(reply.get()));
    qDebug().noquote() << "Support : Received Data = " + body;
    m_connection->write_log(prefix + QStringLiteral("Received server response : %1").arg(body));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only an answer of the server that took the request ends it well; the page then clears the form.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        m_connection->write_log(prefix +
                                QStringLiteral("Request failed, status %1 : %2").arg(status).arg(reply->errorString()));
        return;
    }
    if (m_include_logs) {
        QFile::remove(archive_path());
        // Sent: the dumps go; their folders stay, for a crash handler writes into the folder that
        // it prepared at its start.
        for (const QString &dump : std::as_const(m_packed_dumps))
            QFile::remove(dump);
        m_packed_dumps.clear();
    }
    post_message(MSG_SUPPORT_FINISHED);
}
