// The module manager's state, interfaces and small operations.
#include "devices/modules/module_mgr.h"

#include "devices/modules/dravel_coordinator.h"
#include "shared/byte_reader.h"
#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

constexpr u16 update_area_kind = 5;
constexpr int legacy_settle_ms = 500;

} // namespace

module_mgr_c::module_mgr_c(orvex_kernel_i *kernel, bool watch_devices)
    : m_kernel(kernel), m_watch_devices(watch_devices), m_coordinator(new dravel_coordinator_c(this))
{
    m_legacy_timer.setSingleShot(true);
    m_legacy_timer.setInterval(legacy_settle_ms);
    connect(&m_legacy_timer, &QTimer::timeout, this, &module_mgr_c::check_legacy_devices);
    subscribe_messages(this, {MSG_MODULE_REQUEST, MSG_MODULES_REPLACED, MSG_MODULE_STATE_CHANGED});
}

module_mgr_c::~module_mgr_c()
{
    unsubscribe_messages(this);
    for (listener_i *listener : m_listeners.take_all())
        listener->on_listener_mgr_destroyed(this);
    m_legacy_timer.stop();
    // Forgotten first, so that its last report finds no offer to delete.
    delete std::exchange(m_legacy_overlay, nullptr).data();
    m_detector.reset();
    release_devices();
    // After the modules: their threads may tell it of shifts until they are released.
    delete std::exchange(m_coordinator, nullptr);
    unload_all();
}

void *module_mgr_c::query_interface(const iid &asked)
{
    return answer_query<module_mgr_i, listener_mgr_i, listener_i, msg_observer_i, generic_usage_i>(this, asked);
}

void module_mgr_c::init()
{
    subscribe_messages(this, {MSG_SESSION_UNLOCKED});
    log_line(QStringLiteral("Orvex prepare initial HID detector."));
    m_detector = std::make_unique<hid_detector_c>(this, nullptr, m_watch_devices);
    scan_products();
    log_line(QStringLiteral("Orvex initial HID detector finish."));
}

device_module_i *module_mgr_c::find_module(u16 type)
{
    for (device_module_i *module : m_modules)
        if (module->type() == type)
            return module;
    return nullptr;
}

dravel_coordinator_i *module_mgr_c::dravel_coordinator()
{
    return m_coordinator ? query<dravel_coordinator_i>(m_coordinator) : nullptr;
}

void module_mgr_c::on_overlay_closed()
{
    // Every report after the first finds no offer.
    if (queued_overlay_form_c *overlay = std::exchange(m_legacy_overlay, nullptr))
        overlay->deleteLater();
}

bool module_mgr_c::module_of_master_lives(u16 master)
{
    for (device_module_i *module : m_modules)
        if (get_master_type(module->type()) == master)
            return true;
    return false;
}

QList<u16> module_mgr_c::available_types()
{
    QList<u16> live;
    for (device_module_i *module : m_modules)
        if (!live.contains(module->type()))
            live.append(module->type());
    QList<u16> result = live;
    for (u16 type : get_all_types()) {
        const QString data = get_data_dir(type), folder = get_module_dir(type);
        if (data.isEmpty() || folder.isEmpty() || !QDir(data).exists() || !QDir(folder).exists())
            continue;
        if (live.contains(get_master_type(type)) ||
            get_product_kind(get_type_vid(type), get_type_pid(type)) == update_area_kind)
            continue;
        result.append(type);
    }
    return result;
}

void module_mgr_c::set_active_module(device_module_i *module)
{
    if (!m_kernel || module == m_active_module)
        return;
    if (m_active_module)
        m_active_module->hide();
    m_active_module = module;
    if (module)
        module->show(m_kernel->module_content_widget(), 0);
}

void module_mgr_c::set_active_type(u16 type)
{
    if (!m_kernel)
        return;
    if (m_active_module)
        m_active_module->hide();
    m_active_module = find_module(type);
    if (m_active_module)
        m_active_module->show(m_kernel->module_content_widget(), 0);
}

void module_mgr_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    switch (msg_id) {
    case MSG_SESSION_UNLOCKED:
        scan_products();
        break;
    case MSG_MODULE_REQUEST:
        post_custom_event_bytes(this, request_event, payload);
        break;
    case MSG_MODULES_REPLACED:
        on_modules_replaced();
        break;
    case MSG_MODULE_STATE_CHANGED: {
        byte_reader reader(payload);
        const auto old_type = reader.i16();
        const auto new_type = reader.i16();
        if (old_type && new_type)
            on_type_changed(static_cast<u16>(*old_type), static_cast<u16>(*new_type));
        break;
    }
    default:
        break;
    }
}

bool module_mgr_c::get(QString key, QByteArray &out)
{
    if (key == QLatin1String("GetAllDllModules")) {
        out.clear();
        QDataStream stream(&out, QIODevice::ReadWrite);
        QList<QString> names;
        for (auto it = m_modules_by_library.cbegin(); it != m_modules_by_library.cend(); ++it)
            if (!it.value().isEmpty())
                names.append(it.key());
        stream << quint32(names.size());
        for (const QString &name : names) {
            const auto &modules = m_modules_by_library[name];
            stream << name << quint32(modules.size());
            for (device_module_i *module : modules)
                stream << quint16(module->type());
        }
        return true;
    }
    if (key.startsWith(QLatin1String("IsDllLoaded_"))) {
        const QStringList parts = key.split(u'_');
        bool number = false;
        const u16 type = parts.size() >= 2 ? parts[1].toUShort(&number) : 0;
        if (!number)
            return false;
        const QString path = module_path(type);
        return !path.isEmpty() && QFileInfo::exists(path) && m_libraries.contains(library_key(path));
    }
    if (key == QLatin1String("Orvex1LegacyDevices")) {
        out = legacy_payload();
        return true;
    }
    return false;
}

bool module_mgr_c::trigger(QString key, QByteArray)
{
    if (key != QLatin1String("ReEnumerateDevices"))
        return false;
    scan_products();
    return true;
}

QByteArray module_mgr_c::legacy_payload() const
{
    QByteArray listed;
    QDataStream stream(&listed, QIODevice::ReadWrite);
    stream << qint32(m_legacy_devices.size());
    for (u32 value : m_legacy_devices)
        stream << qint32(value);
    return listed;
}
