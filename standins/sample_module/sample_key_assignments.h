#pragma once
// The function that each programmable key of a simulated device does, kept in the settings folder
// so that the choice outlives the suite.
#include "shared/key_menu_interfaces.h"

#include <QByteArray>
#include <QList>
#include <QString>

class sample_key_assignments_c {
public:
    struct key {
        QString name;
        key_function_id function = 0;
        /// The function's data; empty for a macro, whose id is drawn anew at every start.
        QByteArray data;
        /// A macro's group and name, by which it is found again.
        QString macro_group;
        QString macro_name;
    };

    /// The keys of the device type with their stored functions; none for a type without keys.
    explicit sample_key_assignments_c(u16 type);

    /// Whether the device type has programmable keys, without reading the settings.
    static bool has_keys(u16 type);

    const QList<key> &keys() const { return m_keys; }
    /// Stores at once; false (and logged) when the settings can't be written. A macro is given
    /// by its group and name, any other function by its id and data.
    bool assign(int index, const key &function);
    /// The keys given a macro of the group follow the group's new name; stored at once.
    void rename_macro_group(const QString &old_name, const QString &new_name);
    /// The key given that macro follows its new name; stored at once.
    void rename_macro(const QString &group, const QString &old_name, const QString &new_name);

private:
    bool store(int index);

    u16 m_type;
    QList<key> m_keys;
};
