#pragma once
// A device module's lighting side, set up by the test, that records the frames it receives.
#include "shared/custom_event.h"
#include "shared/lumafx_interfaces.h"

#include <QIODevice>
#include <QMap>
#include <QObject>

struct fake_zone {
    u32 effect = 1;
    int speed = 6;
    int brightness = 255;
    int direction = 2;
    led_matrix matrix;
};

/// A matrix of `columns` x `rows` LEDs, numbered column by column from `first_id`, all selected,
/// in one colour.
inline led_matrix grid(int columns, int rows, QColor colour = QColor(255, 0, 0), int first_id = 0)
{
    led_matrix matrix;
    for (int i = 0; i < columns; ++i) {
        led_column column;
        for (int j = 0; j < rows; ++j) {
            led_record record;
            record.set_led_id(u8(first_id + i * rows + j));
            record.set_selected(true);
            record.set_colour(colour);
            record.set_alpha(255);
            column.append(record);
        }
        matrix.append(column);
    }
    return matrix;
}

class fake_module : public QObject, public light_module_i, public generic_usage_i {
public:
    explicit fake_module(u16 id, u16 product = 0x1001) : m_id(id), m_product(product) {}

    u32 mode = 0;
    QMap<u32, QMap<u32, fake_zone>> zones; ///< by mode, then zone
    QRect rect = QRect(0, 0, 4, 2);
    QList<u16> links;
    QList<QPair<qint16, qint16>> click_leds;
    QList<QByteArray> frames; ///< device frames, or zone frames when the module is an effect's target
    int rect_asked = 0;
    lumafx_i *own_effect = nullptr; ///< the effect that the module supplies for every id

    void *query_interface(const iid &asked) override
    {
        if (asked == generic_usage_i::id && click_leds.isEmpty())
            return nullptr;
        return answer_query<light_module_i, generic_usage_i>(this, asked);
    }
    void release() override {}
    bool get(QString key, QByteArray &out) override
    {
        if (key != QLatin1String("MOUSE_CLICK_LED_ID_DEFINE"))
            return false;
        QDataStream stream(&out, QIODevice::WriteOnly);
        stream << qint32(click_leds.size());
        for (const auto &pair : std::as_const(click_leds))
            stream << pair.first << pair.second;
        return true;
    }
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }

    u16 device_id() override { return m_id; }
    u16 product_id() override { return m_product; }
    QObject *event_target() override { return this; }
    int event_type() override { return 1234; }
    QRect canvas_rect() override
    {
        ++rect_asked;
        return rect;
    }
    QList<u16> linked_device_ids() override { return links; }
    void module_op_8() override {}
    bool module_op_9() override { return true; }
    void module_op_10() override {}
    void module_op_11() override {}
    u32 current_mode() override { return mode; }
    QByteArray zone_settings(u32, u32) override { return QByteArray(zone_light_settings_size, 7); }
    QList<u32> zone_ids(u32 m) override { return zones.value(m).keys(); }
    u32 zone_effect_id(u32 m, u32 z) override { return zones.value(m).value(z).effect; }
    int zone_brightness(u32 m, u32 z) override { return zones.value(m).value(z).brightness; }
    int zone_speed(u32 m, u32 z) override { return zones.value(m).value(z).speed; }
    int zone_direction(u32 m, u32 z) override { return zones.value(m).value(z).direction; }
    led_matrix zone_led_matrix(u32 m, u32 z) override { return zones.value(m).value(z).matrix; }
    QColor zone_color(u32, u32, int) override { return Qt::green; }
    int module_op_21() override { return 21; }
    void module_op_22() override {}
    void module_op_23() override {}
    void module_op_24() override {}
    void module_op_25() override {}
    void module_op_26() override {}
    QList<qint32> module_op_27() override { return {27}; }
    int module_op_28() override { return 28; }
    void module_op_29() override {}
    void module_op_30() override {}
    void module_op_31(int, int, int, QByteArray &value, u8) override { value = QByteArray(16, 31); }
    QList<qint32> module_op_32() override { return {32}; }
    QByteArray module_op_33() override { return QByteArray(28, 33); }
    void module_op_34(int, module_record) override {}
    quint64 module_op_35() override { return 35; }
    int module_op_36() override { return 36; }
    int module_op_37() override { return 37; }
    void module_op_38() override {}
    lumafx_i *create_module_effect(u32) override { return own_effect; }

protected:
    void customEvent(QEvent *event) override
    {
        if (int(event->type()) == 1234)
            frames.append(static_cast<custom_event_c *>(event)->payload().toByteArray());
    }

private:
    u16 m_id;
    u16 m_product;
};

/// A manager that records the triggers it is given and answers a brightness.
struct fake_manager : lumafx_mgr_i {
    struct call {
        light_module_i *device;
        int kind, value, param;
    };
    QList<call> calls;
    int brightness = 128;

    void *query_interface(const iid &) override { return nullptr; }
    void release() override {}
    void set_owner(lumafx_mgr_owner_i *) override {}
    void start_device_effects(light_module_i *) override {}
    void stop_device_effects(light_module_i *) override {}
    void stop_all_effects() override {}
    void set_qira_brightness(int) override {}
    int get_qira_brightness() override { return brightness; }
    void trigger_effects(light_module_i *device, int kind, const QColor *, int value, int param) override
    {
        calls.append({device, kind, value, param});
    }
};
