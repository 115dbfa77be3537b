#pragma once
// The engine's time source: milliseconds of a monotonic clock. Tests give the engine a clock of
// their own and step it by hand.
#include <QtGlobal>

class qira_clock_c {
public:
    virtual ~qira_clock_c() = default;
    virtual qint64 now_ms() const;
};

/// Milliseconds between readings; the first reading is 0.
class tick_timer {
public:
    explicit tick_timer(const qira_clock_c *clock) : m_clock(clock) {}
    qint64 read();

private:
    const qira_clock_c *m_clock;
    bool m_first = true;
    qint64 m_last = 0;
};
