// The offscreen platform has no window manager to hand size hints, raises and keyboard grabs to,
// and says so for each window that asks; under it those messages are no fault of the toolkit. Everything else still
// goes to the rig's handler.
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

QtMessageHandler g_rig_handler = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static const QLatin1String unsupported[] = {
        QLatin1String("This plugin does not support propagateSizeHints()"),
        QLatin1String("This plugin does not support raise()"),
        QLatin1String("This plugin does not support grabbing the keyboard"),
    };
    if (QGuiApplication::platformName() == QLatin1String("offscreen") &&
        std::find(std::begin(unsupported), std::end(unsupported), message) != std::end(unsupported))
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
