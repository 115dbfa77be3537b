#pragma once
// An overlay form that waits in the overlay queue: it tells the queue that it closed before its
// owner, both after the fade-out and once more when it goes.
#include "shared/overlay_interfaces.h"
#include "widgets/overlays/overlay_form.h"

class queued_overlay_form_c : public overlay_form_c, public queue_overlay_i {
    Q_OBJECT

public:
    void *query_interface(const iid &asked) override;
    void release() override { form_base_c::release(); }

    // queue_overlay_i
    void set_owner(queue_overlay_owner_i *owner) override { m_queue_owner = owner; }
    void close_overlay() override { fade_out(); }
    bool is_showing() override { return isVisible(); }
    /// Notices and campaigns.
    int priority() override { return 1; }

protected:
    using overlay_form_c::overlay_form_c;

    /// For the derived form's destructor, while its owner call still works: the queue, then the
    /// owner, hear of the close once more.
    void report_last_close();
    /// The queue, then the owner; then the host closes the form, unless the owner deleted it.
    void on_faded_out() override;
    virtual void place_widgets() {}
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    /// Twice: a placement may change the sizes that the next one reads.
    void on_faded_in() override;

private:
    queue_overlay_owner_i *m_queue_owner = nullptr;
};
