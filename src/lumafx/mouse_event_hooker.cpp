#include "lumafx/mouse_event_hooker.h"

#include "shared/byte_reader.h"
#include "shared/custom_event.h"
#include "shared/header_constants.h"

#include <cstring>

namespace {

constexpr int record_size = 32;
constexpr quint16 kind_button = 0;
constexpr quint16 kind_wheel = 3;

/// The button of a mouse message: left and middle light the first button's LED.
int button_of(quint64 message)
{
    switch (message) {
    case 513:
    case 514:
    case 519:
    case 520:
        return 1;
    case 516:
    case 517:
        return 2;
    default:
        return 0;
    }
}

template <class T>
T little_endian(const unsigned char *at)
{
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= T(at[i]) << (8 * i);
    return value;
}

/// What the trigger reads of the device service's 32-byte mouse record (little-endian): a short
/// record reads as zero beyond its bytes, a longer one is cut.
struct mouse_input_record {
    quint16 kind = 0;
    u8 pressed = 0;
    quint64 value = 0;

    static mouse_input_record read(const QByteArray &bytes)
    {
        unsigned char record[record_size] = {};
        std::memcpy(record, bytes.constData(), std::min<qsizetype>(bytes.size(), record_size));
        return {little_endian<quint16>(record), record[2], little_endian<quint64>(record + 8)};
    }
};

} // namespace

mouse_event_hooker_c::mouse_event_hooker_c(lumafx_mgr_i *manager) : m_manager(manager)
{
    m_timer.set_client(this, repeat_ms);
}

mouse_event_hooker_c::~mouse_event_hooker_c()
{
    m_timer.clear_triggers();
}

void mouse_event_hooker_c::add_device(light_module_i *device)
{
    // The click LEDs may differ from one start to the next.
    m_click_leds.remove(device);
    auto *usage = query<generic_usage_i>(device);
    if (!usage)
        return;
    QByteArray answer;
    if (!usage->get(prop::mouse_click_led_id_define, answer))
        return;
    byte_reader reader(answer);
    led_pairs pairs;
    const qint32 count = reader.i32().value_or(0);
    for (qint32 i = 0; i < count && reader.remaining() >= 4; ++i) {
        const auto button = reader.i16();
        const auto led = reader.i16();
        if (!button || !led)
            break;
        pairs.append({*button, *led});
    }
    if (!reader.ok() || pairs.size() != count)
        pairs.clear();
    if (!pairs.isEmpty())
        m_click_leds[device] = pairs;
}

void mouse_event_hooker_c::remove_device(light_module_i *device)
{
    m_click_leds.remove(device);
    if (!m_click_leds.isEmpty())
        return;
    // Nobody takes the triggers: a held button stops repeating, so nothing wakes for it.
    m_timer.clear_triggers();
    for (button_state &state : m_buttons)
        state.held = false;
}

void mouse_event_hooker_c::customEvent(QEvent *event)
{
    if (int(event->type()) == record_event)
        handle_payload(static_cast<custom_event_c *>(event)->payload().toByteArray());
}

void mouse_event_hooker_c::handle_payload(const QByteArray &payload)
{
    byte_reader reader(payload);
    const auto [kind, pressed, value] = mouse_input_record::read(reader.bytes().value_or(QByteArray()));
    if (kind == kind_button) {
        const int button = button_of(value);
        if (!button)
            return;
        button_state &state = m_buttons[u8(button)];
        state.pressed = pressed;
        state.button = button;
        if (state.held || pressed == 0) {
            state.held = false;
            m_timer.remove_trigger(quint64(button));
        } else {
            state.held = true;
            m_timer.add_trigger_if_absent(quint64(button), repeat_ms, -1, -1);
            on_trigger(quint64(button), -1);
        }
    } else if (kind == kind_wheel) {
        // The delta is the signed high word of the mouse data.
        const auto delta = static_cast<qint16>(static_cast<quint16>(value >> 16));
        const int direction = delta < 0 ? -1 : 1;
        if (m_manager && !m_click_leds.isEmpty()) {
            const QColor white(255, 255, 255, 255);
            m_manager->trigger_effects(m_click_leds.firstKey(), TRIGGER_MOUSE_WHEEL, &white, 5, direction);
        }
    }
}

void mouse_event_hooker_c::on_trigger(quint64 id, int)
{
    const auto state = m_buttons.find(u8(id));
    if (!m_manager || m_click_leds.isEmpty() || state == m_buttons.end())
        return;
    light_module_i *device = m_click_leds.firstKey();
    int led = 0;
    for (const auto &pair : std::as_const(m_click_leds.first()))
        if (pair.first == state->button) {
            led = pair.second;
            break;
        }
    const QColor white(255, 255, 255, 255);
    m_manager->trigger_effects(device, TRIGGER_MOUSE_BUTTON, &white, state->pressed, led);
}
