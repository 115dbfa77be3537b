#include "quickdeck/core/panel_hooks.h"

namespace {
quickdeck_panel_hooks installed;
}

void set_quickdeck_panel_hooks(const quickdeck_panel_hooks &hooks)
{
    installed = hooks;
}

const quickdeck_panel_hooks &quickdeck_panel_hooks_now()
{
    return installed;
}
