#pragma once
// One device of the layout description: its LED layout as described, whether the current device
// list holds it, its projector and the LED bytes of the last frame.
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPointF>
#include <QRect>
#include <QString>
#include <memory>

class device_projector_c;
class qira_engine_c;

class led_device_c {
public:
    explicit led_device_c(qira_engine_c *engine);
    ~led_device_c();

    QList<int> led_enumeration;
    QList<int> key_mapping;
    QString name;
    int pid = 0;
    int type = 0;
    int rgb_order = 0;
    bool multi = false;
    bool created = false;
    bool active = false;
    /// Element 0 is the reference size of the device's own LED space.
    QList<QPointF> led_positions;
    QRect position;
    /// False when an array of the description is short or the reference size is zero: the device
    /// then gets no points.
    bool layout_valid = true;

    qira_engine_c *engine() const { return m_engine; }
    device_projector_c *projector() const { return m_projector.get(); }
    /// Makes the projector, or places the points again when there is one.
    void create_projector();

    void set_led_data(const QByteArray &data);
    QByteArray led_data() const;

    /// Enumeration entry i, 0 when i is no valid index.
    int led_enumeration_value(int i) const;
    /// The index of a key number in the key mapping, -1 when absent.
    int send_key_index(int key) const;

private:
    qira_engine_c *m_engine;
    std::unique_ptr<device_projector_c> m_projector;
    QByteArray m_led_data;
    mutable QMutex m_lock;
};
