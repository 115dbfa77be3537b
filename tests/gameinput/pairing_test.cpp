// Pairing gamepads with HID interfaces, and the texts that it compares.
#include "gameinput/device_texts.h"
#include "gameinput/hid_pairing.h"
#include "rig/qt_messages.h"

#include <gtest/gtest.h>

namespace {

const QString pad_path = QStringLiteral("USB\\VID_3A17&PID_2001&MI_00\\usb1:1.0");
const QString container = QStringLiteral("{0A1B2C3D-0000-1111-2222-333344445555}");

gameinput_device_record gamepad(const QString &device_id)
{
    gameinput_device_record record;
    record.device_id = device_id;
    record.instance_path = pad_path;
    record.container_id = container;
    record.vendor_id = 0x3A17;
    record.product_id = 0x2001;
    record.revision = 0x0110;
    return record;
}

hid_interface_record interface(const QString &path, std::uint16_t usage, const QString &mi00, const QString &box)
{
    hid_interface_record record;
    record.path = path;
    record.vendor_id = 0x3A17;
    record.product_id = 0x2001;
    record.version = 0x0110;
    record.usage_page = 1;
    record.usage = usage;
    record.mi00_instance_id = mi00;
    record.container_id = box;
    return record;
}

} // namespace

TEST(pairing, the_level_comes_from_the_device_tree_and_the_container)
{
    struct row {
        QString mi00, hid_container;
        unsigned level;
    };
    const row rows[] = {
        {pad_path, container, 3},
        {QStringLiteral(" usb/vid_3a17&pid_2001&mi_00#USB1:1.0 "), container.toLower(), 3},
        {pad_path, QStringLiteral("{FFFFFFFF-0000-1111-2222-333344445555}"), 2},
        {QString(), container, 1},
        {QStringLiteral("USB\\VID_3A17&PID_2001&MI_00\\usb9:1.0"), QString(), 0},
    };
    for (const auto &r : rows) {
        std::unique_ptr<rig::expected_warning> warned;
        if (r.level == 2)
            warned = std::make_unique<rig::expected_warning>(QStringLiteral("parent chain matched but containerId"));
        EXPECT_EQ(match_level(pad_path, r.mi00, container, r.hid_container), r.level) << r.mi00.toStdString();
    }
}

TEST(pairing, the_best_interface_wins_and_a_tie_pairs_none)
{
    const auto pad = gamepad(QStringLiteral("AB"));
    // Both by container alone; the game pad scores its usage.
    auto paired = pair_controllers(
        {pad}, {interface(QStringLiteral("a"), 2, {}, container), interface(QStringLiteral("b"), 5, {}, container)});
    ASSERT_EQ(paired.size(), 1u);
    EXPECT_EQ(paired[0].hid.path, QStringLiteral("b"));
    EXPECT_EQ(paired[0].match_level, 1u);
    EXPECT_EQ(paired[0].key, QStringLiteral("GI:AB"));

    paired = pair_controllers({pad}, {interface(QStringLiteral("a"), 5, pad_path, container),
                                      interface(QStringLiteral("b"), 5, pad_path, container)});
    ASSERT_EQ(paired.size(), 3u);
    EXPECT_FALSE(paired[0].has_hid);
    EXPECT_EQ(paired[0].match_level, 0u);
    EXPECT_EQ(paired[1].key, QLatin1String("HID:") + container + QLatin1String("|a"));
    EXPECT_EQ(paired[2].key, QLatin1String("HID:") + container + QLatin1String("|b"));
}

TEST(pairing, an_earlier_gamepad_takes_the_interface_and_hid_only_keys_fall_back_to_the_path)
{
    auto paired = pair_controllers(
        {gamepad(QStringLiteral("01")), gamepad(QStringLiteral("02"))},
        {interface(QStringLiteral("pad"), 5, pad_path, container), interface(QStringLiteral("other"), 4, {}, {})});
    ASSERT_EQ(paired.size(), 2u) << "a joystick is no controller of its own";
    EXPECT_EQ(paired[0].hid.path, QStringLiteral("pad"));
    EXPECT_FALSE(paired[1].has_hid);

    paired = pair_controllers({}, {interface(QStringLiteral("lone"), 5, {}, {})});
    ASSERT_EQ(paired.size(), 1u);
    EXPECT_EQ(paired[0].key, QStringLiteral("FALLBACK:lone"));
}

TEST(device_texts, paths_ids_and_containers_take_one_form)
{
    const unsigned char id[32] = {0x01, 0xAB};
    EXPECT_EQ(hex_of_bytes(id, 32), QStringLiteral("01AB") + QString(60, u'0'));
    EXPECT_EQ(hex_of_bytes(nullptr, 4), QString());
    EXPECT_EQ(guid_to_string(QStringLiteral("0a1b2c3d-0000-1111-2222-333344445555")), container);
    EXPECT_EQ(instance_path_from_pnp_path(
                  QStringLiteral("\\\\?\\hid#vid_3a17&pid_2001&mi_00#7&1&0#{4d1e55b2-f16f-11cf-88cb-001111000030}")),
              QStringLiteral("HID\\VID_3A17&PID_2001&MI_00\\7&1&0"));
    EXPECT_EQ(device_id_of(QStringLiteral("pad")).size(), 64);
    EXPECT_NE(device_id_of(QStringLiteral("pad")), device_id_of(QStringLiteral("pad2")));
}
