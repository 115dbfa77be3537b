#include "tools/deviceservice/mouse_hooker.h"

#include "shared/custom_event.h"
#include "shared/log.h"
#include "tools/deviceservice/device_service.h"
#include "tools/deviceservice/service_frames.h"

#include <QTimer>

namespace {

constexpr int CE_MOUSE_MESSAGE = 1000;
/// The mouse data of one wheel notch: its delta in the high 16 bits.
constexpr qint32 wheel_notch = 120;

} // namespace

mouse_hooker_c::mouse_hooker_c(device_service_c *window) : m_window(window)
{
    QTimer::singleShot(install_delay_ms, this, &mouse_hooker_c::install_hook);
}

mouse_hooker_c::~mouse_hooker_c()
{
    if (m_watch) {
        log_line(QStringLiteral("Stop mouse hook process..."));
        m_watch.reset();
    }
}

void mouse_hooker_c::install_hook()
{
    m_wheel_clock.start();
    log_line(QStringLiteral("Start mouse hook process..."));
    m_watch = platform::mouse_watch_i::start([this](const platform::mouse_event &event) { filter_message(event); });
    if (!m_watch)
        log_line(QStringLiteral("Hook mouse failed "));
}

bool mouse_hooker_c::wheel_passes(qint64 elapsed_ms, int &budget_ms)
{
    if (elapsed_ms >= wheel_interval_ms)
        return true;
    budget_ms -= int(elapsed_ms);
    if (budget_ms > 0)
        return false;
    budget_ms = wheel_interval_ms;
    return true;
}

void mouse_hooker_c::filter_message(const platform::mouse_event &event)
{
    using service_frame::mouse_record;
    mouse_record record;
    record.x = event.x;
    record.y = event.y;
    if (event.what == platform::mouse_event::kind::wheel) {
        if (!wheel_passes(m_wheel_clock.restart(), m_wheel_budget))
            return;
        record.kind = mouse_record::wheel;
        record.value = quint32(qint32(event.button * wheel_notch) << 16);
    } else {
        record.pressed = event.pressed;
        record.value = service_frame::button_message(event.button, event.pressed);
    }
    post_custom_event_bytes(this, CE_MOUSE_MESSAGE, service_frame::record_bytes(record));
}

void mouse_hooker_c::customEvent(QEvent *event)
{
    if (event->type() == QEvent::Type(CE_MOUSE_MESSAGE) && m_window)
        m_window->send_input_record(static_cast<custom_event_c *>(event)->payload().toByteArray());
}
