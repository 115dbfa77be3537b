#include "quickdeck/page/quickdeck_pages.h"

#include "quickdeck/core/panel_hooks.h"
#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck/level_editors/level_editor_fm.h"
#include "quickdeck/page/quickdeck_mgr_fm.h"
#include "quickdeck/panels/panel_builder.h"

namespace {
level_editor_view_i *build_level_editor(level_panel_kind kind, qdf_level_editor_owner_i *owner)
{
    if (kind == level_panel_kind::streaming)
        return nullptr;
    return create_level_editor(kind, owner);
}
} // namespace

void install_quickdeck_pages()
{
    quickdeck_mgr_c::set_page_factory(
        [](quickdeck_mgr_c *plugin) -> quickdeck_page_i * { return new quickdeck_mgr_fm_c(plugin); });
    set_quickdeck_panel_hooks({&panel_builder::create, &panel_builder::fill});
    qdf_editor_builders builders;
    builders.level_editor = &build_level_editor;
    set_qdf_editor_builders(builders);
}
