#include "gsmtc_mgr.h"
#include "pipe_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace {

constexpr int start_limit_ms = 3000;
constexpr int close_limit_ms = 3000;
constexpr int terminate_limit_ms = 2000;
constexpr int kill_limit_ms = 2000;

/// A decimal without exponent, which the helper reads whole: 0.00001, not 1e-05.
QString plain_decimal(double value)
{
    if (!std::isfinite(value))
        value = 1.0;
    QString text = QString::number(value, 'f', 17);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

} // namespace

gsmtc_mgr_c::gsmtc_mgr_c(QObject *parent) : QObject(parent), m_pipe(new PipeServer(this))
{
    connect(m_pipe, &PipeServer::logMessage, this, &gsmtc_mgr_c::log_message);
    connect(m_pipe, &PipeServer::clientConnected, this, [this] {
        Q_EMIT client_connected();
        get_all_sessions();
        get_current_session();
    });
    connect(m_pipe, &PipeServer::clientDisconnected, this, [this] {
        m_cache.clear();
        m_current.clear();
        Q_EMIT client_disconnected();
        Q_EMIT sessions_changed();
        Q_EMIT current_session_changed(QString());
    });
    connect(m_pipe, &PipeServer::responseReceived, this, &gsmtc_mgr_c::on_response_received);
    connect(m_pipe, &PipeServer::eventReceived, this, &gsmtc_mgr_c::on_event_received);
}

gsmtc_mgr_c::~gsmtc_mgr_c()
{
    stop_console();
    m_pipe->stop();
}

void gsmtc_mgr_c::set_console_program(const QString &path, const QStringList &args)
{
    m_program = path;
    m_args = args;
}

bool gsmtc_mgr_c::start_server(const QString &name)
{
    if (!m_pipe->start(name))
        return false;
    if (!start_console()) {
        Q_EMIT log_message(QStringLiteral("server started, but failed to launch console app"));
        return false;
    }
    return true;
}

bool gsmtc_mgr_c::start_console()
{
    if (m_program.isEmpty()) {
        Q_EMIT log_message(QStringLiteral("console program path is empty"));
        return false;
    }
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning) {
            Q_EMIT log_message(QStringLiteral("console app already running"));
            return true;
        }
        m_process->deleteLater();
        m_process = nullptr;
    }
    auto *process = new QProcess(this);
    m_process = process;
    connect(process, &QProcess::readyReadStandardOutput, this, [this] {
        if (!m_process)
            return;
        if (const QString text = QString::fromLocal8Bit(m_process->readAllStandardOutput()).trimmed(); !text.isEmpty())
            Q_EMIT log_message(QStringLiteral("[console stdout] %1").arg(text));
    });
    connect(process, &QProcess::readyReadStandardError, this, [this] {
        if (!m_process)
            return;
        if (const QString text = QString::fromLocal8Bit(m_process->readAllStandardError()).trimmed(); !text.isEmpty())
            Q_EMIT log_message(QStringLiteral("[console stderr] %1").arg(text));
    });
    connect(process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        Q_EMIT log_message(
            QStringLiteral("console app finished, exitCode=%1, status=%2")
                .arg(code)
                .arg(status == QProcess::NormalExit ? QStringLiteral("NormalExit") : QStringLiteral("CrashExit")));
    });
    process->setProgram(m_program);
    process->setArguments(m_args);
    process->setWorkingDirectory(QFileInfo(m_program).absolutePath());
    process->start(QIODevice::ReadWrite);
    if (!process->waitForStarted(start_limit_ms)) {
        Q_EMIT log_message(QStringLiteral("failed to start console app: %1").arg(process->errorString()));
        process->deleteLater();
        m_process = nullptr;
        return false;
    }
    Q_EMIT log_message(QStringLiteral("console app started: %1").arg(m_program));
    return true;
}

void gsmtc_mgr_c::stop_console()
{
    const bool running = m_process && m_process->state() != QProcess::NotRunning;
    const QDeadlineTimer close_limit(close_limit_ms);
    // A helper started a moment ago may not have connected yet, or its connection may wait for an
    // event loop that has stopped running: it hears the close as soon as it is connected, within
    // the time that it has to end.
    if (running)
        m_pipe->wait_for_client(close_limit);
    if (m_pipe->is_connected())
        send_request(QStringLiteral("close"));
    if (running) {
        if (!m_process->waitForFinished(int(close_limit.remainingTime()))) {
            Q_EMIT log_message(QStringLiteral("console app did not exit in time, terminating..."));
            m_process->terminate();
            if (!m_process->waitForFinished(terminate_limit_ms)) {
                Q_EMIT log_message(QStringLiteral("console app still running, killing..."));
                m_process->kill();
                m_process->waitForFinished(kill_limit_ms);
            }
        }
    }
    if (m_process) {
        m_process->deleteLater();
        m_process = nullptr;
    }
}

