#include "shared/log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QTimerEvent>
#include <atomic>

namespace {

QFileInfoList files_newest_first(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
}
} // namespace

log_c &program_log()
{
    static log_c instance;
    return instance;
}

namespace {
std::atomic<log_c *> g_update_log = nullptr;
}

log_c *update_log()
{
    return g_update_log;
}

void set_update_log(log_c *log)
{
    g_update_log = log;
}

void write_update_log(const QString &text, bool echo)
{
    if (log_c *log = g_update_log)
        log->write(text, echo);
}

log_c::log_c(qint64 size_limit, qint64 files_kept, int prune_interval_ms)
    : m_size_limit(size_limit), m_files_kept(files_kept), m_prune_interval_ms(prune_interval_ms)
{}

log_c::~log_c()
{
    if (m_timer)
        killTimer(m_timer);
    m_stream.setDevice(nullptr);
}

QString log_c::file_name() const
{
    return m_file ? m_file->fileName() : QString();
}

void log_c::open(const QString &base, const QString &name, pruning when)
{
    QMutexLocker locker(&m_lock);
    m_folder = base + QStringLiteral("Log/") + name + u'/';
    m_pruning = when;
    QDir().mkpath(m_folder);
    open_latest_file();
    if (when == pruning::on_new_file) {
        prune();
        return;
    }
    // Pruning needs an event loop; a program that only hands over and ends has none.
    if (!m_timer && QCoreApplication::instance())
        m_timer = startTimer(m_prune_interval_ms, Qt::CoarseTimer);
}

void log_c::open_latest_file()
{
    for (const QFileInfo &info : files_newest_first(m_folder)) {
        if (info.size() >= m_size_limit)
            continue;
        auto file = std::make_unique<QFile>(info.filePath());
        if (file->open(QIODevice::Append)) {
            m_file = std::move(file);
            m_stream.setDevice(m_file.get());
            return;
        }
    }
    new_file();
}

bool log_c::new_file()
{
    const QString path =
        m_folder + QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss")) + u".txt";
    if (m_file && path == m_file->fileName())
        return true; // a second roll-over in the same second goes on in the file just started
    // The old file stays in use until the new one is open: a failed roll-over loses no line and
    // is tried again at the next write.
    auto next = std::make_unique<QFile>(path);
    if (!next->open(QIODevice::Append))
        return false;
    m_stream.setDevice(next.get());
    m_file = std::move(next);
    if (m_pruning == pruning::on_new_file)
        prune();
    return true;
}

void log_c::write(const QString &text, bool echo)
{
    QMutexLocker locker(&m_lock);
    if (!m_stream.device()) {
        qDebug().noquote() << text;
        return;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hh:mm:ss:z"));
    if (echo)
        qDebug().noquote() << stamp << text;
    m_stream << stamp << u' ' << text << QStringLiteral("\r\n");
    if (m_file->isOpen() && m_file->isWritable()) {
        m_stream.flush();
        // A full volume takes no more lines: they go to the error output instead of nowhere.
        if (m_stream.status() != QTextStream::Ok) {
            m_stream.resetStatus();
            if (!echo)
                qDebug().noquote() << stamp << text;
        }
        if (m_file->size() > m_size_limit)
            new_file();
    } else {
        qDebug() << "Device not open for writing!";
    }
}

void log_c::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer)
        prune();
}

void log_c::prune()
{
    QFileInfoList files = files_newest_first(m_folder);
    while (files.size() > m_files_kept)
        QFile::remove(files.takeLast().filePath());
}
