// The page's operations on the names of groups and macros, and their deletion.
#include "macros/manager/macro_mgr.h"
#include "macros/page/macro_mgr_fm.h"
#include "shared/kernel_access.h"
#include "widgets/forms/zorvik_context_menu.h"
#include "widgets/functions/functions_panel.h"

#include <QLabel>
#include <QStackedWidget>

namespace {

const QString default_group = QStringLiteral("MY MACROS");

constexpr u32 text_rename_group = 184;
constexpr u32 text_rename_macro = 177;
constexpr u32 text_duplicate_macro = 176;
constexpr u32 text_create_group = 188;
constexpr u32 text_group_empty = 189;
constexpr u32 text_group_taken = 190;
constexpr u32 text_macro_empty = 191;
constexpr u32 text_macro_taken = 192;
constexpr u32 text_done = 14;
constexpr u32 text_wait = 10;

QList<QPair<QString, QString>> delete_texts(u32 description, u32 processing, u32 finished)
{
    return {{get_translated_text(178), get_translated_text(description)},
            {get_translated_text(processing), get_translated_text(text_wait)},
            {get_translated_text(text_done) + u'!', get_translated_text(finished)}};
}

QString group_of(key_menu_item_i *item)
{
    auto *parent = item ? query<key_menu_item_i>(item->parent()) : nullptr;
    return parent ? parent->name() : QString();
}

/// True when `entry` is one of the menu's entries, at any depth; `entry` itself is not read, since
/// it may have gone.
bool holds_entry(key_menu_i *menu, const key_menu_item_i *entry)
{
    for (int n = 0; menu && n < menu->count(); ++n) {
        key_menu_item_i *child = menu->child_at(n);
        if (child == entry || holds_entry(query<key_menu_i>(child), entry))
            return true;
    }
    return false;
}

/// `base` + "_k" for the first k from `first` on that `taken` lacks.
QString first_free(const QString &base, int first, const std::function<bool(const QString &)> &taken)
{
    for (int k = first;; ++k)
        if (QString name = base + QStringLiteral("_%1").arg(k); !taken(name))
            return name;
}

} // namespace

validate_name_overlay_fm_c *macro_mgr_fm_c::name_overlay() const
{
    if (m_rename_overlay)
        return m_rename_overlay;
    if (m_duplicate_overlay)
        return m_duplicate_overlay;
    return m_create_group_overlay;
}

void macro_mgr_fm_c::open_name_overlay(QPointer<validate_name_overlay_fm_c> &slot, u32 title, const QString &old_name,
                                       const QString &name, bool accept_old_name)
{
    auto *overlay = new validate_name_overlay_fm_c(this);
    slot = overlay;
    if (!accept_old_name)
        overlay->set_accept_old_name(false);
    overlay->set_old_name(old_name);
    overlay->set_max_length(max_name_length);
    overlay->show_overlay(get_translated_text(title), name);
}

void macro_mgr_fm_c::rename_macro_group_menu_clicked()
{
    const QString group = m_group_menu ? m_group_menu->property("GroupName").toString() : QString();
    if (!m_mgr || group.isEmpty() || name_overlay())
        return;
    m_renaming_group = true;
    m_rename_group.clear();
    open_name_overlay(m_rename_overlay, text_rename_group, group, group, true);
}

void macro_mgr_fm_c::rename_macro_member_menu_clicked()
{
    const QString name = m_member_menu ? m_member_menu->property("MacroName").toString() : QString();
    if (!m_mgr || name.isEmpty() || name_overlay())
        return;
    m_renaming_group = false;
    m_rename_group = m_member_menu->property("GroupName").toString();
    open_name_overlay(m_rename_overlay, text_rename_macro, name, name, true);
}

void macro_mgr_fm_c::duplicate_macro_member_menu_clicked()
{
    if (!m_mgr || !m_selected_item || query<key_menu_i>(m_selected_item) || name_overlay())
        return;
    const QString name = m_selected_item->name();
    m_rename_group = group_of(m_selected_item);
    const QList<QString> members = m_mgr->get_member_names(m_rename_group);
    open_name_overlay(m_duplicate_overlay, text_duplicate_macro, name,
                      first_free(name, 2, [&](const QString &n) { return members.contains(n); }), false);
}

void macro_mgr_fm_c::on_btn_create_group_clicked()
{
    if (!m_mgr || name_overlay())
        return;
    const QList<QString> groups = m_mgr->get_group_names();
    const QString name = groups.contains(default_group)
                             ? first_free(default_group, 2, [&](const QString &n) { return groups.contains(n); })
                             : default_group;
    open_name_overlay(m_create_group_overlay, text_create_group, name, name, false);
}

void macro_mgr_fm_c::delete_macro_group_menu_clicked()
{
    const QString group = m_group_menu ? m_group_menu->property("GroupName").toString() : QString();
    if (!m_mgr || group.isEmpty() || m_delete_overlay)
        return;
    m_delete_overlay = new delete_macro_overlay_fm_c(this);
    m_delete_overlay->set_texts(delete_texts(185, 186, 187));
    m_delete_overlay->show_for_group(group);
}

