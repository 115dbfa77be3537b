#include "update/change_log.h"
#include "server/common/server_connection.h"
#include "shared/file_save.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/overlay_interfaces.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

const QString prefix = QStringLiteral("ChangeLog : ");

} // namespace

change_log_c::change_log_c()
    : m_connection(std::make_unique<server_connection_c>(QString(), QStringLiteral("ChangeLog"), false))
{
    connect(m_connection->network(), &QNetworkAccessManager::finished, this, &change_log_c::server_reply_finish);
    subscribe_messages(this, {MSG_SHOW_CHANGE_LOG});
}

change_log_c::~change_log_c()
{
    unsubscribe_messages(this);
    m_connection->network()->disconnect(this);
    if (change_log_overlay_fm_c *overlay = m_overlay) {
        m_overlay = nullptr;
        if (auto *host = overlay_form_c::host(false))
            host->close_form(overlay);
        delete overlay;
    }
}

void *change_log_c::query_interface(const iid &asked)
{
    return answer_query<msg_observer_i>(this, asked);
}

QString change_log_c::notes_path()
{
    return find_file(change_log_dir(), QStringLiteral("ReleaseNotes.json"));
}

QString change_log_c::hash_path()
{
    return find_file(change_log_dir(), QStringLiteral("change_log.ini"));
}

void change_log_c::set_release_notes(const QString &link, const QString &hash)
{
    m_link = link;
    m_hash = hash;
}

void change_log_c::check_release_notes()
{
    if (m_link.isEmpty() || m_hash.isEmpty()) {
        m_connection->write_log(prefix + QStringLiteral("release notes link length or hash is 0."));
        return;
    }
    if (QFileInfo::exists(notes_path()) && read_settings_string(hash_path(), QStringLiteral("hash")) == m_hash) {
        qDebug() << "There is no newer change log available.";
        return;
    }
    m_connection->start_lookup(lookup_texts::with_prefix(prefix), [this](bool found) {
        if (!found)
            return;
        m_connection->write_log(prefix + QStringLiteral("Ready request release notes."));
        request_release_notes();
    });
}

void change_log_c::request_release_notes()
{
    const QUrl url = QUrl(m_link, QUrl::TolerantMode);
    // The API key goes only to an https address.
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty()) {
        m_connection->write_log(prefix + QStringLiteral("release note link isn't an https address : %1").arg(m_link));
        return;
    }
    QNetworkReply *reply = m_connection->network()->get(
        m_connection->request(url, m_connection->key_headers("accept-version", "accept-key")));
    m_connection->note_posted(reply, prefix);
}

void change_log_c::server_reply_finish(QNetworkReply *f_reply)
{
    const reply_ptr reply(f_reply);
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "Error:" << reply->errorString();
        return;
    }
    if (!m_connection->reply_from(reply.get(), QUrl(m_link, QUrl::TolerantMode),
                                  prefix + QStringLiteral("Unknown server reply from url : ")))
        return;
    // Only notes that read as a document replace the stored ones, and only then is their hash kept.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() || document.object().isEmpty()) {
        m_connection->write_log(prefix + QStringLiteral("release notes are not a JSON object, the stored ones stay."));
        return;
    }
    QString reason;
    if (!save_file(notes_path(), document.toJson(QJsonDocument::Indented), &reason)) {
        m_connection->write_log(prefix + QStringLiteral("can't write %1: %2").arg(notes_path(), reason));
        return;
    }
    QFile::setPermissions(hash_path(), QFile::ReadOwner | QFile::WriteOwner);
    write_settings_string(hash_path(), QStringLiteral("hash"), m_hash);
    post_message(MSG_CHANGE_LOG_DOWNLOADED);
}

void change_log_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id != MSG_SHOW_CHANGE_LOG || m_overlay)
        return;
    QDataStream stream(payload);
    qint16 type = 0;
    stream >> type;
    m_overlay = new change_log_overlay_fm_c(this);
    m_overlay->show_overlay(u16(type));
}

void change_log_c::on_overlay_closed()
{
    if (change_log_overlay_fm_c *overlay = m_overlay) {
        m_overlay = nullptr;
        overlay->deleteLater();
    }
}
