// The offscreen platform has no window manager to hand size hints to and says so for each window
// with a fixed size; under it that message is no fault of the toolkit. Everything else still goes
// to the rig's handler.
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

QtMessageHandler g_rig_handler = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()") &&
        QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    g_rig_handler(type, context, message);
}

class offscreen_quirks : public ::testing::Environment {
public:
    void SetUp() override { g_rig_handler = qInstallMessageHandler(handler); }
    void TearDown() override { qInstallMessageHandler(g_rig_handler); }
};

const auto *g_registered = ::testing::AddGlobalTestEnvironment(new offscreen_quirks);

}
