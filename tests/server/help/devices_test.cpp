// The FAQ and support requests name the user's devices: the simulated ones, found by the kernel's scan.
#include "rig/plugged_devices.h"
#include "server/help/help_fixture.h"
#include "server/help/support.h"

#include <QDir>
#include <QJsonArray>

namespace {

class simulated_devices : public help_fixture {
protected:
    void SetUp() override
    {
        simulator = rig::plug_simulated_devices("devices.sock", {"mouse", "keyboard", "headset"});
        ASSERT_NE(simulator, nullptr);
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

/// The product ids that a FAQ request names for the maker's vendor, sorted.
QStringList product_ids(const QString &plain)
{
    QStringList pids;
    for (const QJsonValue &id : QJsonDocument::fromJson(plain.toUtf8()).object().value(QLatin1String("3a17")).toArray())
        pids.append(id.toString());
    pids.sort();
    return pids;
}

TEST_F(simulated_devices, the_scan_and_each_arrival_ask_for_their_faq_and_the_support_form_lists_them)
{
    const QString faq_en = QStringLiteral("/orvex2/support/faq/en");
    ASSERT_TRUE(rig::wait_until([&] { return !help_server().requests(faq_en).isEmpty(); }))
        << "the devices of the start's scan ask for their FAQ";
    // Each started module and the end of the scan ask; the bodies are made once the host is
    // found, when the scan is over.
    for (const auto &request : help_server().requests(faq_en))
        EXPECT_EQ(product_ids(request.plain), QStringList({"1001", "1002", "1003"})) << request.plain.toStdString();

    // A device whose module is missing asks again, and is named among the devices: as a connected
    // type and as one without its module, duplicates kept.
    ASSERT_TRUE(simulator->plug("broken"));
    const QStringList with_broken({"1001", "1002", "1003", "10ff", "10ff"});
    EXPECT_TRUE(rig::wait_until([&] {
        const auto requests = help_server().requests(faq_en);
        return !requests.isEmpty() && product_ids(requests.last().plain) == with_broken;
    })) << "a connecting device without its module asks for the FAQ";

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
