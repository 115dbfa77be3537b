#include "gameinput/gameinput_source.h"

#include "gameinput/device_texts.h"

#include <QLoggingCategory>
#include <algorithm>
#include <chrono>

namespace {

gameinput_device_record record_of(const gamepad_ptr &device)
{
    const auto &identity = device->identity();
    gameinput_device_record record;
    record.device = device;
    record.display_name =
        identity.name.empty() ? QStringLiteral("GameInput Gamepad (unnamed)") : QString::fromStdString(identity.name);
    record.device_id = device_id_of(QString::fromStdString(identity.stable_id));
    record.root_device_id = device_id_of(QString::fromStdString(identity.root_id));
    record.container_id = guid_to_string(QString::fromStdString(identity.container_id));
    record.pnp_path = QString::fromStdString(identity.instance_path);
    if (!record.pnp_path.isEmpty())
        record.instance_path = instance_path_from_pnp_path(record.pnp_path);
    record.vendor_id = identity.vendor_id;
    record.product_id = identity.product_id;
    record.revision = identity.revision;
    record.usage_page = generic_desktop_page;
    record.usage_id = game_pad_usage;
    record.rumble_motors = identity.motors;
    return record;
}

} // namespace

GameInputSource::~GameInputSource()
{
    shutdown();
}

bool GameInputSource::init()
{
    if (m_watch)
        return true;
    m_watch = platform::gamepad_watch_i::install([this](bool arrived, const gamepad_ptr &device) {
        if (arrived)
            add_device(device);
        else
            remove_device(device);
    });
    if (!m_watch) {
        qWarning("GameInputSource::init: the gamepads can't be watched");
        return false;
    }
    return true;
}

void GameInputSource::add_device(const gamepad_ptr &device)
{
    std::lock_guard lock(m_device_lock);
    if (!device || std::any_of(m_devices.begin(), m_devices.end(), [&](const auto &r) { return r.device == device; }))
        return;
    m_devices.push_back(record_of(device));
}

void GameInputSource::remove_device(const gamepad_ptr &device)
{
    {
        std::lock_guard lock(m_device_lock);
        const auto found =
            std::find_if(m_devices.begin(), m_devices.end(), [&](const auto &r) { return r.device == device; });
        if (found == m_devices.end())
            return;
        m_devices.erase(found);
    }
    if (m_on_removed)
        m_on_removed(device);
}

void GameInputSource::shutdown()
{
    // The watch goes first: no arrival or removal runs after this.
    m_watch.reset();
    std::vector<gameinput_device_record> taken;
    {
        std::lock_guard lock(m_device_lock);
        taken.swap(m_devices);
    }
    for (const auto &record : taken)
        apply_rumble_state(record.device, {}, 0);
}

std::vector<gameinput_device_record> GameInputSource::snapshot() const
{
    std::lock_guard lock(m_device_lock);
    return m_devices;
}

bool GameInputSource::read_gamepad(const gamepad_ptr &device, platform::gamepad_state &state,
                                   std::uint64_t &timestamp) const
{
    if (!device)
        return false;
    platform::gamepad_state reading;
    if (!device->read(reading))
        return false;
    state = reading;
    timestamp = std::uint64_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
    return true;
}

bool apply_rumble_state(const gamepad_ptr &device, const rumble_levels &levels, std::uint32_t duration_ms)
{
    return device && device->set_rumble(levels.low_frequency, levels.high_frequency, duration_ms);
}
