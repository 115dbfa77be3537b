#include "quickdeck/levels/battery_func.h"

#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"

#include <QDataStream>

namespace {

namespace f = quickdeck_function_id;
constexpr int charging = 101, no_charge = 102;
const QColor charging_color(81, 255, 0, 255);

struct device_kind {
    int function_id;
    /// The product database's device category.
    u16 category;
    const char *group;
    const char *prefix;
    u32 name_text;
};
constexpr device_kind kinds[] = {
    {f::mouse_battery, 0, "MouseBattery", "M", 300},
    {f::keyboard_battery, 1, "KeyboardBattery", "K", 301},
    {f::headset_battery, 2, "HeadsetBattery", "H", 302},
};

const device_kind *kind_of(int function_id)
{
    for (const device_kind &k : kinds)
        if (k.function_id == function_id)
            return &k;
    return nullptr;
}

} // namespace

level_table device_battery_func_c::default_levels()
{
    return {{
        {true, 10, 2, 5, 255, QColor(244, 0, 0, 255)},
        {true, 19, 1, 5, 255, QColor(244, 0, 0, 255)},
        {true, 49, 1, 5, 255, QColor(246, 255, 57, 255)},
        {true, 50, 1, 5, 255, QColor(81, 255, 0, 255)},
    }};
}

device_battery_func_c::device_battery_func_c() : level_func_c(default_levels(), level_table::bound::inclusive)
{
    // Reports are kept whether or not the key runs.
    subscribe_messages(this, {MSG_BATTERY_STATUS, MSG_DEVICE_DISCONNECTED});
}

device_battery_func_c::~device_battery_func_c()
{
    unsubscribe_messages(this);
}

void *device_battery_func_c::query_interface(const iid &asked)
{
    if (asked == battery_quickdeck_function_i::id)
        return static_cast<battery_quickdeck_function_i *>(this);
    return level_func_c::query_interface(asked);
}

int device_battery_func_c::category()
{
    const device_kind *k = kind_of(function_id());
    return k ? int(k->category) : -1;
}

QString device_battery_func_c::name()
{
    const device_kind *k = kind_of(function_id());
    return QStringLiteral("Kelvane ") + (k ? get_translated_text(k->name_text) : QString());
}

QString device_battery_func_c::group()
{
    const device_kind *k = kind_of(function_id());
    return QLatin1String(k ? k->group : "Battery");
}

QString device_battery_func_c::level_name(int level)
{
    const device_kind *k = kind_of(function_id());
    const char *names[] = {"Warning", "Low", "High"};
    return QLatin1String(k ? k->prefix : "M") + QStringLiteral("_Battery_") +
           QLatin1String(names[level == 0   ? 0
                               : level == 1 ? 1
                                            : 2]);
}

int device_battery_func_c::effect()
{
    return value() > 100 ? quickdeck_effect::breathe : level_func_c::effect();
}

int device_battery_func_c::speed()
{
    return value() > 100 ? 5 : level_func_c::speed();
}

int device_battery_func_c::brightness()
{
    return value() > 100 ? 255 : level_func_c::brightness();
}

QColor device_battery_func_c::color()
{
    return value() > 100 ? charging_color : level_func_c::color();
}

bool device_battery_func_c::do_start()
{
    if (!mgr())
        return false;
    request_effect_update();
    return true;
}

void device_battery_func_c::do_stop()
{
    if (mgr())
        leave_effect();
}

void device_battery_func_c::do_action(int charge, quickdeck_key_listener_i *listener)
{
    // The first report is taken whatever it says, 0% too.
    if (m_has_charge && charge == value())
        return;
    m_has_charge = true;
    level_func_c::do_action(charge, listener);
    if (charge <= 100) {
        // Each new charge asks for its level's effect again, also one that stays in its level.
        store_value(charge);
        show_level(current_level());
    } else {
        store_value(charge);
        // Charging shows its fixed look even before any device of the category reported.
        if (charge == charging) {
            set_lit(true);
            request_effect_update();
        } else if (charge == no_charge) {
            show_level(-1);
        }
    }
}

void device_battery_func_c::show_value()
{
    // No level holds a charge above 100, charging's neither: the key goes dark.
    if (value() > 100 || m_battery_levels.value(u16(category())).isEmpty()) {
        show_level(-1);
    } else {
        show_level(current_level());
    }
}

void device_battery_func_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    QDataStream stream(payload);
    qint16 first = 0, second = 0;
    stream >> first >> second;
    if (stream.status() != QDataStream::Ok)
        return;
    if (msg_id == MSG_BATTERY_STATUS)
        on_battery_status(first, second);
    else if (msg_id == MSG_DEVICE_DISCONNECTED)
        on_disconnected(first, second);
}

void device_battery_func_c::on_battery_status(qint16 type, qint16 charge)
{
    const u16 device_category = get_device_category(u16(type));
    QList<battery_entry> &list = m_battery_levels[device_category];
    auto it = std::find_if(list.begin(), list.end(), [&](const battery_entry &e) { return e.type == type; });
    if (it != list.end())
        it->charge = charge;
    else
        list.append({type, charge});
    if (int(device_category) == category() && list.first().type == type)
        do_action(charge, nullptr);
}

void device_battery_func_c::on_disconnected(qint16 vid, qint16 pid)
{
    const qint16 type = qint16(get_product_type(u16(vid), u16(pid)));
    const u16 device_category = get_device_category(u16(type));
    auto found = m_battery_levels.find(device_category);
    if (found == m_battery_levels.end())
        return;
    QList<battery_entry> &list = *found;
    auto it = std::find_if(list.begin(), list.end(), [&](const battery_entry &e) { return e.type == type; });
    if (it == list.end())
        return;
    list.erase(it);
    if (int(device_category) != category())
        return;
    if (list.isEmpty()) {
        store_value(0);
        m_has_charge = false;
        show_level(-1);
    } else {
        do_action(list.first().charge, nullptr);
    }
}
