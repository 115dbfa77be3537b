// The translation library: the texts of the suite by id, in the current language.
#include "shared/log.h"
#include "shared/paths.h"
#include "translator_mgr.h"

ORVEX_EXPORT void init_module(comp_creator_i *factory)
{
    program_log().open(data_dir(), QStringLiteral("Verbano"));
    set_comp_creator(factory);
    if (factory)
        factory->register_creator([] { return static_cast<interface_i *>(new translator_mgr_c); },
                                  comp_type::translator_mgr);
}

ORVEX_EXPORT void exit_module()
{
    if (auto *factory = comp_creator())
        factory->unregister_creator(comp_type::translator_mgr);
    set_comp_creator(nullptr);
}
