#pragma once
// The real kernel against the loopback content server, with the test key.
#include "kernel/kernel_fixture.h"
#include "rig/content_server.h"
#include "rig/files.h"
#include "rig/message_recorder.h"
#include "rig/wait.h"

#include <QJsonDocument>
#include <QJsonObject>

inline rig::content_server &help_server()
{
    static rig::content_server instance(rig::test_aes_key());
    return instance;
}

class help_fixture : public kernel_fixture {
protected:
    help_fixture() : kernel_fixture(true) {}

    void SetUp() override
    {
        ASSERT_TRUE(help_server().ready());
        help_server().set_routes({});
        help_server().clear_requests();
        help_server().write_deployment(rig::test_api_key(), rig::test_aes_key());
        kernel_fixture::SetUp();
    }
    void TearDown() override
    {
        kernel_fixture::TearDown();
        qunsetenv("ORVEX_DEPLOYMENT");
    }

    /// An answer that the server encrypts with the request's IV.
    static QJsonObject encrypted(const QJsonObject &reply, int status = 200)
    {
        return {{QStringLiteral("status"), status},
                {QStringLiteral("encrypt"), true},
                {QStringLiteral("content_type"), QStringLiteral("text/plain")},
                {QStringLiteral("body"), QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact))}};
    }
    static QJsonObject plain(const QString &body, int status = 200)
    {
        return {{QStringLiteral("status"), status}, {QStringLiteral("body"), body}};
    }

    /// Waits until the server has seen one more request of that path.
    static bool wait_for_request(const QString &path, int before)
    {
        return rig::wait_until([&] { return help_server().requests(path).size() > before; });
    }
};
