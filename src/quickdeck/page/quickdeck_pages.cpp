#include "quickdeck/page/quickdeck_pages.h"

#include "quickdeck/core/panel_hooks.h"
#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck/level_editors/level_editor_fm.h"
#include "quickdeck/page/quickdeck_mgr_fm.h"
#include "quickdeck/panels/panel_builder.h"

void install_quickdeck_pages()
{
    quickdeck_mgr_c::set_page_factory(
        [](quickdeck_mgr_c *plugin) -> quickdeck_page_i * { return new quickdeck_mgr_fm_c(plugin); });
    set_quickdeck_panel_hooks({&panel_builder::create, &panel_builder::fill});
    set_qdf_editor_builders({
        .level_editor = [](level_panel_kind kind, qdf_level_editor_owner_i *owner) -> level_editor_view_i * {
            return create_level_editor(kind, owner);
        },
    });
}
