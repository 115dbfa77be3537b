#pragma once
#include "shared/services.h"

/// Records nothing and sends nothing: the suite has no analytics service.
class google_analytics_tool_c final : public google_analytics_tool_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<google_analytics_tool_i>(this, asked); }
    void release() override { delete this; }
    void send_event(QString, QString, QString, QString, QString, QString) override {}
};
