#pragma once
// A desktop session manager of the test's own, on a local socket: the programs started with its
// address register with it, and it asks them to save themselves and to end, as a log-out does.
#include <QString>
#include <memory>

namespace rig {

class session_manager {
public:
    session_manager();
    ~session_manager();

    session_manager(const session_manager &) = delete;
    session_manager &operator=(const session_manager &) = delete;

    bool ready() const;
    /// The value of SESSION_MANAGER that leads a program here.
    QString address() const;

    /// Clients registered so far.
    int registered() const;
    /// Asks every client to save itself for a log-out, each allowed to ask the user.
    void ask_to_save_for_shutdown();
    /// Answers to the last request: saves done, and of those the ones that failed, and requests
    /// to ask the user.
    int saves_done() const;
    int saves_failed() const;
    int interaction_requests() const;
    /// Clients that cancelled the log-out or closed their connection.
    int log_outs_cancelled() const;
    int connections_closed() const;
    /// Tells every client to end.
    void tell_to_die();

private:
    std::unique_ptr<struct session_manager_state> m;
};

}