void gsmtc_mgr_c::send_request(const QString &command, QJsonObject members,
                               const QList<std::pair<QString, QString>> &numbers)
{
    members.insert(u"type", QStringLiteral("request"));
    members.insert(u"command", command);
    QString line = QString::fromUtf8(QJsonDocument(members).toJson(QJsonDocument::Compact));
    // The numbers go in as written here: the JSON writer would write some with an exponent.
    line.chop(1);
    for (const auto &[name, text] : numbers)
        line += u",\"" + name + u"\":" + text;
    line += u'}';
    m_pipe->send(line);
}

void gsmtc_mgr_c::get_all_sessions()
{
    send_request(QStringLiteral("get_all_sessions"));
}

void gsmtc_mgr_c::get_current_session()
{
    send_request(QStringLiteral("get_current_session"));
}

void gsmtc_mgr_c::play_pause(const QString &aumid)
{
    send_request(QStringLiteral("play_pause"), QJsonObject{{QStringLiteral("aumid"), aumid}});
}

void gsmtc_mgr_c::stop(const QString &aumid)
{
    send_request(QStringLiteral("stop"), QJsonObject{{QStringLiteral("aumid"), aumid}});
}

void gsmtc_mgr_c::go_to_next_song(const QString &aumid)
{
    send_request(QStringLiteral("go_to_next_song"), QJsonObject{{QStringLiteral("aumid"), aumid}});
}

void gsmtc_mgr_c::go_to_prev_song(const QString &aumid)
{
    send_request(QStringLiteral("go_to_prev_song"), QJsonObject{{QStringLiteral("aumid"), aumid}});
}

void gsmtc_mgr_c::trigger_rewind(const QString &aumid)
{
    send_request(QStringLiteral("trigger_rewind"), QJsonObject{{QStringLiteral("aumid"), aumid}});
}

void gsmtc_mgr_c::trigger_forward(const QString &aumid)
{
    send_request(QStringLiteral("trigger_forward"), QJsonObject{{QStringLiteral("aumid"), aumid}});
}

void gsmtc_mgr_c::change_shuffle(const QString &aumid, bool shuffle)
{
    // Only a session that is known is edited: an unknown key must not appear as a player.
    if (const auto found = m_cache.find(aumid); found != m_cache.end())
        found->playback_properties.is_shuffle_active = shuffle;
    send_request(QStringLiteral("change_shuffle"),
                 QJsonObject{{QStringLiteral("aumid"), aumid}, {QStringLiteral("shuffle"), shuffle}});
}

void gsmtc_mgr_c::change_repeat_mode(const QString &aumid, qint32 mode)
{
    if (const auto found = m_cache.find(aumid); found != m_cache.end())
        found->playback_properties.auto_repeat_mode = mode;
    send_request(QStringLiteral("change_repeat_mode"), QJsonObject{{QStringLiteral("aumid"), aumid}},
                 {{QStringLiteral("mode"), QString::number(mode)}});
}

void gsmtc_mgr_c::change_playback_position(const QString &aumid, qint64 value_ms)
{
    send_request(QStringLiteral("change_playback_position"), QJsonObject{{QStringLiteral("aumid"), aumid}},
                 {{QStringLiteral("value_ms"), QString::number(value_ms)}});
}

void gsmtc_mgr_c::change_playback_rate(const QString &aumid, double rate)
{
    send_request(QStringLiteral("change_playback_rate"), QJsonObject{{QStringLiteral("aumid"), aumid}},
                 {{QStringLiteral("rate"), plain_decimal(rate)}});
}

void gsmtc_mgr_c::replace_cache(const QJsonValue &sessions)
{
    m_cache.clear();
    for (const QJsonValue v : sessions.toArray()) {
        if (!v.isObject())
            continue;
        KV_SB::GsmtcSnapshot s = KV_SB::parse_session(v.toObject());
        if (!s.aumid.isEmpty())
            m_cache.insert(s.aumid, s);
    }
    if (!m_current.isEmpty() && !m_cache.contains(m_current))
        m_current.clear();
}

void gsmtc_mgr_c::set_current(const QJsonValue &session)
{
    m_current.clear();
    if (!session.isObject())
        return;
    KV_SB::GsmtcSnapshot s = KV_SB::parse_session(session.toObject());
    if (s.aumid.isEmpty())
        return;
    m_current = s.aumid;
    m_cache.insert(s.aumid, s);
}

void gsmtc_mgr_c::on_response_received(const QJsonObject &obj)
{
    const QString command = obj.value(u"command").toString();
    if (!obj.value(u"ok").toBool(false)) {
        Q_EMIT log_message(QStringLiteral("[response][error] %1 : %2").arg(command, obj.value(u"error").toString()));
        return;
    }
    if (command == u"connect") {
        Q_EMIT log_message(QStringLiteral("[response] connect: %1").arg(obj.value(u"message").toString()));
    } else if (command == u"get_all_sessions") {
        replace_cache(obj.value(u"sessions"));
        Q_EMIT sessions_changed();
    } else if (command == u"get_current_session") {
        set_current(obj.value(u"session"));
        Q_EMIT current_session_changed(m_current);
    } else if (command == u"close") {
        Q_EMIT log_message(QStringLiteral("[response] close: %1").arg(obj.value(u"message").toString()));
    } else {
        Q_EMIT log_message(QStringLiteral("[response] %1 ok").arg(command));
    }
}

