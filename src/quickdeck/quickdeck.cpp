// The Quickdeck plug-in library: its one entry point builds the plug-in object.
#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck/page/quickdeck_pages.h"

#include "shared/services.h"

#include "shared/log.h"
#include "shared/paths.h"

ORVEX_EXPORT plugin_i *create_plugin(comp_creator_i *factory)
{
    program_log().open(data_dir(), QStringLiteral("Quickdeck"));
    set_comp_creator(factory);
    install_quickdeck_pages();
    return new quickdeck_mgr_c;
}
