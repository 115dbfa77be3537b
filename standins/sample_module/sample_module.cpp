// The entry points of the sample device module: one component type for each device type that
// it serves, registered with the host's factory and made known to the module manager.
#include "sample_device.h"

#include "shared/kernel_access.h"

namespace {

struct served {
    u16 type;
    comp_factory factory;
};

// The simulated mouse, keyboard, headset, receiver, gamepad and travel mouse (of the maker's second
// vendor id). Their component types are their device types.
// clang-format off
const served served_types[] = {
    {301, [] { return static_cast<interface_i *>(static_cast<device_module_i *>(new sample_device_c(301))); }},
    {302, [] { return static_cast<interface_i *>(static_cast<device_module_i *>(new sample_device_c(302))); }},
    {303, [] { return static_cast<interface_i *>(static_cast<device_module_i *>(new sample_device_c(303))); }},
    {305, [] { return static_cast<interface_i *>(static_cast<device_module_i *>(new sample_device_c(305))); }},
    {307, [] { return static_cast<interface_i *>(static_cast<device_module_i *>(new sample_device_c(307))); }},
    {308, [] { return static_cast<interface_i *>(static_cast<device_module_i *>(new sample_device_c(308))); }},
};
// clang-format on

} // namespace

ORVEX_EXPORT void init_module(comp_creator_i *factory)
{
    set_comp_creator(factory);
    auto *modules = service<module_mgr_i>();
    for (const auto &entry : served_types) {
        factory->register_creator(entry.factory, entry.type);
        if (modules)
            modules->set_define_value(entry.type, entry.type);
    }
}

ORVEX_EXPORT void exit_module()
{
    auto *factory = comp_creator();
    auto *modules = service<module_mgr_i>();
    for (const auto &entry : served_types) {
        if (factory)
            factory->unregister_creator(entry.type);
        if (modules)
            modules->remove_define_value(entry.type);
    }
    set_comp_creator(nullptr);
}
