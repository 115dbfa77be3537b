#pragma once
// One periodic timer that drives any number of named, timed triggers and calls one client.
// Used on the thread that owns it; nothing is locked.
#include <QList>
#include <QMap>
#include <QObject>

class QTimer;

class trigger_timer_client_i {
public:
    virtual void on_trigger(quint64 id, int param) = 0;
    virtual ~trigger_timer_client_i() = default;
};

class trigger_timer_c : public QObject {
public:
    trigger_timer_c();
    ~trigger_timer_c() override;

    void set_client(trigger_timer_client_i *client, int tick_ms);
    /// Arms a trigger, or re-arms the one with this id (its period stays). A count of -1 fires
    /// until the trigger is removed.
    void add_trigger(quint64 id, int interval_ms, int count, int param);
    /// Arms a trigger only when none has this id; a pending removal of the id is cancelled.
    void add_trigger_if_absent(quint64 id, int interval_ms, int count, int param);
    /// The trigger fires once more at the next tick, and is gone after it.
    void remove_trigger(quint64 id);
    void clear_triggers();

    bool has_trigger(quint64 id) const { return m_triggers.contains(id); }
    bool active() const;
    /// One tick, as the timer runs it.
    void on_timer_event();

private:
    struct trigger {
        quint64 id;
        int period;
        int countdown;
        int remaining;
        int param;
    };

    void start_timer(bool restart);

    trigger_timer_client_i *m_client = nullptr;
    QTimer *m_timer = nullptr;
    int m_tick = 100;
    QMap<quint64, trigger> m_triggers;
    QList<quint64> m_removals;
};
