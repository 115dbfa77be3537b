#include "macros/library/macro.h"

#include "platform/key_table.h"
#include "platform/keyboard.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

u16 read_u16(const macro_record &r, int offset)
{
    return qFromLittleEndian<u16>(r.bytes.data() + offset);
}

void write_u16(macro_record &r, int offset, u16 value)
{
    qToLittleEndian<u16>(value, r.bytes.data() + offset);
}

const unsigned char *entry_bytes(const macro_record &r, int i)
{
    return r.bytes.data() + macro_record::off_entries + i * macro_record::entry_size;
}

// The longest prefix of `utf8` of at most `limit` bytes that ends between two characters.
qsizetype character_boundary(const QByteArray &utf8, qsizetype limit)
{
    if (utf8.size() <= limit)
        return utf8.size();
    qsizetype end = limit;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

}

u32 draw_macro_id(const std::function<quint32()> &next)
{
    // Uniform over 0 ... 2^32 - 2. Elsewhere 0 means "no macro", so it is drawn again.
    for (;;) {
        const auto id = static_cast<u32>((quint64(next()) * 0xFFFFFFFFull) >> 32);
        if (id != 0)
            return id;
    }
}

QString macro_record_name(const macro_record &record)
{
    const char *field = reinterpret_cast<const char *>(record.bytes.data() + macro_record::off_name);
    const auto length = static_cast<qsizetype>(std::find(field, field + macro_record::name_size, '\0') - field);
    return QString::fromUtf8(field, length);
}

QString macro_entry_text(u8 code)
{
    if (code == MACRO_CODE_DELAY)
        return QStringLiteral("Delay");
    if (const int f = platform::high_function_key_number(code))
        return QStringLiteral("F%1").arg(f);
    const std::uint16_t key = platform::evdev_of_usage(code);
    if (key == 0)
        return {};
    return QString::fromStdString(platform::key_name(key));
}

macro_c::macro_c(const QString &group_name, const macro_record &record)
    : m_group_name(group_name), m_id(draw_macro_id([] { return QRandomGenerator::global()->generate(); })),
      m_record(record)
{}

void *macro_c::query_interface(const iid &asked)
{
    return answer_query<macro_i>(this, asked);
}

QString macro_c::name()
{
    return macro_record_name(m_record);
}

u16 macro_c::trigger_mode()
{
    return read_u16(m_record, macro_record::off_trigger_mode);
}

u16 macro_c::repeat_count()
{
    return read_u16(m_record, macro_record::off_repeat_count);
}

// A record from a file may claim more entries than it has room for.
u16 macro_c::entry_count()
{
    return std::min<u16>(read_u16(m_record, macro_record::off_entry_count), macro_record::max_entries);
}

bool macro_c::used(int i)
{
    return i >= 0 && i < entry_count();
}

int macro_c::entry_kind(int i)
{
    if (!used(i))
        return 0;
    const unsigned char *e = entry_bytes(m_record, i);
    return e[0] == MACRO_CODE_DELAY ? MACRO_ENTRY_DELAY : e[1];
}

QString macro_c::entry_text(int i)
{
    return used(i) ? macro_entry_text(entry_bytes(m_record, i)[0]) : QString();
}

u32 macro_c::entry_delay(int i)
{
    return used(i) ? qFromLittleEndian<u32>(entry_bytes(m_record, i) + 4) : 0;
}

quint64 macro_c::entry(int i)
{
    return used(i) ? qFromLittleEndian<quint64>(entry_bytes(m_record, i)) : 0;
}

void set_macro_record_name(macro_record &record, const QString &name)
{
    unsigned char *field = record.bytes.data() + macro_record::off_name;
    std::memset(field, 0, macro_record::name_size);
    const QByteArray utf8 = name.toUtf8();
    std::memcpy(field, utf8.constData(), character_boundary(utf8, macro_record::name_size - 1));
}

void macro_c::set_name(const QString &name)
{
    set_macro_record_name(m_record, name);
}

void macro_c::set_trigger_mode(u16 mode)
{
    write_u16(m_record, macro_record::off_trigger_mode, mode);
}

void macro_c::set_repeat_count(u16 count)
{
    write_u16(m_record, macro_record::off_repeat_count, count);
}

void macro_c::set_entries(const QList<quint64> &entries)
{
    const auto count = static_cast<u16>(std::min<qsizetype>(entries.size(), macro_record::max_entries));
    write_u16(m_record, macro_record::off_entry_count, count);
    unsigned char *first = m_record.bytes.data() + macro_record::off_entries;
    std::memset(first, 0, std::size_t(macro_record::max_entries) * macro_record::entry_size);
    for (u16 i = 0; i < count; ++i)
        qToLittleEndian<quint64>(entries[i], first + i * macro_record::entry_size);
}
