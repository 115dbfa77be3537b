#include "rig/program.h"

#include <QDeadlineTimer>

namespace rig {

program::~program()
{
    if (running())
        kill();
}

bool program::start(const QString &path, const QStringList &arguments, const QProcessEnvironment &environment)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setProcessEnvironment(environment);
    m_process.start(path, arguments);
    return m_process.waitForStarted(30000);
}

void program::send_input(const QByteArray &bytes)
{
    m_process.write(bytes);
    m_process.waitForBytesWritten(30000);
    m_process.closeWriteChannel();
}

bool program::wait_for_exit(int limit_ms)
{
    if (!running())
        return true;
    return m_process.waitForFinished(limit_ms);
}

bool program::terminate(int limit_ms)
{
    if (!running())
        return true;
    m_process.terminate();
    return wait_for_exit(limit_ms);
}

void program::kill()
{
    m_process.kill();
    m_process.waitForFinished(30000);
}

QString program::output()
{
    m_output += m_process.readAll();
    return QString::fromLocal8Bit(m_output);
}

int run(const QString &path, const QStringList &arguments, QString *output, int limit_ms)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, arguments);
    const bool ended = process.waitForStarted(30000) && process.waitForFinished(limit_ms);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    if (!ended) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}
