#include "macros/events/macro_event_list.h"

#include "platform/key_table.h"
#include "platform/keyboard.h"

#include <QHash>
#include <algorithm>
#include <cstring>

QString macro_key_name(u8 code)
{
    switch (code) {
    case MACRO_CODE_LEFT_BUTTON:
        return QStringLiteral("Mouse Left");
    case MACRO_CODE_RIGHT_BUTTON:
        return QStringLiteral("Mouse Right");
    case MACRO_CODE_MIDDLE_BUTTON:
        return QStringLiteral("Mouse Wheel");
    default:
        break;
    }
    if (int n = platform::high_function_key_number(code))
        return QStringLiteral("F%1").arg(n);
    const std::uint16_t evdev = platform::evdev_of_usage(code);
    return evdev ? QString::fromStdString(platform::key_name(evdev)) : QString();
}

const QList<macro_event_group> &macro_event_list_c::groups() const
{
    if (m_groups_valid)
        return m_groups;
    QList<macro_event_group> &out = m_groups;
    out.clear();
    for (int i = 0; i < size(); ++i) {
        const u32 g = m_events[i].group;
        if (!g)
            continue;
        if (i > 0 && m_events[i - 1].group == g)
            ++out.back().count;
        else
            out.append({i, 1});
    }
    m_groups_valid = true;
    return out;
}

int macro_event_list_c::group_of(int i) const
{
    if (i < 0 || i >= size() || !m_events[i].group)
        return -1;
    int g = -1;
    for (int k = 0; k <= i; ++k) {
        if (m_events[k].group && (k == 0 || m_events[k - 1].group != m_events[k].group))
            ++g;
    }
    return g;
}

bool macro_event_list_c::append(const macro_event &event, bool join_last_group)
{
    if (size() >= max_events)
        return false;
    macro_event e = event;
    const bool join = join_last_group && !m_events.isEmpty() && m_events.back().group;
    e.group = join ? m_events.back().group : new_group();
    if (m_groups_valid) {
        if (join)
            ++m_groups.back().count;
        else
            m_groups.append({int(m_events.size()), 1});
    }
    m_events.append(e);
    return true;
}

void macro_event_list_c::remove(int first, int count)
{
    first = std::clamp(first, 0, size());
    count = std::clamp(count, 0, size() - first);
    m_events.remove(first, count);
    changed();
}

void macro_event_list_c::clear()
{
    m_events.clear();
    changed();
}

int macro_event_list_c::partner(int i) const
{
    return partner_within(i, {0, size()});
}

int macro_event_list_c::partner_within(int i, const macro_event_group &within) const
{
    if (i < 0 || i >= size())
        return -1;
    const macro_event &e = m_events[i];
    if (e.kind == MACRO_ENTRY_PRESS) {
        for (int k = i + 1; k <= within.last() && k < size(); ++k) {
            if (m_events[k].code == e.code && m_events[k].kind == MACRO_ENTRY_RELEASE)
                return k;
        }
    } else {
        for (int k = i - 1; k >= within.first && k >= 0; --k) {
            if (m_events[k].code == e.code && m_events[k].kind == MACRO_ENTRY_PRESS)
                return k;
        }
    }
    return -1;
}

void macro_event_list_c::remove_pair(int i)
{
    if (i < 0 || i >= size())
        return;
    const int other = partner(i);
    if (other >= 0)
        m_events.remove(std::max(i, other));
    m_events.remove(other >= 0 ? std::min(i, other) : i);
    changed();
}

void macro_event_list_c::remove_group(int g)
{
    const QList<macro_event_group> all = groups();
    if (g < 0 || g >= all.size())
        return;
    m_events.remove(all[g].first, all[g].count);
    changed();
}

bool macro_event_list_c::duplicate_group(int g)
{
    const QList<macro_event_group> all = groups();
    if (g < 0 || g >= all.size() || size() + all[g].count > max_events)
        return false;
    const u32 id = new_group();
    QList<macro_event> copy = m_events.mid(all[g].first, all[g].count);
    for (macro_event &e : copy)
        e.group = id;
    m_events.insert(all[g].last() + 1, copy.size(), macro_event{});
    std::copy(copy.begin(), copy.end(), m_events.begin() + all[g].last() + 1);
    changed();
    return true;
}

