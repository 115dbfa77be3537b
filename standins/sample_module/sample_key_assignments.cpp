#include "sample_key_assignments.h"

#include "shared/log.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <algorithm>

namespace {

const QString settings_name = QStringLiteral("SampleModule.ini");

struct key_row {
    u16 type;
    const char *name;
    key_function_id function;
};

// The simulated mouse's buttons start with their usual functions, the other keys with none.
constexpr key_row key_rows[] = {
    {301, "Left button", 0x0101},
    {301, "Right button", 0x0102},
    {301, "Wheel button", 0x0103},
    {301, "Back button", 0x0106},
    {301, "Forward button", 0x0105},
    {302, "M1", 0},
    {302, "M2", 0},
    {302, "M3", 0},
    {302, "M4", 0},
    {303, "Mute button", 0},
};

QString group_of(u16 type)
{
    return QStringLiteral("Keys%1").arg(type);
}

QString function_key(int index)
{
    return QStringLiteral("Key%1Function").arg(index);
}

QString data_key(int index)
{
    return QStringLiteral("Key%1Data").arg(index);
}

QString macro_group_key(int index)
{
    return QStringLiteral("Key%1MacroGroup").arg(index);
}

QString macro_name_key(int index)
{
    return QStringLiteral("Key%1MacroName").arg(index);
}

} // namespace

bool sample_key_assignments_c::has_keys(u16 type)
{
    return std::any_of(std::begin(key_rows), std::end(key_rows),
                       [type](const key_row &row) { return row.type == type; });
}

sample_key_assignments_c::sample_key_assignments_c(u16 type) : m_type(type)
{
    settings_file file(setting_dir(), settings_name);
    for (const key_row &row : key_rows) {
        if (row.type != type)
            continue;
        const int index = int(m_keys.size());
        key entry{QString::fromLatin1(row.name), row.function, {}, {}, {}};
        bool valid = false;
        const uint stored = file.value(group_of(type), function_key(index)).toUInt(&valid);
        if (valid && stored <= 0xFFFF) {
            entry.function = key_function_id(stored);
            entry.data = QByteArray::fromHex(file.value(group_of(type), data_key(index)).toByteArray());
            entry.macro_group = file.value(group_of(type), macro_group_key(index)).toString();
            entry.macro_name = file.value(group_of(type), macro_name_key(index)).toString();
        }
        m_keys.append(entry);
    }
}

bool sample_key_assignments_c::assign(int index, const key &function)
{
    if (index < 0 || index >= m_keys.size())
        return false;
    key &chosen = m_keys[index];
    chosen.function = function.function;
    const bool macro = function.function == KEY_FUNCTION_MACRO;
    chosen.data = macro ? QByteArray() : function.data;
    chosen.macro_group = macro ? function.macro_group : QString();
    chosen.macro_name = macro ? function.macro_name : QString();
    return store(index);
}

void sample_key_assignments_c::rename_macro_group(const QString &old_name, const QString &new_name)
{
    for (int n = 0; n < int(m_keys.size()); ++n) {
        if (m_keys[n].function != KEY_FUNCTION_MACRO || m_keys[n].macro_group != old_name)
            continue;
        m_keys[n].macro_group = new_name;
        store(n);
    }
}

void sample_key_assignments_c::rename_macro(const QString &group, const QString &old_name, const QString &new_name)
{
    for (int n = 0; n < int(m_keys.size()); ++n) {
        const key &k = m_keys[n];
        if (k.function != KEY_FUNCTION_MACRO || k.macro_group != group || k.macro_name != old_name)
            continue;
        m_keys[n].macro_name = new_name;
        store(n);
    }
}

bool sample_key_assignments_c::store(int index)
{
    const key &k = m_keys[index];
    settings_file file(setting_dir(), settings_name);
    file.set_value(group_of(m_type), function_key(index), uint(k.function));
    file.set_value(group_of(m_type), data_key(index), QString::fromLatin1(k.data.toHex()));
    if (k.function == KEY_FUNCTION_MACRO) {
        file.set_value(group_of(m_type), macro_group_key(index), k.macro_group);
        file.set_value(group_of(m_type), macro_name_key(index), k.macro_name);
    } else {
        file.remove(group_of(m_type), macro_group_key(index));
        file.remove(group_of(m_type), macro_name_key(index));
    }
    if (file.sync())
        return true;
    log_line(QStringLiteral("The key settings can't be written."), true);
    return false;
}
