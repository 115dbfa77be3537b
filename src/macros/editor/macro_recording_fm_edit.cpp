// The editor's edits: the three menus and what they do, the key-capture overlays and renaming.
#include "macros/editor/macro_recording_fm_impl.h"
#include "shared/log.h"
#include "widgets/forms/zorvik_context_menu.h"

#include <QLineEdit>
#include <QWidget>

void macro_recording_fm_c::impl::build_menus()
{
    auto add = [this](QMenu *menu, u32 id, const QString &icon, auto slot) {
        QAction *action = menu->addAction(QIcon(icon), editor_text(id).toUpper());
        connect(action, &QAction::triggered, this, slot);
    };
    add(keys_menu, 83, ":/icons/resource/graphic/icons/Basics/Duplicate.png", [this] {
        if (events.duplicate_group(menu_target))
            refresh_panel();
    });
    add(keys_menu, 62, ":/icons/resource/graphic/icons/Basics/trash_Default.png", [this] {
        if (menu_target < 0 || menu_target >= events.groups().size())
            return;
        events.remove_group(menu_target);
        refresh_panel();
        scroll_to_end();
    });
    QMenu *mouse =
        insert_menu->addMenu(QIcon(":/resource/graphic/icons/functions/keys-mouse.png"), editor_text(115).toUpper());
    mouse->setFont(insert_menu->font());
    add(mouse, 163, ":/resource/graphic/icons/functions/key-mouse-left.png",
        [this] { insert_key_pair(menu_target, MACRO_CODE_LEFT_BUTTON); });
    add(mouse, 164, ":/resource/graphic/icons/functions/key-mouse-right.png",
        [this] { insert_key_pair(menu_target, MACRO_CODE_RIGHT_BUTTON); });
    add(mouse, 165, ":/resource/graphic/icons/functions/mouse-click.png",
        [this] { insert_key_pair(menu_target, MACRO_CODE_MIDDLE_BUTTON); });
    add(insert_menu, 161, ":/icons/resource/graphic/icons/Devices/keyboard-tkl.png", [this] {
        if (menu_target >= 0 && menu_target < events.size())
            open_capture(false, menu_target);
    });
    add(edit_menu, 61, ":/resource/graphic/icons/functions/rename.png", [this] {
        if (menu_target >= 0 && menu_target < events.size())
            open_capture(true, menu_target);
    });
    add(edit_menu, 62, ":/icons/resource/graphic/icons/Basics/trash_Default.png", [this] {
        if (menu_target < 0 || menu_target >= events.size())
            return;
        events.remove_pair(menu_target);
        refresh_panel();
    });
}
void macro_recording_fm_c::impl::validate_name(QString name, bool &valid, QString &hint)
{
    valid = false;
    if (name.isEmpty())
        hint = editor_text(191);
    else if (page->name_taken(name))
        hint = editor_text(192);
    else {
        valid = true;
        hint.clear();
    }
}

void macro_recording_fm_c::impl::on_validate_name_overlay_close(validate_name_overlay_fm_c *overlay)
{
    if (overlay != rename_overlay)
        return;
    if (overlay->is_accepted()) {
        const QString old_name = macro_name;
        macro_name = overlay->name();
        edit_macro_name->setText(macro_name);
        // Only the name changes: the events stay as they are being edited.
        page->rename_macro_in_group(old_name, macro_name);
        wg_top_panel->update();
    }
    overlay->deleteLater();
    rename_overlay = nullptr;
}

void macro_recording_fm_c::impl::open_capture(bool edit, int index)
{
    QPointer<remap_overlay_fm_c> &slot = edit ? edit_key_overlay : insert_key_overlay;
    if (!slot)
        slot = new remap_overlay_fm_c(this, quint32(index), q);
    if (edit)
        slot->set_key(events.at(index).code);
    slot->show_overlay();
}

void macro_recording_fm_c::impl::on_remap_overlay_assign(quint32 index, quint8 usage)
{
    if (edit_key_overlay) {
        if (int(index) >= events.size())
            return;
        events.remap_pair(int(index), usage);
        panel->update();
    } else if (insert_key_overlay) {
        insert_key_pair(int(index), usage);
    }
}

void macro_recording_fm_c::impl::on_remap_overlay_close()
{
    // One overlay for each use: it goes once it has closed.
    for (remap_overlay_fm_c *overlay : {edit_key_overlay.data(), insert_key_overlay.data()}) {
        if (overlay)
            overlay->deleteLater();
    }
    edit_key_overlay = nullptr;
    insert_key_overlay = nullptr;
}

void macro_recording_fm_c::impl::insert_key_pair(int index, u8 usage)
{
    if (index < 0)
        return;
    if (!events.insert_pair(index, usage, u32(std::max(0, page->fixed_delay())))) {
        log_line(QStringLiteral("Macro editor: the macro holds %1 events, no more can be added")
                     .arg(macro_event_list_c::max_events));
        return;
    }
    refresh_panel(index + 1);
}