bool macro_event_list_c::insert_pair(int index, u8 code, u32 delay)
{
    if (size() + 2 > max_events)
        return false;
    const bool anchored = index >= 0 && index < size();
    macro_event press{code, MACRO_ENTRY_PRESS, delay, macro_key_name(code), anchored ? m_events[index].group : 0};
    macro_event release = press;
    release.kind = MACRO_ENTRY_RELEASE;
    const int at = anchored ? index + 1 : size();
    m_events.insert(at, release);
    m_events.insert(at, press);
    changed();
    return true;
}

void macro_event_list_c::remap_pair(int i, u8 code)
{
    if (i < 0 || i >= size())
        return;
    const int other = partner(i);
    for (int k : {i, other}) {
        if (k < 0)
            continue;
        m_events[k].code = code;
        m_events[k].name = macro_key_name(code);
    }
}

void macro_event_list_c::set_delay(int i, u32 delay)
{
    if (i >= 0 && i < size())
        m_events[i].delay = delay;
}

void macro_event_list_c::set_delays(const std::function<u32()> &value)
{
    for (int i = 0; i + 1 < size(); ++i)
        m_events[i].delay = value();
}

namespace {

void put_u16(macro_record &r, int at, u16 v)
{
    r.bytes[at] = u8(v);
    r.bytes[at + 1] = u8(v >> 8);
}

void put_u32(macro_record &r, int at, u32 v)
{
    for (int k = 0; k < 4; ++k)
        r.bytes[at + k] = u8(v >> (8 * k));
}

u32 get_u32(const macro_record &r, int at)
{
    u32 v = 0;
    for (int k = 0; k < 4; ++k)
        v |= u32(r.bytes[at + k]) << (8 * k);
    return v;
}

}

macro_record macro_event_list_c::to_record(const QString &name, u16 trigger_mode, u16 repeat_count) const
{
    macro_record r;
    r.bytes[macro_record::off_version] = 1;
    put_u16(r, macro_record::off_trigger_mode, trigger_mode);
    put_u16(r, macro_record::off_repeat_count, repeat_count);
    // At most 79 bytes of UTF-8, cut between characters, then the zero that the field keeps.
    QByteArray text = name.toUtf8();
    int length = std::min<int>(text.size(), macro_record::name_size - 1);
    while (length > 0 && length < text.size() && (u8(text[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(r.bytes.data() + macro_record::off_name, text.constData(), length);
    const int count = std::min(size(), max_events);
    put_u16(r, macro_record::off_entry_count, u16(count));
    for (int i = 0; i < count; ++i) {
        const int at = macro_record::off_entries + macro_record::entry_size * i;
        r.bytes[at] = m_events[i].code;
        r.bytes[at + 1] = m_events[i].kind;
        put_u32(r, at + 4, m_events[i].delay);
    }
    return r;
}

void macro_event_list_c::load(const macro_record &record)
{
    m_events.clear();
    const int count = std::min<int>(record.bytes[macro_record::off_entry_count] |
                                        (record.bytes[macro_record::off_entry_count + 1] << 8),
                                    max_events);
    m_events.reserve(count);
    int depth = 0;
    u32 group = 0;
    // Each name is asked of the desktop once.
    QHash<u8, QString> names;
    for (int i = 0; i < count; ++i) {
        const int at = macro_record::off_entries + macro_record::entry_size * i;
        macro_event e;
        e.code = record.bytes[at];
        e.kind = record.bytes[at + 1];
        e.delay = get_u32(record, at + 4);
        auto name = names.find(e.code);
        if (name == names.end())
            name = names.insert(e.code, macro_key_name(e.code));
        e.name = *name;
        const bool press = e.kind == MACRO_ENTRY_PRESS;
        depth = press ? depth + 1 : std::max(0, depth - 1);
        // A press from nothing held opens a group; so does an event before any group (a release
        // of a key held since before the macro began).
        if ((press && depth == 1) || !group)
            group = new_group();
        e.group = group;
        m_events.append(e);
    }
    changed();
}
