#include "server/eula/eula_handler.h"
#include "server/common/cache_file.h"
#include "server/common/server_connection.h"
#include "server/eula/eula_overlay_fm.h"
#include "server/eula/eula_text.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

const QString eula_path = QStringLiteral("/orvex2/eula.json");
const QString date_pattern = QStringLiteral("yyyy-MM-dd");
const QString prefix = QStringLiteral("EULA : ");
constexpr int status_not_modified_release = 404;

QString cache_path()
{
    return find_file(eula_dir(), QStringLiteral("eula.json"));
}

QString confirmation_path()
{
    return find_file(eula_dir(), QStringLiteral("confirmation.ini"));
}

/// The release and text of an agreement, when it has both as non-empty strings.
bool usable_agreement(const QJsonObject &object)
{
    const QJsonValue release = object.value(QLatin1String("Release"));
    const QJsonValue content = object.value(QLatin1String("Content"));
    return release.isString() && content.isString() && !release.toString().isEmpty() && !content.toString().isEmpty() &&
           QDate::fromString(release.toString(), date_pattern).isValid();
}

} // namespace

eula_handler_c::eula_handler_c(interface_i *kernel, QObject *parent)
    : QObject(parent), m_kernel(kernel),
      m_connection(std::make_unique<server_connection_c>(eula_path, QStringLiteral("EULA"), false))
{
    connect(m_connection->network(), &QNetworkAccessManager::finished, this, &eula_handler_c::server_reply_finish);
    load_state();
}

eula_handler_c::~eula_handler_c()
{
    if (m_overlay)
        m_overlay->deleteLater();
}

bool eula_handler_c::is_overlay_open() const
{
    return m_overlay;
}

bool eula_handler_c::is_configured() const
{
    return m_connection->environment().configured();
}

bool eula_handler_c::load_cache()
{
    QFile file(cache_path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (document.isNull() || error.error != QJsonParseError::NoError) {
        qDebug().noquote() << "JSON parse failed :" << error.errorString();
        return false;
    }
    const QJsonObject object = document.object();
    if (object.value(QLatin1String("Release")).isString())
        m_release = object.value(QLatin1String("Release")).toString();
    else
        m_connection->write_log(QStringLiteral("EULA JSON doesn't containt Release or it is not a String"));
    if (object.value(QLatin1String("Content")).isString())
        m_content = object.value(QLatin1String("Content")).toString();
    else
        m_connection->write_log(QStringLiteral("EULA JSON doesn't containt Content or it is not a String"));
    return !m_release.isEmpty() && !m_content.isEmpty();
}

void eula_handler_c::load_state()
{
    const bool loaded = load_cache();
    if (!QFileInfo::exists(confirmation_path())) {
        m_connection->write_log(QStringLiteral("EULA confirmation.ini doesn't exist."));
        return;
    }
    settings_file confirmation(confirmation_path());
    const QString stored_release = confirmation.value({}, QStringLiteral("Release")).toString();
    const int agree = confirmation.value({}, QStringLiteral("Agree"), 0).toInt();
    const QDate stored_date = QDate::fromString(stored_release, date_pattern);
    if (!loaded) {
        m_connection->write_log(QStringLiteral("Parse EULA json failed!."));
        return;
    }
    const QDate cached_date = QDate::fromString(m_release, date_pattern);
    if (!cached_date.isValid()) {
        m_connection->write_log(
            QStringLiteral("Can't convert EULA release date from json, source string : %1").arg(m_release));
        return;
    }
    m_agreed = stored_date.isValid() && cached_date == stored_date && agree == 1;
    if (cached_date != stored_date && agree == 1)
        m_connection->write_log(QStringLiteral("Previous EULA is out of date, previous date : %1, current date : %2")
                                    .arg(stored_release, m_release));
    m_connection->write_log(QStringLiteral("EULA confirm status : %1").arg(m_agreed ? 1 : 0));
}

void eula_handler_c::request_eula_datas()
{
    m_connection->start_lookup(lookup_texts::with_prefix(prefix), [this](bool found) {
        if (found)
            on_lookup_host_finish();
    });
}

void eula_handler_c::on_lookup_host_finish()
{
    m_connection->write_log(prefix + QStringLiteral("Ready request EULA datas."));
    header_list headers = m_connection->key_headers("Accept-Version", "Accept-Key");
    headers.append({"Accept-Language", current_language_code().toUtf8()});
    if (!m_release.isEmpty())
        headers.append({"Accept-Release", m_release.toUtf8()});
    m_connection->note_posted(m_connection->network()->get(m_connection->request(m_connection->url(), headers)),
                              prefix);
}

void eula_handler_c::server_reply_finish(QNetworkReply *f_reply)
{
    reply_ptr reply(f_reply);
    if (reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The server answers 404 when the release sent is the current one. Without a cached
        // agreement there is nothing that could be current: the check stays open.
        if (status == status_not_modified_release && !m_release.isEmpty() && !m_content.isEmpty()) {
            m_checked = true;
            m_connection->write_log(QStringLiteral("The EULA is the latest version, date : %1").arg(m_release));
            Q_EMIT EULA_confirm_finish(m_agreed);
            return;
        }
        m_connection->write_log(QStringLiteral("Request EULA failed, Error : %1, code = %2 : %1")
                                    .arg(reply->errorString())
                                    .arg(int(reply->error())));
        return;
    }
    if (!m_connection->reply_from(reply.get(), m_connection->url(),
                                  prefix + QStringLiteral("Unknown server reply from url : ")))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    // Only a whole agreement replaces the cached one and asks again; anything else changes
    // nothing and leaves the check open.
    if (!document.isObject() || !usable_agreement(document.object())) {
        m_connection->write_log(prefix + QStringLiteral("Received EULA without a release and a content."));
        return;
    }
    if (!store_json_file(cache_path(), document))
        return;
    m_checked = true;
    m_agreed = false;
    load_cache();
    Q_EMIT EULA_confirm_finish(false);
}

void eula_handler_c::show_eula_overlay()
{
    if (m_overlay)
        return;
    m_overlay = new eula_overlay_fm_c(nullptr);
    connect(m_overlay, &eula_overlay_fm_c::user_close_eula_overlay, m_overlay,
            [this](bool agree) { save_confirmation(agree); });
    m_overlay->show_overlay(m_release, m_content);
}

void eula_handler_c::save_confirmation(bool agree)
{
    if (!m_overlay)
        return;
    m_agreed = agree;
    settings_file confirmation(confirmation_path());
    confirmation.set_value({}, QStringLiteral("Release"), m_release);
    confirmation.set_value({}, QStringLiteral("Agree"), agree ? 1 : 0);
    if (!confirmation.sync())
        m_connection->write_log(QStringLiteral("Cannot write %1").arg(confirmation_path()));
    Q_EMIT EULA_confirm_finish(m_agreed);
    if (m_overlay) {
        m_overlay->deleteLater();
        m_overlay = nullptr;
    }
}
