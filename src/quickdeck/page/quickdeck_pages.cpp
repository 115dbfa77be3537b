#include "quickdeck/page/quickdeck_pages.h"

#include "quickdeck/apps_ui/third_party_app_panel.h"
#include "quickdeck/colors/solid_color_panel.h"
#include "quickdeck/core/panel_hooks.h"
#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck/core/setup_form_hooks.h"
#include "quickdeck/editors/qdf_general_edit_fm.h"
#include "quickdeck/editors/streaming_editor_fm.h"
#include "quickdeck/level_editors/level_editor_fm.h"
#include "quickdeck/page/quickdeck_mgr_fm.h"
#include "quickdeck/panels/panel_builder.h"
#include "quickdeck/wizard/twitch_setup_fm.h"

void install_quickdeck_pages()
{
    quickdeck_mgr_c::set_page_factory(
        [](quickdeck_mgr_c *plugin) -> quickdeck_page_i * { return new quickdeck_mgr_fm_c(plugin); });
    set_quickdeck_panel_hooks({&panel_builder::create, &panel_builder::fill});
    set_streaming_setup_builder(
        [](streaming_setup_owner_i *owner) -> streaming_setup_form_i * { return new twitch_setup_fm_c(owner); });
    set_qdf_editor_builders({
        .general_light = [](qdf_general_edit_owner_i *owner) -> general_light_view_i * {
            return new qdf_general_edit_fm_c(owner);
        },
        .color_picker = [](solid_color_panel_owner_i *owner, QWidget *parent) -> QWidget * {
            return new solid_color_panel_c(owner, parent);
        },
        .level_editor = [](level_panel_kind kind, qdf_level_editor_owner_i *owner) -> level_editor_view_i * {
            if (kind == level_panel_kind::streaming)
                return new streaming_editor_fm_c(owner);
            return create_level_editor(kind, owner);
        },
        // The call and message editors take no choice of app from their card.
        .app_card = [](int app_id, QWidget *parent) -> QWidget * {
            auto *card = new third_party_app_panel_c(nullptr, parent);
            card->set_app_id(app_id);
            return card;
        },
    });
}
