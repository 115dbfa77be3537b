// The plug-in manager library.
#include "plugin_mgr.h"
#include "shared/log.h"
#include "shared/paths.h"

ORVEX_EXPORT void init_module(comp_creator_i *factory)
{
    program_log().open(data_dir(), QStringLiteral("Annexor"));
    set_comp_creator(factory);
    if (factory)
        factory->register_creator(
            [] { return static_cast<interface_i *>(static_cast<plugin_mgr_i *>(new plugin_mgr_c)); },
            comp_type::plugin_mgr);
}

ORVEX_EXPORT void exit_module()
{
    if (auto *factory = comp_creator())
        factory->unregister_creator(comp_type::plugin_mgr);
    set_comp_creator(nullptr);
}
