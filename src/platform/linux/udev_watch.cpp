#include "udev_watch.h"

#include "event_thread.h"
#include "udev_node.h"

#include <map>

namespace platform::linux_impl {
namespace {

const std::vector<watched_kind> watched_kinds = {{"hidraw", nullptr}, {"tty", nullptr}, {"usb", "usb_device"}};

class udev_watch final : public device_watch_i {
public:
    udev_watch(udev_ptr<udev> context, udev_ptr<udev_monitor> monitor, device_watch_i::handler on_change)
        : m_udev(std::move(context)), m_monitor(std::move(monitor)), m_on_change(std::move(on_change))
    {
        for (const auto &kind : watched_kinds)
            for_each_device(m_udev.get(), kind.subsystem, kind.devtype, [&](udev_device *device) { remember(device); });
        m_thread = hear_monitor(m_monitor.get(), [this](bool added, udev_device *device) { change(added, device); });
    }

    ~udev_watch() override { m_thread.reset(); }

private:
    std::optional<std::pair<std::uint16_t, std::uint16_t>> remember(udev_device *device)
    {
        auto ids = ids_of(device);
        if (ids)
            m_known[udev_device_get_syspath(device)] = *ids;
        return ids;
    }

    void change(bool added, udev_device *device)
    {
        if (added) {
            if (const auto ids = remember(device))
                m_on_change(true, ids->first, ids->second);
            return;
        }
        // The device's attributes are gone by now: report the ids it had.
        const auto known = m_known.find(udev_device_get_syspath(device));
        if (known == m_known.end())
            return;
        const auto ids = known->second;
        m_known.erase(known);
        m_on_change(false, ids.first, ids.second);
    }

    udev_ptr<udev> m_udev;
    udev_ptr<udev_monitor> m_monitor;
    device_watch_i::handler m_on_change;
    std::map<std::string, std::pair<std::uint16_t, std::uint16_t>> m_known;
    std::unique_ptr<event_thread> m_thread;
};

} // namespace

std::unique_ptr<device_watch_i> install_udev_watch(device_watch_i::handler on_change)
{
    auto opened = open_monitor(watched_kinds);
    if (!opened)
        return nullptr;
    return std::make_unique<udev_watch>(std::move(opened->first), std::move(opened->second), std::move(on_change));
}

}
