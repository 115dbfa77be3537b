#include "rig/qt_messages.h"

#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace rig {
namespace {

QMutex g_lock;
std::vector<expected_warning *> g_expected;

void handler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (consume_expected(message))
        return;
    // The offscreen platform has no system tray, and every tray icon of a program run under it
    // looks for one of the X server's.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") &&
        message == QLatin1String("QObject::connect: No such signal "
                                 "QPlatformNativeInterface::systemTrayWindowChanged(QScreen*)"))
        return;
    // The media plug-in's sound monitor warns when it finds no sound server, as in every test that
    // started none; a test with a server of its own (named by PULSE_SERVER) declares it.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") &&
        message.startsWith(QLatin1String("audio_sessions_c: no sound server")))
        return;
    ADD_FAILURE() << "unexpected Qt message: " << message.toStdString();
}

} // namespace

bool consume_expected(const QString &message)
{
    QMutexLocker locker(&g_lock);
    for (auto *expected : g_expected)
        if (expected->m_pattern.match(message).hasMatch()) {
            ++expected->m_count;
            return true;
        }
    return false;
}

void install_message_handler()
{
    qInstallMessageHandler(handler);
}

expected_warning::expected_warning(const QString &pattern, arrival when) : m_pattern(pattern), m_arrival(when)
{
    QMutexLocker locker(&g_lock);
    g_expected.push_back(this);
}

expected_warning::~expected_warning()
{
    {
        QMutexLocker locker(&g_lock);
        std::erase(g_expected, this);
    }
    if (m_arrival == must_come)
        EXPECT_GT(m_count, 0) << "expected a Qt warning matching " << m_pattern.pattern().toStdString();
}

}
