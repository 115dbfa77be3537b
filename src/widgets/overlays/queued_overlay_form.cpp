#include "widgets/overlays/queued_overlay_form.h"

#include <QPointer>

void *queued_overlay_form_c::query_interface(const iid &asked)
{
    if (asked == queue_overlay_i::id)
        return static_cast<queue_overlay_i *>(this);
    return form_base_c::query_interface(asked);
}

void queued_overlay_form_c::report_last_close()
{
    if (m_queue_owner)
        m_queue_owner->on_overlay_closed(this);
    if (has_owner())
        report_close();
}

void queued_overlay_form_c::on_faded_out()
{
    QPointer<queued_overlay_form_c> alive(this);
    if (m_queue_owner)
        m_queue_owner->on_overlay_closed(this);
    if (alive && tell_owner())
        close_in_host();
}

void queued_overlay_form_c::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place_widgets();
}

void queued_overlay_form_c::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    place_widgets();
}

void queued_overlay_form_c::on_faded_in()
{
    place_widgets();
    place_widgets();
}
