#include "device_projector.h"

#include "led_device.h"
#include "point_list.h"
#include "product_config.h"
#include "qira_engine.h"

#include <cmath>

namespace {

const QSize portrait_reference(640, 1080);
const QSize landscape_reference(1920, 1080);
const QPointF single_headset_point(20, 20);
const QPointF station_points[] = {{39, 5}, {42, 5}, {39, 8}, {42, 8}};

bool has_word(const QString &name, const QString &word)
{
    return name.contains(word, Qt::CaseInsensitive);
}

quint8 channel_byte(float v)
{
    // Channels are nominally 0 to 1; keep the byte in range whatever a blend produced.
    const float scaled = v * 255;
    if (!(scaled > 0))
        return 0;
    return scaled >= 255 ? 255 : quint8(scaled);
}

}

device_projector_c::device_projector_c(led_device_c *device, qira_engine_c *engine) : m_engine(engine), m_device(device)
{
    if (device) {
        m_source = device->led_positions;
        m_colours = QList<QiraColor>(device->led_enumeration.size() + 1, QiraColor());
        m_rgb_order = device->rgb_order;
        m_multi = device->multi;
    }
    compute_points();
}

void device_projector_c::update(led_device_c *device)
{
    if (device)
        m_multi = device->multi;
    m_projected.clear();
    compute_points();
}

void device_projector_c::fit_to_rect(const QRect &rect)
{
    const QSize reference(int(m_source.value(0).x()), int(m_source.value(0).y()));
    if (reference.width() <= 0 || reference.height() <= 0)
        return;
    // Both steps scale by the widths, whatever the reference's shape and whether the device is alone.
    QList<QPointF> pts = m_source.mid(1);
    pts = scale_points(pts, rect.size(), reference, true);
    pts = translate_points(pts, rect.topLeft());
    m_projected = scale_points(pts, m_engine->canvas_size(), reference, true);
}

void device_projector_c::place_alone()
{
    const QSize canvas = m_engine->canvas_size();
    const QString &name = m_device->name;
    m_projected = m_source.mid(1);
    bool handled = false;
    if (m_device->type == 1) {
        m_projected = scale_points(m_projected, canvas, portrait_reference, false);
        m_projected = translate_points(m_projected, QPointF(-4, 0));
        handled = true;
    }
    auto landscape = [&] { m_projected = scale_points(m_projected, canvas, landscape_reference, false); };
    const bool keyboard_family = has_word(name, qira_products::word_keyboard_family);
    const bool compact = has_word(name, qira_products::word_compact);
    const bool large = has_word(name, qira_products::word_large);
    if (has_word(name, qira_products::word_mouse_family) && has_word(name, qira_products::word_mouse_variant)) {
        m_projected = translate_points(m_projected, QPointF(1, 5));
        handled = true;
    } else if (has_word(name, qira_products::word_keyboard_b) || has_word(name, qira_products::word_keyboard_c)) {
        landscape();
        m_projected = translate_points(m_projected, QPointF(0, -5));
        handled = true;
    } else if (keyboard_family && !compact && !large) {
        landscape();
        m_projected = translate_points(m_projected, QPointF(0, centre_offset_y(m_projected, canvas.height())));
        handled = true;
    } else if (keyboard_family && compact) {
        landscape();
        m_projected = translate_points(m_projected, QPointF(centre_offset_x(m_projected, canvas.width()),
                                                            centre_offset_y(m_projected, canvas.height())));
        handled = true;
    } else if (keyboard_family && large) {
        landscape();
        handled = true;
    } else if (has_word(name, qira_products::word_pad) || has_word(name, qira_products::word_headset_family)) {
        landscape();
        m_projected = translate_points(m_projected, QPointF(0, 8));
        handled = true;
    }
    if (!handled)
        fit_to_rect(m_device->position);
}

void device_projector_c::compute_points()
{
    if (!m_device || !m_engine)
        return;
    m_projected.clear();
    if (!m_device->layout_valid)
        return;
    const QString &name = m_device->name;
    if (has_word(name, qira_products::word_single_point_headset))
        m_projected.append(single_headset_point);
    else if (has_word(name, qira_products::word_station))
        m_projected.append(QList<QPointF>(std::begin(station_points), std::end(station_points)));
    else if (m_multi)
        fit_to_rect(m_device->position);
    else
        place_alone();
    for (int t = 0; t < m_projected.size(); ++t)
        m_led_points[m_device->led_enumeration_value(t)] = m_projected[t];
}

QByteArray device_projector_c::project(const qira_canvas &canvas)
{
    const int columns = canvas.size();
    for (int i = 0; i < m_projected.size(); ++i) {
        const int led = m_device->led_enumeration_value(i);
        const QPointF p = m_multi ? m_projected[i] : m_led_points.value(led, QPointF(-1, -1));
        QiraColor colour(0, 0, 0, 1);
        const int rows_bound = m_multi ? (columns > 0 ? canvas[0].size() : 0) : canvas_rows;
        const int columns_bound = m_multi ? columns : canvas_columns;
        if (p.x() >= 0 && p.x() < columns_bound && p.y() >= 0 && p.y() < rows_bound) {
            const int x = int(p.x()), y = int(p.y());
            if (x < columns && y < canvas[x].size())
                colour = canvas[x][y];
        }
        if (led >= 0 && led < m_colours.size())
            m_colours[led] = colour;
    }
    return encode_led_data(m_colours, m_rgb_order);
}

QPointF device_projector_c::led_point(int led) const
{
    if (led >= 0 && led < m_projected.size())
        return m_projected[led];
    return QPointF(-1, -1);
}

QByteArray device_projector_c::encode_led_data(const QList<QiraColor> &colours, int rgb_order)
{
    const int width = rgb_order == 2 ? 4 : rgb_order == 3 ? 1 : 3;
    QByteArray out;
    out.reserve(colours.size() * width);
    for (const QiraColor &c : colours) {
        const char r = char(channel_byte(c.red)), g = char(channel_byte(c.green)), b = char(channel_byte(c.blue));
        switch (rgb_order) {
        case 1:
            out.append(b).append(g).append(r);
            break;
        case 2:
            out.append(r).append(g).append(b).append('\0');
            break;
        case 3:
            out.append(r);
            break;
        default:
            out.append(r).append(g).append(b);
            break;
        }
    }
    return out;
}
