#include "tools/deviceservice/outbox.h"

#include <algorithm>

bool outbox_c::push(kind what, QByteArray frame)
{
    if (what == kind::temperature) {
        auto waiting =
            std::find_if(m_others.begin(), m_others.end(), [](const entry &e) { return e.what == kind::temperature; });
        if (waiting != m_others.end()) {
            // Only the newest value matters; it keeps the place of the one it replaces.
            waiting->frame = std::move(frame);
            return true;
        }
    }
    if (what == kind::wheel && !m_records.empty())
        return false;
    if (m_records.size() + m_others.size() >= limit)
        return false;
    const bool record = what == kind::button || what == kind::wheel;
    (record ? m_records : m_others).push_back({what, std::move(frame)});
    return true;
}

std::optional<QByteArray> outbox_c::take()
{
    auto &from = !m_records.empty() ? m_records : m_others;
    if (from.empty())
        return std::nullopt;
    QByteArray frame = std::move(from.front().frame);
    from.pop_front();
    return frame;
}
