#include "mainwindow/overlay/queue_overlay_mgr.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/message_ids.h"

#include <QTimer>

queue_overlay_mgr_c::queue_overlay_mgr_c()
{
    subscribe_messages(this, {MSG_MAIN_WINDOW_READY});
}

queue_overlay_mgr_c::~queue_overlay_mgr_c()
{
    // The overlays may outlive the queue: none may report to it afterwards.
    for (const entry &waiting : std::as_const(m_queue))
        if (waiting.alive())
            waiting.overlay->set_owner(nullptr);
    if (m_current.alive())
        m_current.overlay->set_owner(nullptr);
    for (const QPointer<QObject> &shown : std::as_const(m_shown))
        if (auto *overlay = dynamic_cast<queue_overlay_i *>(shown.data()))
            overlay->set_owner(nullptr);
    m_queue.clear();
    m_current = {};
    unsubscribe_messages(this);
}

void *queue_overlay_mgr_c::query_interface(const iid &asked)
{
    return asked == msg_observer_i::id ? static_cast<msg_observer_i *>(this) : nullptr;
}

void queue_overlay_mgr_c::on_msg_notify(u32 msg_id, QByteArray)
{
    if (msg_id == MSG_MAIN_WINDOW_READY)
        show_next_overlay();
}

queue_overlay_mgr_c::entry queue_overlay_mgr_c::make_entry(queue_overlay_i *overlay)
{
    entry made;
    made.overlay = overlay;
    if (auto *object = dynamic_cast<QObject *>(overlay)) {
        made.guard = object;
        made.guarded = true;
    }
    return made;
}

void queue_overlay_mgr_c::add_overlay(queue_overlay_i *overlay)
{
    if (!overlay)
        return;
    m_queue.append(make_entry(overlay));
    overlay->set_owner(this);
}

void queue_overlay_mgr_c::show_next_overlay()
{
    auto *kernel = kernel_part<orvex_kernel_i>();
    if (!kernel || !kernel->has_main_window())
        return;
    // A shown overlay destroyed before it could report its close no longer blocks the queue.
    if (m_showing && !m_current.alive())
        m_showing = false;
    while (!m_showing && !m_queue.isEmpty()) {
        if (m_current.guarded && m_current.guard)
            m_shown.append(m_current.guard);
        m_shown.removeAll(nullptr);
        m_current = m_queue.takeFirst();
        if (!m_current.alive())
            continue;
        m_showing = true;
        m_current.overlay->show_overlay();
    }
}

void queue_overlay_mgr_c::on_overlay_closed(queue_overlay_i *overlay)
{
    if (!overlay || overlay != m_current.overlay || !m_showing)
        return;
    m_showing = false;
    QTimer::singleShot(next_overlay_delay_ms, this, &queue_overlay_mgr_c::show_next_overlay);
}
