#include "shared/processes.h"

#include <QFile>

#include "platform/processes.h"

bool is_process_running(const QString &path)
{
    return !platform::processes_running(QFile::encodeName(path).toStdString()).empty();
}

bool is_process_named_running(const QString &name)
{
    return !platform::processes_named(QFile::encodeName(name).toStdString()).empty();
}

bool is_session_process_running(const QString &path)
{
    return !platform::session_processes_running(QFile::encodeName(path).toStdString()).empty();
}

bool kill_process(const QString &path, int grace_ms)
{
    return platform::end_processes(QFile::encodeName(path).toStdString(), std::chrono::milliseconds(grace_ms));
}
