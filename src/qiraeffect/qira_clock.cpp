#include "qira_clock.h"

#include <chrono>

qint64 qira_clock_c::now_ms() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

qint64 tick_timer::read()
{
    const qint64 now = m_clock->now_ms();
    if (m_first) {
        m_first = false;
        m_last = now;
        return 0;
    }
    const qint64 elapsed = now > m_last ? now - m_last : 0;
    m_last = now;
    return elapsed;
}
