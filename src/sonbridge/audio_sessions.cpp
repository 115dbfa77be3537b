#include "audio_sessions.h"
#include "icon_finder.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <cmath>
#include <cstring>

audio_sessions_c::audio_sessions_c(QObject *, QObject *parent) : QObject(parent), m_icons(new icon_finder_c(this))
{
    connect(m_icons, &icon_finder_c::iconReady, this, &audio_sessions_c::iconReady);
    // The server's reports come on its thread; they are handled here, on the monitor's.
    QPointer<audio_sessions_c> self(this);
    platform::audio_streams_i::handlers on_event;
    on_event.added = [self](const platform::audio_stream &s) {
        QMetaObject::invokeMethod(
            self, [self, s] { self->add_session(s); }, Qt::QueuedConnection);
    };
    on_event.removed = [self](std::uint32_t id) {
        QMetaObject::invokeMethod(
            self, [self, id] { self->remove_session(id); }, Qt::QueuedConnection);
    };
    on_event.changed = [self](const platform::audio_stream &s) {
        QMetaObject::invokeMethod(
            self,
            [self, s] {
                for (const session_entry &e : self->m_sessions)
                    if (e.stream == s.id)
                        Q_EMIT self->volumeChanged(e.key, float(s.level));
            },
            Qt::QueuedConnection);
    };
    on_event.unavailable = [self] {
        QMetaObject::invokeMethod(
            self, [] { qWarning() << "audio_sessions_c: no sound server or no default output"; }, Qt::QueuedConnection);
    };
    // Waits for nothing: the sessions are added as the server tells of them, however late it
    // answers.
    m_streams = platform::audio_streams_i::open(on_event);
}

audio_sessions_c::~audio_sessions_c()
{
    // The connection goes first, so that no report reaches the monitor afterwards.
    m_streams.reset();
}

void audio_sessions_c::add_session(const platform::audio_stream &s)
{
    for (const session_entry &e : m_sessions)
        if (e.stream == s.id) {
            qDebug() << "audio_sessions_c: ignored duplicate session";
            return;
        }
    session_entry e;
    e.stream = s.id;
    e.key =
        s.application_id.empty() ? QStringLiteral("session_%1").arg(s.id) : QString::fromStdString(s.application_id);
    e.image_path = QString::fromStdString(s.program);
    e.icon_path = QString::fromStdString(s.icon).trimmed();
    if (s.system_sounds)
        e.name = QStringLiteral("SystemVolume");
    else if (!s.name.empty())
        e.name = QString::fromStdString(s.name);
    else if (!e.image_path.isEmpty())
        e.name = QFileInfo(e.image_path).completeBaseName();
    else
        e.name = QStringLiteral("(no name)");
    m_sessions.push_back(e);
    m_icons->request_icon(e.key, e.image_path, e.icon_path);
    QPointer<audio_sessions_c> self(this);
    const QString key = e.key;
    const float level = float(s.level);
    QMetaObject::invokeMethod(
        this,
        [self, key, level] {
            Q_EMIT self->audio_session_created(key);
            Q_EMIT self->volumeChanged(key, level);
        },
        Qt::QueuedConnection);
    qDebug() << "audio_sessions_c: added session:" << e.key << e.name;
}

void audio_sessions_c::remove_session(std::uint32_t stream)
{
    // The session that ended, not the first that shares its key.
    for (auto i = m_sessions.begin(); i != m_sessions.end(); ++i)
        if (i->stream == stream) {
            const QString key = i->key;
            m_sessions.erase(i);
            qDebug() << "audio_sessions_c: removed session by aumid:" << key;
            QPointer<audio_sessions_c> self(this);
            QMetaObject::invokeMethod(
                this, [self, key] { Q_EMIT self->audio_session_removed(key); }, Qt::QueuedConnection);
            return;
        }
}

const audio_sessions_c::session_entry *audio_sessions_c::first(const QString &key) const
{
    for (const session_entry &e : m_sessions)
        if (e.key == key)
            return &e;
    return nullptr;
}

QIcon audio_sessions_c::icon(const QString &key) const
{
    const session_entry *e = first(key);
    return e ? e->icon : QIcon();
}

QMap<QString, QString> audio_sessions_c::names() const
{
    QMap<QString, QString> names;
    for (const session_entry &e : m_sessions)
        names.insert(e.key, e.name);
    return names;
}

int audio_sessions_c::volume(const QString &key) const
{
    const session_entry *e = first(key);
    const auto s = e && m_streams ? m_streams->stream(e->stream) : std::nullopt;
    return s ? int(std::lround(s->level * 100.0)) : -1;
}

bool audio_sessions_c::is_muted(const QString &key) const
{
    const session_entry *e = first(key);
    const auto s = e && m_streams ? m_streams->stream(e->stream) : std::nullopt;
    return s && s->muted;
}

void audio_sessions_c::set_volume(const QString &key, int percent)
{
    const session_entry *e = first(key);
    if (!e || !m_streams)
        return;
    const float level = float(percent / 100.0);
    if (const int code = m_streams->set_level(e->stream, level)) {
        qDebug() << "SetMasterVolume failed. HRESULT=" << QStringLiteral("0x%1").arg(uint(code), 8, 16, QChar(u'0'));
        qDebug() << "Reason:" << QString::fromLocal8Bit(std::strerror(code));
    }
}

void audio_sessions_c::set_mute(const QString &key, bool mute)
{
    if (const session_entry *e = first(key); e && m_streams)
        m_streams->set_muted(e->stream, mute);
}

void audio_sessions_c::iconReady(const QString &f_aumid, const QIcon &f_icon)
{
    for (session_entry &e : m_sessions)
        if (e.key == f_aumid) {
            e.icon = f_icon;
            return;
        }
}
