#pragma once
// The device battery keys: the mouse's (21), the keyboard's (22) and the headset's (23). They
// keep the charges that the devices of their category report, show the first device's charge in
// four levels Warning, Low, Mid, High, and the next device's when it goes away. A charge of 101
// breathes in green; one of 102 takes the key dark.
#include "quickdeck/levels/level_func.h"

#include <QMap>

class device_battery_func_c final : public level_func_c, public battery_quickdeck_function_i {
public:
    device_battery_func_c();
    ~device_battery_func_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    QString name() override;
    /// A new charge of the device shown.
    void do_action(int charge, quickdeck_key_listener_i *listener) override;
    void on_msg_notify(u32 msg_id, QByteArray payload) override;
    int effect() override;
    int speed() override;
    int brightness() override;
    QColor color() override;

    int battery_level() override { return value(); }

    static level_table default_levels();

    struct battery_entry {
        qint16 type = 0;
        qint16 charge = 0;
    };
    /// The devices that reported a charge, by category, in the order of their first report.
    const QMap<u16, QList<battery_entry>> &battery_levels() const { return m_battery_levels; }

protected:
    bool do_start() override;
    void do_stop() override;
    QString group() override;
    QString level_name(int level) override;
    void show_value() override;

private:
    /// The category of devices that the key shows: 0 mouse, 1 keyboard, 2 headset; -1 for none.
    int category();
    void on_battery_status(qint16 type, qint16 charge);
    void on_disconnected(qint16 vid, qint16 pid);

    QMap<u16, QList<battery_entry>> m_battery_levels;
    /// Whether a charge came since the key last had none to show.
    bool m_has_charge = false;
};
