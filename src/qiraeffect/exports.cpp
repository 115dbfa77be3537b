// The library's entry points: the one ambient effect object of the process.
#include "qira_effect.h"

#include "shared/services.h"

ORVEX_EXPORT qira_effect_i *create_qira_effect()
{
    return qira_effect_c::shared_instance();
}

ORVEX_EXPORT void release_qira_effect()
{
    qira_effect_c::release_shared_instance();
}
