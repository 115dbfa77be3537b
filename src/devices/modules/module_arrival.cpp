// The road from a reported device to a started module, and back.
#include "devices/modules/module_mgr.h"

#include "shared/byte_reader.h"
#include "shared/hid_api.h"
#include "shared/kernel_access.h"
#include "shared/legacy_models.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char *version_file = "Version.ini";
constexpr const char *settings_file_name = "OrvexSettings.ini";
constexpr u32 text_module_missing = 195;
constexpr u32 text_module_missing_action = 196;
constexpr u32 text_module_missing_title = 197;

QString hex(u16 value)
{
    return QString::number(value, 16);
}

bool interface_present(u16 vendor_id, u16 product_id)
{
    hid_device_info *list = hid_enumerate(vendor_id, product_id);
    hid_free_enumeration(list);
    return list != nullptr;
}

QString attribute_text(u16 type, const char *name, bool &found)
{
    QByteArray bytes;
    found = get_device_attribute(type, QLatin1String(name), bytes);
    QString text;
    if (found)
        text = byte_reader(bytes).string().value_or(QString());
    return text;
}

} // namespace

void module_mgr_c::notify_missing_module(u16 type, u16 master)
{
    auto *center = service<notification_center_i>();
    if (!center || !get_general_setting_flag(QStringLiteral("ShowNotify")))
        return;
    center->add_notification(
        type, MSG_SHOW_MAIN_WINDOW,
        get_translated_text(text_module_missing_title).replace(QLatin1String("%1"), get_type_name(master)),
        get_translated_text(text_module_missing), 1, get_translated_text(text_module_missing_action).toUpper(),
        QByteArray());
}

void module_mgr_c::refresh_for_device()
{
    if (auto *kernel = query<device_refresh_i>(m_kernel))
        kernel->refresh_for_device();
}

u16 module_mgr_c::device_type(u16 vendor_id, u16 product_id)
{
    const u16 type = get_product_type(vendor_id, product_id);
    return type ? type : get_alternate_type(vendor_id, product_id);
}

void module_mgr_c::scan_products()
{
    if (!m_detector)
        return;
    for (u16 vendor : get_supported_vids()) {
        log_line(QStringLiteral("Checking products..."));
        for (u16 product : m_detector->enumerate_present_pids(vendor))
            on_device_connected(vendor, product);
    }
    refresh_for_device();
}

bool module_mgr_c::find_usb_hub_parent(u16 vendor_id, u16 product_id)
{
    const u16 type = device_type(vendor_id, product_id);
    bool found = false;
    const QString parent = attribute_text(type, "ParentType", found);
    if (!found)
        return true;
    bool has_vid = false, has_pid = false;
    const QString hub_vid = attribute_text(type, "ParentVID", has_vid);
    const QString hub_pid = attribute_text(type, "ParentPID", has_pid);
    if (!has_vid || !has_pid || !m_detector)
        return true;
    if (parent != QLatin1String("USB_HUB"))
        return false;
    return m_detector->below_hub(vendor_id, product_id, hub_vid.toUShort(nullptr, 16), hub_pid.toUShort(nullptr, 16));
}

void module_mgr_c::on_device_connected(u16 vendor_id, u16 product_id)
{
    if (!m_kernel || track_legacy_device(vendor_id, product_id, true))
        return;
    if (!find_usb_hub_parent(vendor_id, product_id) || !get_supported_vids().contains(vendor_id)) {
        log_line(QStringLiteral("Unknown device connected, VID = %1, PID = %2").arg(hex(vendor_id), hex(product_id)),
                 true);
        return;
    }
    log_line(QStringLiteral("Device connected, VID = %1, PID = %2").arg(hex(vendor_id), hex(product_id)), true);
    const u16 type = device_type(vendor_id, product_id);
    if (is_slave_device(type)) {
        log_line(QStringLiteral("Slave device connected."), true);
        return;
    }
    const u16 master = get_master_type(type);
    if (master == 0) {
        log_line(QStringLiteral("This device doesn't support yet.PID:%1").arg(hex(product_id)), true);
        return;
    }
    post_message(MSG_DEVICE_CONNECTED, make_payload(qint16(vendor_id), qint16(product_id)));
    tell<device_connection_listener_i>([&](device_connection_listener_i *l) { l->on_device_connected(type); });
    if (!m_loaded_types.contains(type))
        m_loaded_types.append(type);
    if (module_of_master_lives(master))
        return;

    const QString folder = get_data_dir(master);
    const QString version =
        folder.isEmpty() ? QString::fromLatin1(version_file) : find_file(folder, QLatin1String(version_file));
    if (QFileInfo::exists(version) && QDir::isAbsolutePath(version)) {
        m_missing_types.removeOne(master);
        load_module_now(type);
        refresh_for_device();
        tell<device_connection_listener_i>([&](device_connection_listener_i *l) { l->on_device_ready(type); });
        return;
    }
    if (!m_missing_types.contains(master)) {
        m_missing_types.append(master);
        notify_missing_module(type, master);
        post_message_value(MSG_DEVICE_UNSUPPORTED, static_cast<qint16>(master));
    }
    refresh_for_device();
    log_line(QStringLiteral("Device module does not exist. %1").arg(version), true);
}

