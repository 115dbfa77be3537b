#pragma once
// Names shared by the suite and the device modules: the property keys asked through a module's
// `generic_usage_i`, the keys of a profile record, and the battery pictures a module may use.
#include <QString>
#include <cstdint>

namespace prop {
inline const QString battery_tray_icon = QStringLiteral("BatteryTrayIcon");
inline const QString bookmark_tooltips = QStringLiteral("BookmarkTooltips");
inline const QString device_list = QStringLiteral("DeviceList");
inline const QString export_profiles = QStringLiteral("ExportProfiles");
inline const QString game_chat_mix_val = QStringLiteral("GameChatMixVal");
inline const QString is_gip_device = QStringLiteral("IsGIPDevice");
inline const QString is_module_openable = QStringLiteral("IsModuleOpenable");
inline const QString mouse_click_led_id_define = QStringLiteral("MOUSE_CLICK_LED_ID_DEFINE");
inline const QString mic_val = QStringLiteral("MicVal");
inline const QString module_color_index = QStringLiteral("ModuleColorIndex");
inline const QString module_colors = QStringLiteral("ModuleColors");
inline const QString module_status_image = QStringLiteral("ModuleStatusImage");
inline const QString plugin_ability = QStringLiteral("PluginAbility");
inline const QString query_back_to_main_page_permission = QStringLiteral("QueryBackToMainPagePermission");
inline const QString select_module_color_index = QStringLiteral("SelectModuleColorIndex");
inline const QString selecting_device = QStringLiteral("SelectingDevice");
inline const QString support_multi_device = QStringLiteral("SupportMultiDevice");
inline const QString switch_mode_instruction = QStringLiteral("SwitchModeInstruction");
inline const QString viberate_visible = QStringLiteral("ViberateVisible");
inline const QString viberate_when_switch = QStringLiteral("ViberateWhenSwitch");
}

namespace profile_key {
inline const QString auto_switch = QStringLiteral("AutoSwitch");
inline const QString auto_switch_app = QStringLiteral("AutoSwitchApp");
inline const QString desktop_profile = QStringLiteral("DesktopProfile");
inline const QString profile_color = QStringLiteral("ProfileColor");
inline const QString profile_image = QStringLiteral("ProfileImage");
inline const QString profile_name = QStringLiteral("ProfileName");
}

/// One battery picture: the key of the tray icons' layout (0 full, 1 good, 2 medium, 3 low; 4 the
/// one charging picture; 5 to 8 charging pictures from the highest level band to the lowest).
struct battery_picture {
    std::int16_t key;
    const char *file;
};

inline constexpr const char battery_picture_folder[] = ":/icons/resource/graphic/icons/battery_tray_icon/";

// clang-format off
inline constexpr battery_picture headset_battery_one_charging[] = {
    {0, "systray-hs-fullbatt.png"}, {1, "systray-hs-goodbatt.png"}, {2, "systray-hs-medbatt.png"},
    {3, "systray-hs-lowbatt.png"}, {4, "systray-hs-lowbatt_charging.png"}};
inline constexpr battery_picture headset_battery_four_charging[] = {
    {0, "systray-hs-fullbatt.png"}, {1, "systray-hs-goodbatt.png"}, {2, "systray-hs-medbatt.png"},
    {3, "systray-hs-lowbatt.png"}, {5, "systray-hs-fullbatt_charging-power-level.png"},
    {6, "systray-hs-goodbatt_charging-power-level.png"}, {7, "systray-hs-medbatt_charging-power-level.png"},
    {8, "systray-hs-medbatt2_charging-power-level.png"}};
inline constexpr battery_picture keyboard_battery_one_charging[] = {
    {0, "systray-kb-fullbatt.png"}, {1, "systray-kb-goodbatt.png"}, {2, "systray-kb-medbatt.png"},
    {3, "systray-kb-lowbatt.png"}, {4, "systray-kb-fullbatt_charging.png"}};
inline constexpr battery_picture keyboard_battery_four_charging[] = {
    {0, "systray-kb-fullbatt.png"}, {1, "systray-kb-goodbatt.png"}, {2, "systray-kb-medbatt.png"},
    {3, "systray-kb-lowbatt.png"}, {5, "systray-kb-fullbatt3_charging-power-level.png"},
    {6, "systray-kb-fullbatt2_charging-power-level.png"}, {7, "systray-kb-fullbatt1_charging-power-level.png"},
    {8, "systray-kb-fullbatt_charging-power-level.png"}};
inline constexpr battery_picture mouse_battery_one_charging[] = {
    {0, "systray-mice-fullbatt.png"}, {1, "systray-mice-goodbatt.png"}, {2, "systray-mice-medbatt.png"},
    {3, "systray-mice-lowbatt.png"}, {4, "systray-mice-goodbatt_charging.png"}};
inline constexpr battery_picture mouse_battery_four_charging[] = {
    {0, "systray-mice-fullbatt.png"}, {1, "systray-mice-goodbatt.png"}, {2, "systray-mice-medbatt.png"},
    {3, "systray-mice-lowbatt.png"}, {5, "systray-mice-goodbatt2_charging-power-level.png"},
    {6, "systray-mice-goodbatt_charging-power-level.png"}, {7, "systray-mice-medbatt_charging-power-level.png"},
    {8, "systray-mice-lowbatt_charging-power-level.png"}};
// clang-format on
