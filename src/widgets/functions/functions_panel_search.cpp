// The functions panel's search: the entries of the menu shown whose names hold the text.
#include "widgets/functions/functions_panel.h"

#include "widgets/functions/menu_group_obj.h"

#include <QFile>
#include <QLineEdit>

#include <functional>

namespace {

constexpr int indent_result = 24;
constexpr int indent_result_without_icon = 48;

} // namespace

void functions_panel_c::on_edit_search_textChanged(const QString &text)
{
    if (!m_root_menu || !m_current_menu)
        return;
    if (text.isEmpty()) {
        rebuild_rows();
    } else {
        QList<menu_item_obj_c *> found;
        const std::function<void(menu_group_obj_c *)> search = [&](menu_group_obj_c *group) {
            for (menu_item_obj_c *row : std::as_const(group->children)) {
                if (!row->entry || !row->entry->is_enabled())
                    continue;
                const bool matches =
                    row->entry->is_searchable() && row->entry->name().contains(text, Qt::CaseInsensitive);
                if (row->is_group()) {
                    if (!m_group_search) {
                        search(static_cast<menu_group_obj_c *>(row));
                    } else if (matches) {
                        if (!found.contains(row))
                            found.append(row);
                        search(static_cast<menu_group_obj_c *>(row));
                    }
                } else if (!m_group_search && matches && !found.contains(row)) {
                    found.append(row);
                }
            }
        };
        if (auto *current = static_cast<menu_group_obj_c *>(m_row_map.value(query<key_menu_item_i>(m_current_menu))))
            search(current);
        for (menu_item_obj_c *row : std::as_const(m_rows))
            row->visible = false;
        m_rows = found;
        for (qsizetype k = 0; k < m_rows.size(); ++k) {
            menu_item_obj_c *row = m_rows[k];
            row->visible = true;
            if (m_group_search || row->is_group())
                row->text_x = indent_result;
            else
                row->text_x = QFile::exists(row->entry->icon()) ? indent_result : indent_result_without_icon;
            row->rect = row_position(k);
            row->opacity = 1.0;
        }
    }
    set_list_heights();
    m_menus->update();
}

void functions_panel_c::on_edit_search_editingFinished()
{
    m_search->clearFocus();
}
