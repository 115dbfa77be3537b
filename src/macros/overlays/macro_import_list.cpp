#include "macros/overlays/macro_import_list.h"

#include "macros/library/macro.h"

namespace {

constexpr qsizetype name_characters = 78;
constexpr qsizetype name_bytes = macro_record::name_size - 1;

/// The first `length` code units, without half of a surrogate pair at the end.
QString cut(const QString &text, qsizetype length)
{
    QString head = text.left(std::max<qsizetype>(length, 0));
    if (!head.isEmpty() && head.back().isHighSurrogate())
        head.chop(1);
    return head;
}

}

void add_to_group_list(macro_group_list &list, const QString &group, const macro_record &record)
{
    for (macro_group &entry : list)
        if (entry.name == group) {
            entry.macros.append(record);
            return;
        }
    list.append(macro_group{group, {record}});
}

bool group_list_has_macro(const macro_group_list &list, const QString &group, const QString &name)
{
    for (const macro_group &entry : list)
        if (entry.name == group)
            for (const macro_record &record : entry.macros)
                if (macro_record_name(record) == name)
                    return true;
    return false;
}

QString unique_macro_name(const QString &name, const std::function<bool(const QString &)> &taken)
{
    for (int k = 2;; ++k) {
        const QString suffix = QStringLiteral("_%1").arg(k);
        QString base = name;
        if (name.size() + suffix.size() > name_characters)
            base = cut(name, name_characters - 2 * suffix.size());
        // A name cut in the record would lose its suffix and could be the original's again.
        while (!base.isEmpty() && (base + suffix).toUtf8().size() > name_bytes)
            base = cut(base, base.size() - 1);
        QString candidate = base + suffix;
        if (!taken(candidate))
            return candidate;
    }
}