void macro_mgr_fm_c::delete_macro_member_menu_clicked()
{
    if (!m_mgr || !m_selected_item || m_delete_overlay)
        return;
    const QString group = group_of(m_selected_item);
    const QString name = m_selected_item->name();
    if (group.isEmpty() || name.isEmpty() || !m_mgr->find_macro(group, name))
        return;
    m_delete_overlay = new delete_macro_overlay_fm_c(this);
    m_delete_overlay->set_texts(delete_texts(179, 180, 182));
    m_delete_overlay->show_for_macros({{group, name}});
}

void macro_mgr_fm_c::validate_name(QString name, bool &valid, QString &hint)
{
    if (!m_mgr)
        return;
    const bool group_rule = m_create_group_overlay || (m_rename_overlay && m_renaming_group);
    if (group_rule) {
        valid = !name.isEmpty() && !m_mgr->get_group_names().contains(name);
        hint = name.isEmpty() ? get_translated_text(text_group_empty)
               : valid        ? QString()
                              : get_translated_text(text_group_taken);
        return;
    }
    if (name.isEmpty()) {
        valid = false;
        hint = get_translated_text(text_macro_empty);
        return;
    }
    if (m_rename_group.isEmpty())
        return;
    valid = !m_mgr->get_member_names(m_rename_group).contains(name);
    hint = valid ? QString() : get_translated_text(text_macro_taken);
}

void macro_mgr_fm_c::on_validate_name_overlay_close(validate_name_overlay_fm_c *overlay)
{
    if (!overlay ||
        (overlay != m_rename_overlay && overlay != m_duplicate_overlay && overlay != m_create_group_overlay))
        return;
    const bool accepted = overlay->is_accepted();
    const QString old_name = overlay->old_name();
    const QString name = overlay->name();
    if (m_mgr && accepted && !name.isEmpty()) {
        if (overlay == m_rename_overlay && name != old_name) {
            if (m_renaming_group) {
                m_mgr->request_rename_group(old_name, name);
                if (lb_macro_group_name->text() == old_name)
                    lb_macro_group_name->setText(name);
            } else {
                m_mgr->request_rename_macro(m_rename_group, old_name, name);
            }
        } else if (overlay == m_duplicate_overlay) {
            m_mgr->request_copy_macro(m_rename_group, old_name, name);
        } else if (overlay == m_create_group_overlay) {
            m_mgr->request_create_group(name);
            lb_macro_group_name->setText(name);
        }
    }
    for (QPointer<validate_name_overlay_fm_c> *slot :
         {&m_rename_overlay, &m_duplicate_overlay, &m_create_group_overlay})
        if (*slot == overlay)
            *slot = nullptr;
    overlay->deleteLater();
}

void macro_mgr_fm_c::delete_group(QString group)
{
    if (m_mgr)
        m_mgr->request_delete_group(group);
}

void macro_mgr_fm_c::delete_macro(QString group, QString name)
{
    if (m_mgr)
        m_mgr->request_delete_macro(group, name);
}

void macro_mgr_fm_c::on_delete_overlay_closed(bool confirmed)
{
    if (confirmed) {
        clear_selection();
        show_views(tab_macro_list, tab_main_page);
        end_new_macro_mode();
    }
    if (m_delete_overlay) {
        m_delete_overlay->deleteLater();
        m_delete_overlay = nullptr;
    }
}

void macro_mgr_fm_c::on_group_deleted(const QString &group)
{
    // The rows of the group went with it, the selected one among them.
    if (m_selected_item && !holds_entry(m_mgr ? m_mgr->own_key_menu() : nullptr, m_selected_item))
        m_selected_item = nullptr;
    if (lb_macro_group_name->text() == group)
        lb_macro_group_name->setText(default_group);
    if (m_panel)
        m_panel->reload_menu();
}

void macro_mgr_fm_c::on_macro_deleted(const QString &, const QString &)
{
    m_selected_item = nullptr;
    if (m_panel)
        m_panel->reload_menu();
}

bool macro_mgr_fm_c::is_macro_name_in_current_group(const QString &name)
{
    return m_mgr && m_mgr->get_member_names(lb_macro_group_name->text()).contains(name);
}

QString macro_mgr_fm_c::unique_macro_name(const QString &group, const QString &base)
{
    return first_free(base, 2, [&](const QString &name) { return macro_exists(group, name); });
}

void macro_mgr_fm_c::rename_macro_in_group(const QString &old_name, const QString &new_name)
{
    const QString group = group_of(m_selected_item);
    if (!m_mgr || group.isEmpty())
        return;
    m_renaming_in_editor = true;
    m_mgr->request_rename_macro(group, old_name, new_name);
}
