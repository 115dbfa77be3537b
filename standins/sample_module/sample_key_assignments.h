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
        /// The function's data, such as a macro's id.
        QByteArray data;
    };

    /// The keys of the device type with their stored functions; none for a type without keys.
    explicit sample_key_assignments_c(u16 type);

    /// Whether the device type has programmable keys, without reading the settings.
    static bool has_keys(u16 type);

    const QList<key> &keys() const { return m_keys; }
    /// Stores at once; false (and logged) when the settings can't be written.
    bool assign(int index, key_function_id function, const QByteArray &data);

private:
    u16 m_type;
    QList<key> m_keys;
};
