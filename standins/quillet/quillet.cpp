// The services library: product database, message centre, notification centre, analytics, the
// low-battery centre, the volume monitors and the game-input component, registered with the host's
// component factory.
#include "analytics_tool.h"
#include "game_input.h"
#include "low_battery_center.h"
#include "message_center.h"
#include "mic_monitor.h"
#include "module_tile.h"
#include "notification_center.h"
#include "settings_tool.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "volume_monitor.h"

namespace {

struct registration {
    u16 type;
    comp_factory factory;
};

// clang-format off
const registration registrations[] = {
    {comp_type::settings_tool,         [] { return static_cast<interface_i *>(static_cast<settings_tool_i *>(new settings_tool_c)); }},
    {comp_type::message_center,        [] { return static_cast<interface_i *>(new message_center_c); }},
    {comp_type::notification_center,   [] { return static_cast<interface_i *>(new notification_center_c); }},
    {comp_type::google_analytics_tool, [] { return static_cast<interface_i *>(new google_analytics_tool_c); }},
    {comp_type::module_tile,           [] { return static_cast<interface_i *>(static_cast<module_tile_i *>(new module_tile_c)); }},
    {comp_type::low_battery_center,    [] { return static_cast<interface_i *>(new low_battery_center_c); }},
    {comp_type::system_volume_monitor, [] { return static_cast<interface_i *>(static_cast<system_volume_monitor_i *>(new volume_monitor_c)); }},
    {comp_type::mic_monitor,           [] { return static_cast<interface_i *>(static_cast<mic_monitor_i *>(new mic_monitor_c)); }},
    {comp_type::game_input,            [] { return static_cast<interface_i *>(new game_input_c); }},
};
// clang-format on

} // namespace

ORVEX_EXPORT void init_module(comp_creator_i *factory)
{
    program_log().open(data_dir(), QStringLiteral("Quillet"));
    set_comp_creator(factory);
    if (factory)
        for (const auto &r : registrations)
            factory->register_creator(r.factory, r.type);
}

ORVEX_EXPORT void exit_module()
{
    if (auto *factory = comp_creator())
        for (const auto &r : registrations)
            factory->unregister_creator(r.type);
    set_comp_creator(nullptr);
}
