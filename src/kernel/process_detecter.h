#pragma once
// Tells the device modules and plug-ins which program the user works in: every two seconds it
// looks at the foreground window's program and posts message 31 when that program changed.
#include <QObject>
#include <QString>
#include <memory>

class QTimer;
namespace platform {
class foreground_program_i;
}

class process_detecter_c : public QObject {
    Q_OBJECT

public:
    /// Reads the desktop's active window; `foreground` null reads nothing.
    process_detecter_c();
    explicit process_detecter_c(std::unique_ptr<platform::foreground_program_i> foreground);
    ~process_detecter_c() override;

    /// The last program seen, empty until one was.
    QString last_path() const { return m_last_path; }

public Q_SLOTS:
    void on_process_detect_timer();

private:
    QString m_last_path;
    QTimer *m_timer;
    std::unique_ptr<platform::foreground_program_i> m_foreground;
};
