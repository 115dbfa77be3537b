#pragma once
// A communication app that a test drives: calls and unread messages that the test sets, the
// requests that the key functions make, and the messages that the app posts when they change.
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/quickdeck_interfaces.h"

#include <QElapsedTimer>

class communication_app final : public third_party_app_function_i, public communication_app_i {
public:
    explicit communication_app(int id = quickdeck_app_id::communication) : m_id(id) {}

    void *query_interface(const iid &asked) override
    {
        return answer_query<third_party_app_function_i, communication_app_i>(this, asked);
    }
    void release() override {}
    void init(quickdeck_mgr_i *) override {}
    QString name() override { return QStringLiteral("Chat"); }
    bool is_installed() override { return true; }
    int app_id() override { return m_id; }
    int state() override { return app_state; }
    void connect() override { ++connects; }
    QList<int> function_ids() override
    {
        return {quickdeck_function_id::instant_call, quickdeck_function_id::instant_message};
    }
    bool start() override
    {
        ++starts;
        running = true;
        return true;
    }
    void stop() override
    {
        ++stops;
        running = false;
    }
    void open_setup(int) override {}

    bool has_unread_messages() override { return unread; }
    int unread_age_ms() override { return int(m_unread_since.elapsed()) + age_offset_ms; }
    void clear_unread() override
    {
        ++clears;
        unread = false;
    }
    bool has_incoming_call() override { return incoming; }
    bool is_call_active() override { return active; }
    void answer_call() override { ++answers; }
    void hang_up_call() override { ++hang_ups; }

    /// What the app posts when its calls or messages change.
    void post_change(bool declined = false) { post_message(MSG_APP_CONNECTED, make_payload(qint16(m_id), declined)); }
    void post_state() { post_message(MSG_APP_STATE_CHANGED, make_payload(qint16(m_id))); }
    /// Messages arrive now.
    void receive()
    {
        unread = true;
        m_unread_since.start();
        post_change();
    }

    int app_state = 1;
    bool running = false, incoming = false, active = false, unread = false;
    int age_offset_ms = 0;
    int starts = 0, stops = 0, connects = 0, answers = 0, hang_ups = 0, clears = 0;

private:
    int m_id;
    QElapsedTimer m_unread_since;
};
