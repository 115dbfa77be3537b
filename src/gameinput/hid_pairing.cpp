#include "gameinput/hid_pairing.h"

#include "gameinput/device_texts.h"
#include "platform/hid_devices.h"

#include <QLoggingCategory>

namespace {

bool is_game_pad(const hid_interface_record &hid)
{
    return hid.usage_page == generic_desktop_page && hid.usage == game_pad_usage;
}

struct score_row {
    bool (*holds)(const gameinput_device_record &, const hid_interface_record &);
    int points;
};
constexpr score_row score_rows[] = {
    {[](const gameinput_device_record &, const hid_interface_record &h) { return is_game_pad(h); }, 100},
    {[](const gameinput_device_record &g, const hid_interface_record &h) {
         return h.vendor_id == g.vendor_id && h.product_id == g.product_id;
     },
     20},
    {[](const gameinput_device_record &g, const hid_interface_record &h) { return h.version == g.revision; }, 10},
    {[](const gameinput_device_record &, const hid_interface_record &h) { return !h.mi00_instance_id.isEmpty(); }, 5},
};

int pairing_score(const hid_interface_record &hid, const gameinput_device_record &gamepad)
{
    int score = 0;
    for (const auto &row : score_rows)
        score += row.holds(gamepad, hid) ? row.points : 0;
    return score;
}

} // namespace

std::vector<hid_interface_record> enumerate_hid_interfaces()
{
    std::vector<hid_interface_record> result;
    for (const auto &collection : platform::hid_devices_i::instance().collections()) {
        hid_interface_record record;
        record.path = QString::fromStdString(collection.path);
        record.vendor_id = collection.vendor_id;
        record.product_id = collection.product_id;
        record.version = collection.release_number;
        record.usage_page = collection.usage_page;
        record.usage = collection.usage;
        record.manufacturer = QString::fromStdString(collection.manufacturer);
        record.product = QString::fromStdString(collection.product);
        record.container_id = guid_to_string(QString::fromStdString(collection.container_id));
        for (const auto &entry : collection.parent_chain)
            record.parent_chain.push_back(QString::fromStdString(entry));
        record.instance_id = record.parent_chain.value(0);
        record.mi00_instance_id = first_mi00_entry(record.parent_chain);
        result.push_back(std::move(record));
    }
    return result;
}

QString first_mi00_entry(const QStringList &chain)
{
    for (const auto &entry : chain)
        if (entry.contains(QLatin1String("MI_00"), Qt::CaseInsensitive))
            return entry;
    return {};
}

unsigned match_level(const QString &instance_path, const QString &mi00_entry, const QString &gi_container,
                     const QString &hid_container)
{
    const bool chain = !instance_path.isEmpty() && !mi00_entry.isEmpty() &&
                       normalise_device_path(instance_path) == normalise_device_path(mi00_entry);
    const bool containers = !gi_container.isEmpty() && !hid_container.isEmpty() &&
                            gi_container.compare(hid_container, Qt::CaseInsensitive) == 0;
    if (chain && containers)
        return 3;
    if (chain) {
        qWarning().noquote() << "Match: parent chain matched but containerId did not for" << instance_path;
        return 2;
    }
    return containers ? 1 : 0;
}

QString make_controller_key(const controller_record &record)
{
    if (record.has_gameinput)
        return QLatin1String("GI:") + record.gi.device_id;
    if (!record.hid.container_id.isEmpty() && !record.hid.path.isEmpty())
        return QLatin1String("HID:") + record.hid.container_id + u'|' + record.hid.path;
    return QLatin1String("FALLBACK:") + record.hid.path;
}

std::vector<controller_record> pair_controllers(const std::vector<gameinput_device_record> &gamepads,
                                                const std::vector<hid_interface_record> &interfaces)
{
    std::vector<bool> used(interfaces.size(), false);
    std::vector<controller_record> result;
    for (const auto &gamepad : gamepads) {
        unsigned best_level = 0;
        int best_score = -1;
        std::vector<std::size_t> ties;
        for (std::size_t i = 0; i < interfaces.size(); ++i) {
            if (used[i])
                continue;
            const auto &hid = interfaces[i];
            const unsigned level =
                match_level(gamepad.instance_path, hid.mi00_instance_id, gamepad.container_id, hid.container_id);
            if (level == 0 || level < best_level)
                continue;
            const int score = pairing_score(hid, gamepad);
            if (level > best_level || ties.empty()) {
                best_level = level;
                best_score = score;
                ties = {i};
            } else if (score > best_score) {
                best_score = score;
                ties = {i};
            } else if (score == best_score) {
                ties.push_back(i);
            }
        }
        controller_record record;
        record.has_gameinput = true;
        record.gi = gamepad;
        if (ties.size() == 1) {
            record.has_hid = true;
            record.hid = interfaces[ties.front()];
            record.match_level = best_level;
            used[ties.front()] = true;
        }
        record.key = make_controller_key(record);
        result.push_back(std::move(record));
    }
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        if (used[i] || !is_game_pad(interfaces[i]))
            continue;
        controller_record record;
        record.has_hid = true;
        record.hid = interfaces[i];
        record.key = make_controller_key(record);
        result.push_back(std::move(record));
    }
    return result;
}
