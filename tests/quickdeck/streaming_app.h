#pragma once
// A streaming app that a test drives, under 4100 or 4101: a live state that the test sets, the
// starts and stops that the streaming key asks for, and its message 65.
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/quickdeck_interfaces.h"

class streaming_app final : public third_party_app_function_i, public streaming_app_i {
public:
    explicit streaming_app(int id) : m_id(id) {}

    void *query_interface(const iid &asked) override
    {
        return answer_query<third_party_app_function_i, streaming_app_i>(this, asked);
    }
    void release() override {}
    void init(quickdeck_mgr_i *) override {}
    QString name() override { return QStringLiteral("Studio"); }
    bool is_installed() override { return true; }
    int app_id() override { return m_id; }
    int state() override { return 1; }
    void connect() override {}
    QList<int> function_ids() override { return {quickdeck_function_id::streaming}; }
    bool start() override
    {
        ++starts;
        return true;
    }
    void stop() override { ++stops; }
    void open_setup(int) override {}

    bool is_live() override { return live; }
    void start_stream() override { ++stream_starts; }
    void stop_stream() override { ++stream_stops; }

    /// The stream went live or ended.
    void post_live(bool now)
    {
        live = now;
        post_message(MSG_APP_CONNECTED, make_payload(qint16(m_id)));
    }

    bool live = false;
    int starts = 0, stops = 0, stream_starts = 0, stream_stops = 0;

private:
    int m_id;
};
