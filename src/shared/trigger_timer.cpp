#include "shared/trigger_timer.h"

#include <QTimer>

trigger_timer_c::trigger_timer_c() : m_timer(new QTimer)
{
    m_timer->setInterval(m_tick);
    QObject::connect(m_timer, &QTimer::timeout, this, &trigger_timer_c::on_timer_event);
}

trigger_timer_c::~trigger_timer_c()
{
    m_timer->stop();
    delete m_timer;
}

void trigger_timer_c::set_client(trigger_timer_client_i *client, int tick_ms)
{
    m_client = client;
    m_tick = tick_ms;
    m_timer->setInterval(tick_ms);
}

bool trigger_timer_c::active() const
{
    return m_timer->isActive();
}

void trigger_timer_c::start_timer(bool restart)
{
    if (restart || !m_timer->isActive())
        m_timer->start(m_tick);
}

void trigger_timer_c::add_trigger(quint64 id, int interval_ms, int count, int param)
{
    m_removals.removeAll(id);
    const auto found = m_triggers.find(id);
    if (found == m_triggers.end()) {
        m_triggers.insert(id, {id, interval_ms, interval_ms, count, param});
        start_timer(false);
        return;
    }
    found->countdown = interval_ms;
    found->remaining = count;
    found->param = param;
    start_timer(true);
}

void trigger_timer_c::add_trigger_if_absent(quint64 id, int interval_ms, int count, int param)
{
    m_removals.removeAll(id);
    if (m_triggers.contains(id))
        return;
    m_triggers.insert(id, {id, interval_ms, interval_ms, count, param});
    start_timer(false);
}

void trigger_timer_c::remove_trigger(quint64 id)
{
    if (m_triggers.contains(id) && !m_removals.contains(id))
        m_removals.append(id);
}

void trigger_timer_c::clear_triggers()
{
    m_triggers.clear();
    m_timer->stop();
}

void trigger_timer_c::on_timer_event()
{
    QList<quint64> finished;
    // The client may add or re-arm triggers from its call: walk the ids as they were.
    const QList<quint64> ids = m_triggers.keys();
    for (quint64 id : ids) {
        auto found = m_triggers.find(id);
        if (found == m_triggers.end())
            continue;
        found->countdown -= m_tick;
        if (found->countdown > 0)
            continue;
        found->countdown = found->period;
        if (found->remaining != -1)
            --found->remaining;
        const int param = found->param;
        if (m_client)
            m_client->on_trigger(id, param);
        found = m_triggers.find(id);
        if (found != m_triggers.end() && found->remaining == 0)
            finished.append(id);
    }
    for (quint64 id : finished)
        m_triggers.remove(id);
    for (quint64 id : std::exchange(m_removals, {}))
        m_triggers.remove(id);
    if (m_triggers.isEmpty())
        m_timer->stop();
}
