#pragma once
// Places a device's LEDs on the canvas, and samples the canvas under them every frame.
#include "canvas.h"

#include <QByteArray>
#include <QMap>
#include <QPointF>
#include <QRect>

class led_device_c;
class qira_engine_c;

class device_projector_c {
public:
    device_projector_c(led_device_c *device, qira_engine_c *engine);

    /// Takes the device's new multi flag and places the points again.
    void update(led_device_c *device);
    void compute_points();
    /// The LED bytes of the device for a canvas.
    QByteArray project(const qira_canvas &canvas);

    QList<QPointF> points() const { return m_projected; }
    /// The canvas point of a position index, (-1, -1) outside the projected points.
    QPointF led_point(int led) const;

    static QByteArray encode_led_data(const QList<QiraColor> &colours, int rgb_order);

private:
    void fit_to_rect(const QRect &rect);
    void place_alone();

    bool m_multi = false;
    int m_rgb_order = 0;
    QList<QPointF> m_source;
    QList<QiraColor> m_colours;
    qira_engine_c *m_engine;
    led_device_c *m_device;
    QMap<int, QPointF> m_led_points;
    QList<QPointF> m_projected;
};
