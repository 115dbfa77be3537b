#pragma once
// The devices of the layout description by PID: which are live, where their LEDs fall on the
// canvas, and the LED bytes of each finished frame. The effect object serialises every call but
// `GetLedData`, which only reads the device map and a device's own locked bytes.
#include "canvas.h"

#include <QByteArray>
#include <QMap>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class led_device_c;

class qira_engine_c {
public:
    qira_engine_c();
    ~qira_engine_c();

    void load_devices_json(const QString &path);
    void set_canvas_size(QSize size);
    bool is_initialised() const { return m_initialised; }
    QSize canvas_size() const { return m_canvas_size; }

    void init_devices(const QList<int> &pids);
    /// False when the engine is not initialised or the list is empty; the devices then keep their state.
    bool UpdateDevices(const QList<int> &pids);

    /// The canvas point of an LED (or a key of the key mapping), (-1, -1) when it has none.
    QPointF GetLedPoint(int number, int pid) const;
    QSize area_size(const QList<int> &pids) const;
    QRect lit_rect(const QList<int> &pids) const;
    QList<int> device_types(const QList<int> &pids) const;

    QByteArray GetLedData(int pid) const;
    void project_frame(const qira_canvas &canvas);

    QStringList layout_text() const;
    QMap<int, QList<QList<bool>>> led_grids(const QList<int> &pids) const;
    QList<int> get_led_enumeration(int pid) const;

    led_device_c *device(int pid) const { return m_devices.value(pid); }

private:
    void AutoCreateAllDevices();
    void create_device(int pid, const QVariantMap &attributes);
    void list_device(led_device_c *device, const QList<int> &pids);
    struct bounds {
        double min_x, max_x, min_y, max_y;
    };
    bounds point_bounds(const QList<int> &pids) const;

    QString m_json_path;
    QMap<int, led_device_c *> m_devices;
    bool m_initialised = false;
    QSize m_canvas_size;
};
