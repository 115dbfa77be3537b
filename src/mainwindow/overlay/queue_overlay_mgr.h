#pragma once
// The one queue of the overlays that nobody asked for at that moment: shown one after the other,
// first in first out, only while the main window is open.
#include "shared/overlay_interfaces.h"

#include <QList>
#include <QObject>
#include <QPointer>

class queue_overlay_mgr_c : public QObject,
                            public msg_observer_i,
                            public queue_overlay_mgr_i,
                            public queue_overlay_owner_i {
    Q_OBJECT

public:
    /// The pause between the close of one overlay and the show of the next.
    static constexpr int next_overlay_delay_ms = 300;

    queue_overlay_mgr_c();
    ~queue_overlay_mgr_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    void add_overlay(queue_overlay_i *overlay) override;
    void show_next_overlay() override;

    void on_overlay_closed(queue_overlay_i *overlay) override;

    int waiting() const { return int(m_queue.size()); }
    bool showing() const { return m_showing; }

private:
    /// An overlay and, when it is a QObject, a guard that reads null once it is destroyed.
    struct entry {
        queue_overlay_i *overlay = nullptr;
        QPointer<QObject> guard;
        bool guarded = false;

        bool alive() const { return overlay && (!guarded || guard); }
    };
    static entry make_entry(queue_overlay_i *overlay);

    QList<entry> m_queue;
    entry m_current;
    /// The overlays shown before the current one: they may still report to the queue.
    QList<QPointer<QObject>> m_shown;
    bool m_showing = false;
};
