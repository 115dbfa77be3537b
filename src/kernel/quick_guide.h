#pragma once
// The suite's quick guide at the first start: queued until it has been closed once.
#include "shared/overlay_interfaces.h"
#include "widgets/overlays/tutorial_overlay_fm.h"

#include <QObject>
#include <QPointer>

/// Waits in the overlay queue in the guide's place and builds the guide's form only when its
/// turn comes: a start in the tray builds no form that nobody sees.
class quick_guide_c : public QObject,
                      public tutorial_overlay_owner_i,
                      public queue_overlay_i,
                      public queue_overlay_owner_i {
public:
    /// The settings file that counts how often the guide was closed.
    explicit quick_guide_c(QString settings_path);
    ~quick_guide_c() override;

    /// Queues the guide unless it was closed before; false when it is not queued.
    bool queue_if_new(queue_overlay_mgr_i *queue);
    /// The guide's form while it is shown; null before its turn and after it closed.
    tutorial_overlay_fm_c *form() const { return m_form; }

    // tutorial_overlay_owner_i
    void on_tutorial_overlay_close() override;

    // queue_overlay_i, for the queue
    void *query_interface(const iid &asked) override { return answer_query<queue_overlay_i>(this, asked); }
    void release() override {}
    void set_owner(queue_overlay_owner_i *owner) override { m_queue = owner; }
    void show_overlay() override;
    void close_overlay() override;
    bool is_showing() override { return m_form && m_form->is_showing(); }
    int priority() override { return 0; }

    // queue_overlay_owner_i, for the form
    void on_overlay_closed(queue_overlay_i *overlay) override;

private:
    void build();

    QString m_settings_path;
    QPointer<tutorial_overlay_fm_c> m_form;
    /// The form that the user closed, until its deferred deletion.
    QPointer<tutorial_overlay_fm_c> m_closed_form;
    queue_overlay_owner_i *m_queue = nullptr;
    bool m_queued = false;
};
