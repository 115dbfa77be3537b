// The entry points of the light-effect library: one component, the manager, under type 1537.
#include "lumafx/lumafx_mgr.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/services.h"

namespace {

QList<u16> registered_types;

} // namespace

ORVEX_EXPORT interface_i *create_lumafx_mgr()
{
    return static_cast<lumafx_mgr_i *>(new lumafx_mgr_c());
}

ORVEX_EXPORT void init_module(comp_creator_i *factory)
{
    program_log().open(data_dir(), QStringLiteral("Lumafx"));
    set_comp_creator(factory);
    if (!factory)
        return;
    factory->register_creator(create_lumafx_mgr, comp_type::lumafx_mgr);
    if (!registered_types.contains(comp_type::lumafx_mgr))
        registered_types.append(comp_type::lumafx_mgr);
}

ORVEX_EXPORT void exit_module()
{
    if (auto *factory = comp_creator())
        for (u16 type : std::exchange(registered_types, {}))
            factory->unregister_creator(type);
}
