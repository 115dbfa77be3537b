#include "gameinput/controller_manager.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint32_t rumble_motor_bits = platform::motor_low_frequency | platform::motor_high_frequency;

template <std::size_t size>
void put_text(char (&field)[size], const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::memcpy(field, utf8.constData(), std::min<std::size_t>(std::size_t(utf8.size()), size - 1));
}

float level(float value)
{
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

std::uint64_t tick_ms()
{
    return std::uint64_t(QDeadlineTimer::current().deadline());
}

} // namespace

bool can_rumble(const gameinput_device_record &gamepad)
{
    return gamepad.rumble_motors & rumble_motor_bits;
}

controller_manager::controller_manager()
{
    m_source.set_removal_notification([this](const gamepad_ptr &device) { on_device_removed(device); });
}

controller_manager::~controller_manager()
{
    shutdown();
}

int controller_manager::refresh()
{
    auto controllers = pair_controllers(m_source.snapshot(), enumerate_hid_interfaces());
    std::lock_guard lock(m_controller_lock);
    m_controllers.swap(controllers);
    return int(m_controllers.size());
}

int controller_manager::count()
{
    std::lock_guard lock(m_controller_lock);
    return int(m_controllers.size());
}

bool controller_manager::get_info(int index, ControllerInfo *info)
{
    if (!info)
        return false;
    std::lock_guard lock(m_controller_lock);
    if (index < 0 || index >= int(m_controllers.size()))
        return false;
    fill_info(m_controllers[std::size_t(index)], info);
    return true;
}

void controller_manager::fill_info(const controller_record &record, ControllerInfo *info)
{
    std::memset(info, 0, sizeof *info);
    put_text(info->key, record.key);
    if (record.has_gameinput) {
        info->vendor_id = record.gi.vendor_id;
        info->product_id = record.gi.product_id;
        info->version = record.gi.revision;
        info->usage_page = record.gi.usage_page;
        info->usage = record.gi.usage_id;
        put_text(info->name, record.gi.display_name);
    } else if (record.has_hid) {
        info->vendor_id = record.hid.vendor_id;
        info->product_id = record.hid.product_id;
        info->version = record.hid.version;
        info->usage_page = record.hid.usage_page;
        info->usage = record.hid.usage;
        put_text(info->name, record.hid.product.isEmpty() ? record.hid.manufacturer : record.hid.product);
    }
    put_text(info->gi_container_id, record.gi.container_id);
    put_text(info->gi_device_id, record.gi.device_id);
    put_text(info->gi_root_device_id, record.gi.root_device_id);
    put_text(info->gi_pnp_path, record.gi.pnp_path);
    put_text(info->gi_instance_path, record.gi.instance_path);
    put_text(info->hid_path, record.hid.path);
    put_text(info->hid_container_id, record.hid.container_id);
    put_text(info->hid_instance_id, record.hid.instance_id);
    put_text(info->hid_mi00_instance_id, record.hid.mi00_instance_id);
    info->match_level = record.match_level;
    info->has_gameinput = record.has_gameinput;
    info->has_hid = record.has_hid;
    info->rumble_capable = record.has_gameinput && can_rumble(record.gi);
}

bool controller_manager::select(const QString &key)
{
    std::lock_guard lock(m_controller_lock);
    const auto found = std::find_if(m_controllers.begin(), m_controllers.end(),
                                    [&](const controller_record &r) { return r.key == key; });
    if (found == m_controllers.end() || !found->has_gameinput || !found->gi.device)
        return false;
    std::lock_guard selection(m_selection_lock);
    m_selected_device = found->gi.device;
    m_selected_key = key;
    m_selected_rumble_capable = can_rumble(found->gi);
    return true;
}

QString controller_manager::selected_key()
{
    std::lock_guard selection(m_selection_lock);
    return m_selected_key;
}

void controller_manager::on_device_removed(const gamepad_ptr &device)
{
    std::lock_guard selection(m_selection_lock);
    if (m_selected_device != device)
        return;
    m_selected_device.reset();
    m_selected_key.clear();
    m_selected_rumble_capable = false;
}

