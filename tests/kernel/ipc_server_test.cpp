// The local server alone, without the kernel around it.
#include "descriptor_budget.h"
#include "kernel/ipc_server.h"
#include "rig/files.h"
#include "rig/wait.h"
#include "shared/kernel_access.h"
#include "shared/local_server.h"
#include "shared/log.h"
#include "shared/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

TEST(ipc_server, listens_again_under_a_new_name_once_it_ran_out_of_descriptors)
{
    ipc_server_c server(nullptr);
    const QString first = server.server_name();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_EQ(published_server_name(), first);
    // A descriptor of the test's own to copy: the standard input may be closed.
    const int spare = open("/dev/null", O_RDONLY);
    ASSERT_GE(spare, 0);
    // Made and used before the descriptors run out: the undefined-behaviour checker needs one to
    // check an object's type the first time it meets it.
    QLocalSocket client;
    client.setServerName(local_socket_path(first));
    log_line(QStringLiteral("ipc_server test: taking every descriptor"));
    {
        descriptor_budget budget(32);
        // Every descriptor taken but one, which the client takes: the server can't accept it.
        std::vector<int> taken;
        for (int copy; (copy = dup(spare)) >= 0;)
            taken.push_back(copy);
        ASSERT_FALSE(taken.empty());
        close(taken.back());
        taken.pop_back();
        client.connectToServer();
        ASSERT_TRUE(rig::wait_until([&] { return !QFileInfo::exists(local_socket_path(first)); }))
            << "the server gave up its socket";
        for (int copy : taken)
            close(copy);
    }
    close(spare);
    ASSERT_TRUE(rig::wait_until([&] { return server.server_name() != first; }));
    EXPECT_EQ(published_server_name(), server.server_name());
    QLocalSocket service;
    service.connectToServer(local_socket_path(server.server_name()));
    ASSERT_TRUE(service.waitForConnected(10000));
    service.write(make_payload(qint16(IPC_CONNECTED_KELVANE_DEVICE_SERVICE), qint16(-1)));
    ASSERT_TRUE(rig::wait_until([&] { return server.has_socket(device_service_product); }));
}

TEST(ipc_server, a_name_that_cannot_be_published_is_logged)
{
    if (program_log().folder().isEmpty())
        program_log().open(data_dir(), QStringLiteral("OrvexII"));
    const qsizetype logged = rig::log_text(program_log().folder()).size();
    // A folder where the file should be: nothing can be written there, whoever runs the test.
    const QString published = server_name_file();
    QFile::remove(published);
    ASSERT_TRUE(QDir().mkpath(published + QStringLiteral("/taken")));
    {
        ipc_server_c server(nullptr);
        ASSERT_FALSE(server.server_name().isEmpty());
        const QString added = rig::log_text(program_log().folder()).mid(logged);
        EXPECT_TRUE(added.contains(QStringLiteral("The local server's name %1 could not be written to %2")
                                       .arg(server.server_name(), published)))
            << added.toStdString();
    }
    QDir(published).removeRecursively();
}

TEST(ipc_server, a_client_that_says_nothing_is_dropped_and_one_that_spoke_is_kept)
{
    ipc_server_c server(nullptr);
    QLocalSocket silent, service;
    silent.connectToServer(local_socket_path(server.server_name()));
    service.connectToServer(local_socket_path(server.server_name()));
    ASSERT_TRUE(silent.waitForConnected(10000));
    ASSERT_TRUE(service.waitForConnected(10000));
    service.write(make_payload(qint16(IPC_CONNECTED_KELVANE_DEVICE_SERVICE), qint16(-1)));
    ASSERT_TRUE(rig::wait_until([&] { return server.has_socket(device_service_product); }));
    ASSERT_TRUE(rig::wait_until([&] { return silent.state() == QLocalSocket::UnconnectedState; },
                                2 * ipc_server_c::silence_ms));
    EXPECT_EQ(service.state(), QLocalSocket::ConnectedState);
    EXPECT_TRUE(server.has_socket(device_service_product));
}
