#pragma once
// Pairing each gamepad with the HID interface of the same physical device, by the device tree and
// the container id, and the keys that name the resulting controllers.
#include "gameinput/gameinput_source.h"

#include <QStringList>

/// One present HID interface.
struct hid_interface_record {
    QString path;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::uint16_t version = 0;
    std::uint16_t usage_page = 0;
    std::uint16_t usage = 0;
    QString manufacturer;
    QString product;
    QString instance_id;
    QString container_id;
    QStringList parent_chain;
    QString mi00_instance_id;
};

/// One controller: a gamepad, a HID interface or both.
struct controller_record {
    QString key;
    bool has_gameinput = false;
    gameinput_device_record gi;
    bool has_hid = false;
    hid_interface_record hid;
    std::uint32_t match_level = 0;
};

/// The HID interfaces of the platform's enumeration, in its order.
std::vector<hid_interface_record> enumerate_hid_interfaces();

/// The first entry that holds "MI_00", whatever its case; empty when none does.
QString first_mi00_entry(const QStringList &chain);

/// 3 when the device tree and the containers match, 2 the tree only, 1 the containers only, else 0.
unsigned match_level(const QString &instance_path, const QString &mi00_entry, const QString &gi_container,
                     const QString &hid_container);

QString make_controller_key(const controller_record &record);

/// One record for each gamepad, in order, each with its best interface unless two tie; then one for
/// each game-pad interface that no gamepad took.
std::vector<controller_record> pair_controllers(const std::vector<gameinput_device_record> &gamepads,
                                                const std::vector<hid_interface_record> &interfaces);