void module_mgr_c::on_device_disconnected(u16 vendor_id, u16 product_id)
{
    if (!m_kernel || !get_settings_tool() || track_legacy_device(vendor_id, product_id, false))
        return;
    if (!get_supported_vids().contains(vendor_id)) {
        log_line(QStringLiteral("Unknown device disconnected, VID = %1, PID = %2").arg(hex(vendor_id), hex(product_id)),
                 true);
        return;
    }
    post_message(MSG_DEVICE_DISCONNECTED, make_payload(qint16(vendor_id), qint16(product_id)));
    log_line(QStringLiteral("Device disconnected, VID = %1, PID = %2").arg(hex(vendor_id), hex(product_id)), true);
    u16 type = get_product_type(vendor_id, product_id);
    u16 partner_vid = 0, partner_pid = 0;
    if (type) {
        partner_vid = get_master_vid(type);
        partner_pid = get_master_pid(type);
    } else {
        type = get_alternate_type(vendor_id, product_id);
        partner_vid = get_type_vid(type);
        partner_pid = get_type_pid(type);
    }
    if (type == 0)
        return;
    if (!interface_present(vendor_id, product_id)) {
        const bool partner_counts =
            (partner_vid != vendor_id || partner_pid != product_id) && interface_present(partner_vid, partner_pid);
        if (!partner_counts)
            m_loaded_types.removeOne(type);
    }
    m_missing_types.removeOne(get_master_type(type));
    // Removal never unloads a module; other components ask for that.
    tell<device_connection_listener_i>([&](device_connection_listener_i *l) { l->on_device_disconnected(type); });
}

bool module_mgr_c::track_legacy_device(u16 vendor_id, u16 product_id, bool arrived)
{
    const u32 key = u32(vendor_id) << 16 | product_id;
    if (legacy_model_name(key).isEmpty())
        return false;
    // Every scan reports the present devices again: each model is listed once.
    if (arrived && !m_legacy_devices.contains(key))
        m_legacy_devices.append(key);
    else if (arrived)
        return true;
    else
        m_legacy_devices.removeOne(key);
    m_legacy_timer.start();
    return true;
}

void module_mgr_c::check_legacy_devices()
{
    post_message(MSG_MODULE_TYPES_AVAILABLE, legacy_payload());
    if (m_legacy_devices.isEmpty())
        return;
    // Devices that were offered the previous suite once are not offered it again.
    QList<quint32> offered;
    read_settings_u32_list(find_file(setting_dir(), QLatin1String(settings_file_name)), QStringLiteral("Orvex1Devices"),
                           offered);
    for (quint32 value : offered)
        m_legacy_devices.removeOne(value);
    if (m_legacy_devices.isEmpty() || m_legacy_overlay || !m_legacy_offer_factory)
        return;
    m_legacy_overlay = m_legacy_offer_factory(this);
    // Without a queue the offer stays held but is never shown in this run.
    if (auto *queue = service<queue_overlay_mgr_i>(); queue && m_legacy_overlay) {
        queue->add_overlay(m_legacy_overlay);
        queue->show_next_overlay();
    }
}

void module_mgr_c::on_modules_replaced()
{
    if (!m_detector)
        return;
    for (u16 vendor : get_supported_vids()) {
        log_line(QStringLiteral("Checking products...VID : %1").arg(hex(vendor)));
        const QList<u16> present = m_detector->enumerate_present_pids(vendor);
        for (u16 product : present) {
            const u16 type = device_type(vendor, product);
            if (type == 0 || is_slave_device(type))
                continue;
            const u16 master = get_master_type(type);
            if (master == 0)
                continue;
            log_line(QStringLiteral("Checking product's master type : %1").arg(master));
            const u16 master_pid = get_type_pid(master);
            if (master_pid != product && present.contains(master_pid))
                continue;
            if (module_of_master_lives(master) || find_module(type))
                continue;
            if (!m_loaded_types.contains(type))
                m_loaded_types.append(type);
            log_line(QStringLiteral("Prepare to load module, type : %1").arg(master));
            load_module(type);
        }
    }
}

void module_mgr_c::on_type_changed(u16 old_type, u16 new_type)
{
    if (m_loaded_types.contains(old_type) &&
        !(m_detector && m_detector->is_present(get_type_vid(old_type), get_type_pid(old_type))))
        m_loaded_types.removeOne(old_type);
    if (!m_loaded_types.contains(new_type))
        m_loaded_types.append(new_type);
    if (m_missing_types.removeOne(old_type))
        m_missing_types.append(new_type);
}
