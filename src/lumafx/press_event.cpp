#include "lumafx/press_event.h"

#include "shared/byte_reader.h"
#include "shared/custom_event.h"
#include "shared/kernel_access.h"

void post_press(QObject *effect, u16 device_id, int led_id, int value)
{
    post_custom_event_bytes(effect, press_event_type, make_payload(qint16(device_id), qint32(led_id), qint32(value)));
}

std::optional<led_press> read_press(QEvent *event)
{
    if (int(event->type()) != press_event_type)
        return std::nullopt;
    byte_reader reader(static_cast<custom_event_c *>(event)->payload().toByteArray());
    led_press press;
    press.device_id = u16(reader.i16().value_or(0));
    press.led_id = reader.i32().value_or(-1);
    press.pressed = reader.i32().value_or(0) != 0;
    if (press.led_id < 0)
        return std::nullopt;
    return press;
}