bool controller_manager::set_rumble(const QString &key, rumble_levels levels, std::uint32_t duration_ms)
{
    gamepad_ptr device;
    {
        std::lock_guard lock(m_controller_lock);
        const auto found = std::find_if(m_controllers.begin(), m_controllers.end(),
                                        [&](const controller_record &r) { return r.key == key; });
        if (found == m_controllers.end() || !found->has_gameinput || !found->gi.device || !can_rumble(found->gi))
            return false;
        device = found->gi.device;
    }
    levels = {level(levels.low_frequency), level(levels.high_frequency), level(levels.left_trigger),
              level(levels.right_trigger)};
    // The call and its expiry are one step, so that an expiry never ends a newer rumble. The device
    // ends a short rumble by itself, also while no cycles run.
    std::lock_guard lock(m_rumble_lock);
    const std::uint32_t device_duration = duration_ms <= platform::longest_device_rumble_ms ? duration_ms : 0;
    if (!apply_rumble_state(device, levels, device_duration))
        return false;
    if (duration_ms != 0)
        m_rumble_expiry.insert(key, tick_ms() + duration_ms);
    else
        m_rumble_expiry.remove(key);
    return true;
}

void controller_manager::expire_rumble()
{
    const std::uint64_t now = tick_ms();
    std::lock_guard lock(m_rumble_lock);
    QStringList due;
    for (auto entry = m_rumble_expiry.begin(); entry != m_rumble_expiry.end();) {
        if (std::int64_t(now) >= std::int64_t(entry.value())) {
            due.push_back(entry.key());
            entry = m_rumble_expiry.erase(entry);
        } else {
            ++entry;
        }
    }
    if (due.isEmpty())
        return;
    std::vector<gamepad_ptr> devices;
    {
        std::lock_guard controllers(m_controller_lock);
        for (const auto &key : due) {
            const auto found =
                std::find_if(m_controllers.begin(), m_controllers.end(), [&](const controller_record &r) {
                    return r.key == key && r.has_gameinput && r.gi.device;
                });
            if (found != m_controllers.end())
                devices.push_back(found->gi.device);
        }
    }
    for (const auto &device : devices)
        apply_rumble_state(device, {}, 0);
}

void controller_manager::add_receiver(QObject *receiver, QEvent::Type type, const QString &hid_path)
{
    if (!receiver)
        return;
    QString container_id;
    gamepad_ptr device;
    bool matched = false;
    {
        std::lock_guard lock(m_controller_lock);
        for (const auto &record : m_controllers) {
            if (!record.has_hid || record.hid.path.compare(hid_path, Qt::CaseInsensitive) != 0)
                continue;
            matched = true;
            container_id = record.hid.container_id;
            if (record.has_gameinput && record.gi.device)
                device = record.gi.device;
            break;
        }
    }
    if (!device && matched)
        qWarning().noquote() << "add_controller_data_event_receiver: hid_path" << hid_path
                             << "matched a HID-only record with no GameInput device - no input available";
    else if (!device)
        qWarning().noquote() << "add_controller_data_event_receiver: no controller currently found for hid_path"
                             << hid_path << "- call ControllerDll_RefreshControllerList() first";
    std::lock_guard lock(m_receiver_lock);
    prune_receivers(receiver);
    m_receivers.push_back({receiver, type, hid_path, container_id, device});
}

void controller_manager::prune_receivers(QObject *receiver)
{
    std::erase_if(m_receivers, [&](const controller_receiver &r) { return !r.receiver || r.receiver == receiver; });
}

void controller_manager::remove_receiver(QObject *receiver)
{
    if (!receiver)
        return;
    std::lock_guard lock(m_receiver_lock);
    prune_receivers(receiver);
}

std::vector<controller_receiver> controller_manager::receivers_snapshot()
{
    std::lock_guard lock(m_receiver_lock);
    return m_receivers;
}

void controller_manager::shutdown()
{
    m_source.shutdown();
    std::lock_guard controllers(m_controller_lock);
    std::lock_guard selection(m_selection_lock);
    std::lock_guard receivers(m_receiver_lock);
    m_controllers.clear();
    m_selected_device.reset();
    m_selected_key.clear();
    m_selected_rumble_capable = false;
    m_receivers.clear();
}