void gsmtc_mgr_c::on_event_received(const QString &eventName, const QJsonObject &obj)
{
    if (eventName == u"sessions_changed") {
        replace_cache(obj.value(u"sessions"));
        Q_EMIT sessions_changed();
        return;
    }
    if (eventName == u"current_session_changed") {
        set_current(obj.value(u"session"));
        Q_EMIT current_session_changed(m_current);
        return;
    }
    const bool media = eventName == u"media_properties_changed";
    const bool playback = eventName == u"playback_info_changed";
    const bool timeline = eventName == u"timeline_properties_changed";
    if (!media && !playback && !timeline) {
        Q_EMIT log_message(QStringLiteral("[event] unknown event: %1").arg(eventName));
        return;
    }
    const QJsonValue session = obj.value(u"session");
    if (!session.isObject())
        return;
    const KV_SB::GsmtcSnapshot s = KV_SB::parse_session(session.toObject());
    if (s.aumid.isEmpty())
        return;
    m_cache.insert(s.aumid, s);
    if (media)
        Q_EMIT media_properties_changed(s.aumid, s);
    else if (playback)
        Q_EMIT playback_info_changed(s.aumid, s);
    else
        Q_EMIT timeline_properties_changed(s.aumid, qulonglong(s.playback_properties.playback_position));
}

const KV_SB::GsmtcSnapshot *gsmtc_mgr_c::find_snapshot(const QString &aumid) const
{
    const auto found = m_cache.find(aumid);
    return found == m_cache.end() ? nullptr : &*found;
}

QMap<QString, QString> gsmtc_mgr_c::session_names() const
{
    QMap<QString, QString> names;
    for (auto i = m_cache.begin(); i != m_cache.end(); ++i)
        names.insert(i.key(), i->app_name);
    return names;
}

template <class T>
T gsmtc_mgr_c::field(const QString &aumid, T KV_SB::playback_properties::*member, T fallback) const
{
    const KV_SB::GsmtcSnapshot *s = find_snapshot(aumid);
    return s ? s->playback_properties.*member : fallback;
}

using pp = KV_SB::playback_properties;

qint32 gsmtc_mgr_c::auto_repeat_mode(const QString &a) const
{
    return field(a, &pp::auto_repeat_mode, 0);
}
double gsmtc_mgr_c::playback_rate(const QString &a) const
{
    return field(a, &pp::playback_rate, 0.0);
}
qint64 gsmtc_mgr_c::playback_position(const QString &a) const
{
    return field<std::int64_t>(a, &pp::playback_position, 0);
}
qint64 gsmtc_mgr_c::playback_duration(const QString &a) const
{
    return field<std::int64_t>(a, &pp::playback_duration, 0);
}
bool gsmtc_mgr_c::is_fast_forward_enabled(const QString &a) const
{
    return field(a, &pp::is_fast_forward_enabled, false);
}
bool gsmtc_mgr_c::is_next_enabled(const QString &a) const
{
    return field(a, &pp::is_next_enabled, false);
}
bool gsmtc_mgr_c::is_pause_enabled(const QString &a) const
{
    return field(a, &pp::is_pause_enabled, false);
}
bool gsmtc_mgr_c::is_play_enabled(const QString &a) const
{
    return field(a, &pp::is_play_enabled, false);
}
bool gsmtc_mgr_c::is_playback_position_enabled(const QString &a) const
{
    return field(a, &pp::is_playback_position_enabled, false);
}
bool gsmtc_mgr_c::is_playback_rate_enabled(const QString &a) const
{
    return field(a, &pp::is_playback_rate_enabled, false);
}
bool gsmtc_mgr_c::is_previous_enabled(const QString &a) const
{
    return field(a, &pp::is_previous_enabled, false);
}
bool gsmtc_mgr_c::is_repeat_enabled(const QString &a) const
{
    return field(a, &pp::is_repeat_enabled, false);
}
bool gsmtc_mgr_c::is_rewind_enabled(const QString &a) const
{
    return field(a, &pp::is_rewind_enabled, false);
}
bool gsmtc_mgr_c::is_shuffle_active(const QString &a) const
{
    return field(a, &pp::is_shuffle_active, false);
}
bool gsmtc_mgr_c::is_shuffle_enabled(const QString &a) const
{
    return field(a, &pp::is_shuffle_enabled, false);
}
bool gsmtc_mgr_c::is_stop_enabled(const QString &a) const
{
    return field(a, &pp::is_stop_enabled, false);
}
