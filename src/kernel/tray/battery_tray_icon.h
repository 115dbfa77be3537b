#pragma once
// One system-tray icon for each device family that reports a battery: its picture follows the
// level and the charging state, and its pictures and tooltip come from the device's module.
#include "shared/framework.h"
#include "shared/kernel_interfaces.h"

#include <QMap>
#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

class log_c;

class battery_tray_icon_c : public QObject, public msg_observer_i, public battery_tray_icon_i {
    Q_OBJECT
public:
    using picture_table = QMap<qint16, QString>;

    explicit battery_tray_icon_c(QObject *parent = nullptr);
    ~battery_tray_icon_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    void on_msg_notify(u32 msg_id, QByteArray payload) override;
    void update(u16 type, bool show, u16 level, bool charging) override;

    /// The key of the picture for a level and charging state, among the table's pictures.
    static qint16 pick_key(u16 level, bool charging, const picture_table &table);

    /// The icon of a family, or null while it has none.
    QSystemTrayIcon *icon_of(u16 master_type) const;
    qint16 shown_key(u16 master_type) const;

public Q_SLOTS:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);

private:
    struct module_info {
        picture_table table;
        QString tooltip;
        bool show = false;
    };
    struct entry {
        u16 master = 0;
        picture_table icons;
        QString tooltip;
        bool visible = true;
        qint16 key = 0;
        u16 level = 0;
        QSystemTrayIcon *icon = nullptr;
    };

    static bool read_module_info(u16 type, module_info &info);
    void create_entry(u16 master, u16 level, bool charging, const QString &tooltip, const picture_table &table);
    void update_entry(u16 master, u16 level, bool charging, bool show, const QString &tooltip);

    QMap<u16, entry> m_entries;
    std::unique_ptr<log_c> m_log;
};
