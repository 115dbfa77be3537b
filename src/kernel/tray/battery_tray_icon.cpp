#include "kernel/tray/battery_tray_icon.h"
#include "shared/device_interfaces.h"
#include "shared/header_constants.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"

#include <QDataStream>
#include <QIcon>

battery_tray_icon_c::battery_tray_icon_c(QObject *parent) : QObject(parent), m_log(std::make_unique<log_c>())
{
    subscribe_messages(this, {MSG_BATTERY_STATUS});
    m_log->open(data_dir(), QStringLiteral("BatteryTrayIcon"));
}

battery_tray_icon_c::~battery_tray_icon_c()
{
    unsubscribe_messages(this);
    for (const entry &shown : std::as_const(m_entries)) {
        shown.icon->hide();
        delete shown.icon;
    }
    m_entries.clear();
    m_log.reset();
}

void *battery_tray_icon_c::query_interface(const iid &asked)
{
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    if (asked == battery_tray_icon_i::id)
        return static_cast<battery_tray_icon_i *>(this);
    return nullptr;
}

void battery_tray_icon_c::iconActivated(QSystemTrayIcon::ActivationReason) {}

qint16 battery_tray_icon_c::pick_key(u16 level, bool charging, const picture_table &table)
{
    auto present = [&](qint16 key) { return table.contains(key) ? key : qint16(0); };
    if (charging) {
        if (table.contains(4))
            return 4;
        if (level > 100 || table.isEmpty())
            return 0;
        return present(level > 75 ? 5 : level > 50 ? 6 : level < 26 ? 8 : 7);
    }
    if (level > 100)
        return 0;
    return present(level > 75 ? 0 : level > 50 ? 1 : level < 26 ? 3 : 2);
}

bool battery_tray_icon_c::read_module_info(u16 type, module_info &info)
{
    auto *modules = service<module_mgr_i>();
    auto *usage = query<generic_usage_i>(modules ? modules->find_module(type) : nullptr);
    QByteArray bytes;
    if (!usage || !usage->get(prop::battery_tray_icon, bytes))
        return false;
    QDataStream in(bytes);
    qint32 count = 0;
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint16 key = 0;
        QString path;
        in >> key >> path;
        if (in.status() == QDataStream::Ok)
            info.table.insert(key, path);
    }
    in >> info.tooltip >> info.show;
    return true;
}

void battery_tray_icon_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id != MSG_BATTERY_STATUS)
        return;
    QDataStream in(payload);
    qint16 type = 0, level = 0;
    bool charging = false;
    in >> type >> level >> charging;
    const u16 master = get_master_type(u16(type));
    module_info info;
    if (!read_module_info(u16(type), info))
        return;
    if (m_entries.contains(master))
        update_entry(master, u16(level), charging, info.show, info.tooltip);
    else if (!info.table.isEmpty() && !info.tooltip.isEmpty() && info.show)
        create_entry(master, u16(level), charging, info.tooltip, info.table);
}

void battery_tray_icon_c::update(u16 type, bool show, u16 level, bool charging)
{
    const u16 master = get_master_type(type);
    module_info info;
    if (!m_entries.contains(master) && show) {
        if (read_module_info(type, info) && !info.table.isEmpty() && !info.tooltip.isEmpty())
            create_entry(master, level, charging, info.tooltip, info.table);
        return;
    }
    read_module_info(type, info);
    update_entry(master, level, charging, show, info.tooltip);
}

void battery_tray_icon_c::create_entry(u16 master, u16 level, bool charging, const QString &tooltip,
                                       const picture_table &table)
{
    entry shown;
    shown.master = master;
    shown.icons = table;
    shown.tooltip = tooltip;
    shown.key = pick_key(level, charging, table);
    shown.level = level;
    shown.icon = new QSystemTrayIcon(this);
    connect(shown.icon, &QSystemTrayIcon::activated, this, &battery_tray_icon_c::iconActivated);
    shown.icon->setIcon(QIcon(table.value(shown.key)));
    shown.icon->setVisible(true);
    shown.icon->setToolTip(tooltip);
    m_entries.insert(master, shown);
}

void battery_tray_icon_c::update_entry(u16 master, u16 level, bool charging, bool show, const QString &tooltip)
{
    auto it = m_entries.find(master);
    if (it == m_entries.end())
        return;
    const qint16 key = pick_key(level, charging, it->icons);
    const QString line = QStringLiteral("update_tray_icon_status;f_master_module_type:%1,f_battery_level:%2,"
                                        "f_charging:%3")
                             .arg(master)
                             .arg(level)
                             .arg(charging ? 1 : 0);
    if (it->visible) {
        if (key != it->key) {
            it->key = key;
            it->icon->setIcon(QIcon(it->icons.value(key)));
            it->icon->setToolTip(tooltip);
            m_log->write(line, true);
        }
        if (level != it->level) {
            it->level = level;
            it->icon->setToolTip(tooltip);
            m_log->write(line, true);
        }
    }
    if (show != it->visible) {
        it->visible = show;
        if (!show) {
            it->icon->hide();
            delete it->icon;
            m_entries.erase(it);
        }
    }
}

QSystemTrayIcon *battery_tray_icon_c::icon_of(u16 master_type) const
{
    return m_entries.contains(master_type) ? m_entries.value(master_type).icon : nullptr;
}

qint16 battery_tray_icon_c::shown_key(u16 master_type) const
{
    return m_entries.value(master_type).key;
}
