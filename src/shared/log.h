#pragma once
// The file logger: dated files in a folder of its own, a new file past the size limit, only the
// newest few kept. Any thread may write; lines never interleave.
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QTextStream>
#include <memory>

class log_c : public QObject {
public:
    /// The old files are pruned every `prune_interval_ms`.
    explicit log_c(qint64 size_limit = 2000000, qint64 files_kept = 5, int prune_interval_ms = 60000);
    ~log_c() override;

    /// When the old files go: on a timer, or whenever this log starts a file (for a library that
    /// must not wake the process once its work has stopped).
    enum class pruning { periodic, on_new_file };

    /// Logs into base + "Log/" + name + "/", reusing the newest file that is still small enough.
    void open(const QString &base, const QString &name, pruning when = pruning::periodic);

    /// Appends one stamped line; with `echo` it also goes to the debug output. Before `open`
    /// the text goes to the debug output alone.
    void write(const QString &text, bool echo = false);

    QString folder() const { return m_folder; }
    QString file_name() const;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void open_latest_file();
    bool new_file();
    void prune();

    std::unique_ptr<QFile> m_file;
    QTextStream m_stream;
    QString m_folder;
    const qint64 m_size_limit;
    const qint64 m_files_kept;
    const int m_prune_interval_ms;
    QRecursiveMutex m_lock;
    pruning m_pruning = pruning::periodic;
    int m_timer = 0;
};

/// The one logger of this program or library.
log_c &program_log();

/// Writes a line to the program's log.
inline void log_line(const QString &text, bool echo = false)
{
    program_log().write(text, echo);
}

/// The update client's log, which the kernel opens and closes; null while there is none.
log_c *update_log();
void set_update_log(log_c *log);
/// Writes to the update log, or drops the text while it does not exist.
void write_update_log(const QString &text, bool echo = false);
