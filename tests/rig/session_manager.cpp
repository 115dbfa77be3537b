#include "rig/session_manager.h"

#include <QSocketNotifier>
#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>
#include <X11/SM/SMlib.h>
#include <vector>

extern "C" int _IceTransNoListen(const char *protocol);

namespace rig {

struct session_manager_state {
    int listen_count = 0;
    IceListenObj *listeners = nullptr;
    QString address;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
    std::vector<SmsConn> clients;
    int registered = 0;
    int saves_done = 0;
    int saves_failed = 0;
    int interaction_requests = 0;
    int cancelled = 0;
    int closed = 0;

    void watch(IceConn connection)
    {
        auto notifier = std::make_unique<QSocketNotifier>(IceConnectionNumber(connection), QSocketNotifier::Read);
        QSocketNotifier *raw = notifier.get();
        QObject::connect(raw, &QSocketNotifier::activated, raw, [this, connection, raw] {
            if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesConnectionClosed)
                raw->setEnabled(false);
        });
        notifiers.push_back(std::move(notifier));
    }
};

namespace {

using state = session_manager_state;

Bool accept_local_host(char *)
{
    return True;
}

void end_connection(SmsConn connection)
{
    IceConn ice = SmsGetIceConnection(connection);
    SmsCleanUp(connection);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
}

Status on_register(SmsConn connection, SmPointer data, char *)
{
    auto *s = static_cast<state *>(data);
    char *id = SmsGenerateClientID(connection);
    const Status status = SmsRegisterClientReply(connection, id ? id : const_cast<char *>("1test"));
    free(id);
    s->clients.push_back(connection);
    ++s->registered;
    return status;
}

void on_interact_request(SmsConn connection, SmPointer data, int)
{
    ++static_cast<state *>(data)->interaction_requests;
    SmsInteract(connection);
}

void on_interact_done(SmsConn, SmPointer data, Bool cancel_shutdown)
{
    if (cancel_shutdown)
        ++static_cast<state *>(data)->cancelled;
}

void on_save_yourself_request(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void on_phase2_request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}

void on_save_yourself_done(SmsConn, SmPointer data, Bool success)
{
    auto *s = static_cast<state *>(data);
    ++s->saves_done;
    if (!success)
        ++s->saves_failed;
}

void on_close(SmsConn connection, SmPointer data, int count, char **reasons)
{
    auto *s = static_cast<state *>(data);
    ++s->closed;
    std::erase(s->clients, connection);
    SmFreeReasons(count, reasons);
    end_connection(connection);
}

void on_set_properties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    free(properties);
}

void on_delete_properties(SmsConn, SmPointer, int count, char **names)
{
    SmFreeReasons(count, names);
}

void on_get_properties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

Status on_new_client(SmsConn, SmPointer data, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    callbacks->register_client = {on_register, data};
    callbacks->interact_request = {on_interact_request, data};
    callbacks->interact_done = {on_interact_done, data};
    callbacks->save_yourself_request = {on_save_yourself_request, data};
    callbacks->save_yourself_phase2_request = {on_phase2_request, data};
    callbacks->save_yourself_done = {on_save_yourself_done, data};
    callbacks->close_connection = {on_close, data};
    callbacks->set_properties = {on_set_properties, data};
    callbacks->delete_properties = {on_delete_properties, data};
    callbacks->get_properties = {on_get_properties, data};
    return 1;
}

} // namespace

session_manager::session_manager() : m(std::make_unique<session_manager_state>())
{
    char error[256] = {};
    if (!SmsInitialize("orvex-tests", "1", on_new_client, m.get(), accept_local_host, sizeof error, error))
        return;
    // The socket in the machine's folder of session sockets alone: no network listener.
    for (const char *protocol : {"tcp", "inet", "inet6"})
        _IceTransNoListen(protocol);
    if (!IceListenForConnections(&m->listen_count, &m->listeners, sizeof error, error) || m->listen_count == 0)
        return;
    for (int i = 0; i < m->listen_count; ++i) {
        IceListenObj listener = m->listeners[i];
        IceSetHostBasedAuthProc(listener, accept_local_host);
        auto notifier =
            std::make_unique<QSocketNotifier>(IceGetListenConnectionNumber(listener), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this, listener] {
            IceAcceptStatus status = IceAcceptSuccess;
            if (IceConn connection = IceAcceptConnection(listener, &status); connection && status == IceAcceptSuccess)
                m->watch(connection);
        });
        m->notifiers.push_back(std::move(notifier));
    }
    char *ids = IceComposeNetworkIdList(m->listen_count, m->listeners);
    m->address = QString::fromLocal8Bit(ids);
    free(ids);
}

session_manager::~session_manager()
{
    for (SmsConn client : m->clients)
        end_connection(client);
    m->notifiers.clear();
    if (m->listeners)
        IceFreeListenObjs(m->listen_count, m->listeners);
}

bool session_manager::ready() const
{
    return !m->address.isEmpty();
}
QString session_manager::address() const
{
    return m->address;
}
int session_manager::registered() const
{
    return m->registered;
}
int session_manager::saves_done() const
{
    return m->saves_done;
}
int session_manager::saves_failed() const
{
    return m->saves_failed;
}
int session_manager::interaction_requests() const
{
    return m->interaction_requests;
}
int session_manager::log_outs_cancelled() const
{
    return m->cancelled;
}
int session_manager::connections_closed() const
{
    return m->closed;
}

void session_manager::ask_to_save_for_shutdown()
{
    m->saves_done = m->saves_failed = m->interaction_requests = 0;
    for (SmsConn client : m->clients)
        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
}

void session_manager::tell_to_die()
{
    for (SmsConn client : m->clients)
        SmsDie(client);
}

}
