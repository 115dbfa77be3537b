// The system-media plug-in library: its one entry point builds the plug-in object.
#include "sonbridge.h"

#include "shared/log.h"
#include "shared/paths.h"
#include "shared/services.h"

ORVEX_EXPORT plugin_i *create_plugin(comp_creator_i *factory)
{
    program_log().open(data_dir(), QStringLiteral("Sonbridge"));
    set_comp_creator(factory);
    return new sonbridge_c;
}
