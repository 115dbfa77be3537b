#pragma once
#include "rig/program.h"
#include "rig/socket_folder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

typedef struct _GDBusConnection GDBusConnection;

namespace rig {

/// A message bus of the test's own, started with dbus-daemon on a socket in a folder of its own.
/// It starts no service by itself: what is on it, the test put there.
class bus {
public:
    /// `variable` names the environment variable that points programs at it
    /// (DBUS_SESSION_BUS_ADDRESS or DBUS_SYSTEM_BUS_ADDRESS); it is set for this process. With
    /// `matches_per_connection` above 0 the daemon refuses a connection's subscriptions past that many.
    explicit bus(const char *variable, int matches_per_connection = 0);
    ~bus();

    /// Fails with the reason that the daemon gave when it could not start.
    ::testing::AssertionResult ready() const;
    QString address() const { return m_address; }
    /// A connection of the test to the bus.
    QDBusConnection connection() const;
    /// Stops the bus daemon where it stands (SIGSTOP): no message crosses the bus, not even a
    /// subscription to signals, until `resume`.
    void pause();
    void resume();

private:
    socket_folder m_folder;
    program m_daemon;
    QString m_address;
    QString m_connection_name;
    QString m_failure;
    bool m_ready = false;
    /// The process's own connection to a session bus, held for the bus's life.
    GDBusConnection *m_session = nullptr;
};

/// A session bus with a Secret Service on it (gnome-keyring, its login keyring unlocked), keeping
/// its keyrings in the test's data folder. A program's connection to the session bus ends it when
/// the bus goes away: keep one for all the tests of a program.
class secret_service {
public:
    secret_service();
    ~secret_service();

    /// Fails with the reason of the bus or the keyring.
    ::testing::AssertionResult ready() const;
    /// Ends the Secret Service and leaves the bus.
    void stop_keyring();
    /// Stops the Secret Service where it stands (SIGSTOP): it takes calls and answers none until
    /// `resume_keyring`.
    void pause_keyring();
    void resume_keyring();

private:
    bus m_bus;
    program m_keyring;
    QString m_failure;
};

/// A session bus on which the Secret Service's name is taken by the test itself, which takes
/// every call and answers none, as a keyring that is never unlocked.
class silent_secret_service {
public:
    silent_secret_service();
    ~silent_secret_service();

    ::testing::AssertionResult ready() const;
    /// The calls taken so far.
    int calls() const;

private:
    class swallower;
    bus m_bus;
    std::unique_ptr<swallower> m_object;
    bool m_ready = false;
};

/// A system bus with a mock of the network manager, whose global state the test switches; Qt's
/// reachability back end follows it. It starts connected.
class mock_network_manager {
public:
    mock_network_manager();
    ~mock_network_manager();

    /// Fails with the reason of the bus or the mock.
    ::testing::AssertionResult ready() const;
    /// Connected to the internet, or not connected at all.
    bool set_online(bool online);

private:
    bus m_bus;
    program m_mock;
    QString m_failure;
};

/// A system bus with a mock of the session manager, which the test drives.
class mock_logind {
public:
    /// `matches_per_connection` as for `bus`.
    explicit mock_logind(int matches_per_connection = 0);
    ~mock_logind();

    /// Fails with the reason of the bus or the mock.
    ::testing::AssertionResult ready() const;
    /// Adds a session of the given user; returns its object path, or empty.
    QString add_session(const QString &id, uint uid, bool active = true);
    /// Raises a signal of the manager ("PrepareForSleep", ...) or of a session ("Lock", ...).
    bool emit_signal(const QString &path, const QString &interface, const QString &name, const QString &signature,
                     const QVariantList &arguments = {});
    /// Raises signals without arguments one right after the other, from one call to the mock, so
    /// that no pause of the test's own can come between them.
    bool emit_signals(const QString &path, const QString &interface, const QStringList &names);
    /// Stops the mock where it stands (SIGSTOP), so that it answers no call until `resume`.
    void pause();
    void resume();
    /// Holds the mock in a call of its own until `answer_again`: it takes calls and answers none,
    /// and no signal from outside lets it go on. False when it did not begin to hold.
    bool stand_still();
    void answer_again();
    /// Whether the mock's process is still there.
    bool running() const { return m_mock.running(); }
    /// Stops the system bus under the mock, as `bus::pause`.
    void pause_bus();
    void resume_bus();

private:
    /// Adds a method with this Python code to the object at `path` and returns a call of it, or
    /// an invalid message when the mock refused it.
    QDBusMessage added_method(const QString &path, const QString &method, const QString &in_signature,
                              const QString &code);

    bus m_bus;
    program m_mock;
    QString m_failure;
    QTemporaryDir m_hold;
};

}
