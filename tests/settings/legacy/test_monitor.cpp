#include "settings/legacy/test_monitor.h"

#include "shared/paths.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QtEndian>
#include <cstring>

namespace {
const QString file_name = QStringLiteral("Monitor.INI");
}

test_monitor_c::test_monitor_c(QString server_name)
    : m_name(server_name.isEmpty() ? QStringLiteral("orvex_test_monitor_%1").arg(QCoreApplication::applicationPid())
                                   : std::move(server_name))
{
    // The file, its group and its key are named in other case than the suite asks for, as a file
    // brought from a system whose names ignore case may be.
    const QString path = data_root_dir() + QStringLiteral("ZORVIK/ORVEX/Setting/") + file_name;
    QDir().mkpath(QFileInfo(path).path());
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("LOCAL_SERVER_NAME/orvexmonitor"), m_name);
    settings.sync();
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *next = m_server.nextPendingConnection()) {
            ++connections;
            if (m_client)
                m_client->deleteLater();
            m_client = next;
            m_buffer.clear();
            connect(next, &QLocalSocket::readyRead, this, &test_monitor_c::read_frames);
        }
    });
}

test_monitor_c::~test_monitor_c()
{
    stop();
    QFile::remove(data_root_dir() + QStringLiteral("ZORVIK/ORVEX/Setting/") + file_name);
}

bool test_monitor_c::start()
{
    QLocalServer::removeServer(local_socket_path(m_name));
    return m_server.listen(local_socket_path(m_name));
}

void test_monitor_c::stop()
{
    if (m_client) {
        m_client->abort();
        delete m_client.data();
    }
    m_server.close();
}

void test_monitor_c::answer_migrations()
{
    on_request = [this](const request &got) {
        if (got.command != 7 && got.command != 8)
            return;
        QDataStream in(got.payload);
        QList<quint16> ids;
        in >> ids;
        QByteArray answer;
        QDataStream out(&answer, QIODevice::WriteOnly);
        out << qint16(got.command) << ids;
        reply(7, answer);
    };
}

QByteArray test_monitor_c::u16_list(const QList<quint16> &values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << values;
    return bytes;
}

QByteArray test_monitor_c::frame(quint32 command, const QByteArray &key)
{
    QByteArray body(262, '\0');
    qToLittleEndian(command, body.data() + 2);
    std::memcpy(body.data() + 6, key.constData(), size_t(std::min<qsizetype>(key.size(), 256)));
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << body;
    return bytes;
}

QString test_monitor_c::make_segment(const QByteArray &payload)
{
    // Test programs run side by side: the process id keeps their keys apart.
    auto segment = std::make_unique<QSharedMemory>(
        QStringLiteral("ORVEX_MONITOR_TO_ORVEX2_%1_%2").arg(QCoreApplication::applicationPid()).arg(m_next_key++));
    if (!segment->create(payload.size()))
        return {};
    std::memcpy(segment->data(), payload.constData(), size_t(payload.size()));
    const QString key = segment->key();
    // It stays attached, so that the link can read it.
    m_segments.push_back(std::move(segment));
    return key;
}

void test_monitor_c::reply(quint32 command, const QByteArray &payload)
{
    send_raw(frame(command, make_segment(payload).toUtf8()));
}

void test_monitor_c::send_raw(const QByteArray &bytes)
{
    if (!m_client)
        return;
    m_client->write(bytes);
    m_client->flush();
}

void test_monitor_c::read_frames()
{
    if (!m_client)
        return;
    m_buffer += m_client->readAll();
    while (m_buffer.size() >= 266) {
        QDataStream in(m_buffer);
        QByteArray body;
        in >> body;
        m_buffer.remove(0, 4 + body.size());
        request got;
        got.command = qFromLittleEndian<quint32>(body.constData() + 2);
        got.key = QString::fromUtf8(body.mid(6, 256).split('\0').first());
        QSharedMemory segment(got.key);
        if (segment.attach(QSharedMemory::ReadOnly)) {
            got.payload = QByteArray(static_cast<const char *>(segment.constData()), segment.size());
            segment.detach();
        }
        requests.append(got);
        if (on_request)
            on_request(got);
    }
}
