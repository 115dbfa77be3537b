// The FAQ and support requests name the user's devices: the simulated ones, found by the kernel's scan.
#include "rig/device_simulator.h"
#include "server/help/help_fixture.h"
#include "server/help/support.h"

#include <QDir>
#include <QJsonArray>

namespace {

class simulated_devices : public help_fixture {
protected:
    void SetUp() override
    {
        const QString socket = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("devices.sock"));
        simulator = std::make_unique<rig::device_simulator>(socket.toStdString());
        ASSERT_TRUE(simulator->listening());
        for (const char *device : {"mouse", "keyboard", "headset"})
            ASSERT_TRUE(simulator->plug(device)) << device;
        qputenv("ORVEX_SIMULATED_DEVICES", QFile::encodeName(socket));
        help_fixture::SetUp();
    }
    void TearDown() override
    {
        help_fixture::TearDown();
        qunsetenv("ORVEX_SIMULATED_DEVICES");
        simulator.reset();
    }

    std::unique_ptr<rig::device_simulator> simulator;
};

TEST_F(simulated_devices, the_scan_asks_for_their_faq_once_and_the_support_form_lists_them)
{
    const QString faq_en = QStringLiteral("/orvex2/support/faq/en");
    ASSERT_TRUE(rig::wait_until([&] { return !help_server().requests(faq_en).isEmpty(); }))
        << "the devices of the start's scan ask for their FAQ";
    const auto request = help_server().requests(faq_en).first();
    const QJsonArray ids =
        QJsonDocument::fromJson(request.plain.toUtf8()).object().value(QLatin1String("3a17")).toArray();
    QStringList pids;
    for (const QJsonValue &id : ids)
        pids.append(id.toString());
    pids.sort();
    EXPECT_EQ(pids, QStringList({"1001", "1002", "1003"})) << request.plain.toStdString();
    EXPECT_EQ(help_server().requests(faq_en).size(), 1) << "one request for the whole scan";

    const QString form_en = QStringLiteral("/orvex2/support/form/en");
    help_server().route(QStringLiteral("POST"), form_en, plain(QStringLiteral("{}")));
    kernel->support()->send(301, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), {}, false);
    ASSERT_TRUE(wait_for_request(form_en, 0));
    const QJsonObject form =
        QJsonDocument::fromJson(
            help_server().requests(form_en).first().named_part(QStringLiteral("Data")).plain.toUtf8())
            .object();
    const QJsonObject devices = form.value(QLatin1String("Devices")).toObject();
    for (const char *live : {"1001|3a17", "1002|3a17", "1003|3a17"})
        EXPECT_EQ(devices.value(QLatin1String(live)).toString(), QLatin1String("1")) << live;
    for (auto it = devices.begin(); it != devices.end(); ++it)
        EXPECT_TRUE(it.value() == QLatin1String("1") || it.value() == QLatin1String("0")) << it.key().toStdString();
    EXPECT_FALSE(devices.contains(QLatin1String("0|0"))) << "the suite's own type has no vendor of the maker";
}

} // namespace
