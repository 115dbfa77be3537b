// The functions panel's rows: built from the menu tree, listed for the menu shown and laid out.
#include "widgets/functions/functions_panel.h"

#include "widgets/base/paint_kit.h"
#include "widgets/functions/menu_group_obj.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

// Indents of the rows by where they are listed.
constexpr int indent_top_group = 24;
constexpr int indent_top_item = 20;
constexpr int indent_inside = 36;
constexpr int indent_header = 16;

} // namespace

void functions_panel_c::drop_rows()
{
    ++m_generation;
    for (const QPointer<QAbstractAnimation> &animation : std::exchange(m_navigation, {}))
        if (animation)
            animation->stop();
    m_back_waits = 0;
    for (menu_item_obj_c *row : std::as_const(m_row_map))
        if (row->registry)
            row->registry->remove_listener(static_cast<listener_i *>(this));
    m_row_map.clear();
    m_rows.clear();
    m_returning_menu = nullptr;
    m_animating_group = nullptr;
    delete std::exchange(m_root_row, nullptr);
}

void functions_panel_c::map_row(menu_item_obj_c *row, key_menu_item_i *entry)
{
    row->entry = entry;
    row->registry = query<listener_mgr_i>(entry);
    if (row->is_group())
        static_cast<menu_group_obj_c *>(row)->menu = query<key_menu_i>(entry);
    m_row_map.insert(entry, row);
}

void functions_panel_c::build_rows()
{
    auto *root_entry = query<key_menu_item_i>(m_root_menu);
    if (!root_entry)
        return;
    m_root_row = new menu_group_obj_c(this);
    map_row(m_root_row, root_entry);
    build_children(m_root_row, m_root_menu);
    for (menu_item_obj_c *row : std::as_const(m_row_map))
        if (row->registry)
            row->registry->add_listener(static_cast<listener_i *>(this));
}

void functions_panel_c::build_children(menu_group_obj_c *parent, key_menu_i *menu)
{
    for (int n = 0; n < menu->count(); ++n) {
        key_menu_item_i *entry = menu->child_at(n);
        if (!entry || m_row_map.contains(entry))
            continue;
        if (auto *child_menu = query<key_menu_i>(entry)) {
            auto *row = new menu_group_obj_c(this);
            parent->children.append(row);
            map_row(row, entry);
            build_children(row, child_menu);
        } else {
            auto *row = new menu_item_obj_c(this);
            parent->children.append(row);
            map_row(row, entry);
        }
    }
}

void functions_panel_c::reload_menu()
{
    for (menu_item_obj_c *row : std::as_const(m_rows))
        row->visible = false;
    m_rows.clear();
    key_menu_i *root = m_root_menu;
    key_menu_i *current = m_current_menu;
    drop_rows();
    m_root_menu = root;
    m_current_menu = current;
    build_rows();
    rebuild_rows();
}

int functions_panel_c::indent(menu_item_obj_c *row) const
{
    if (m_current_menu == m_root_menu)
        return row->is_group() ? indent_top_group : indent_top_item;
    return indent_inside;
}

QRectF functions_panel_c::row_position(qsizetype index) const
{
    return QRectF(0, double(index * row_height), m_scroll->viewport()->width(), row_height);
}

void functions_panel_c::set_list_heights()
{
    const int height = int(m_rows.size()) * row_height;
    m_menus->setFixedHeight(height);
    m_contents->setFixedHeight(height);
    // The area kept showing its bar once a long list had shrunk: setting the policy lays it out
    // for the new range now.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void functions_panel_c::rebuild_rows()
{
    if (!m_current_menu)
        return;
    for (menu_item_obj_c *row : std::as_const(m_rows))
        row->visible = false;
    m_rows.clear();
    const double width = m_scroll->viewport()->width();
    if (m_current_menu != m_root_menu) {
        if (auto *header = static_cast<menu_group_obj_c *>(m_row_map.value(query<key_menu_item_i>(m_current_menu)))) {
            header->visible = true;
            header->text_x = indent_header;
            header->expanded = true;
            m_rows.append(header);
        }
    }
    for (int n = 0; n < m_current_menu->count(); ++n) {
        // Only entries with rows: one added since the last rebuild waits for `reload_menu`.
        menu_item_obj_c *row = m_row_map.value(m_current_menu->child_at(n));
        if (!row || !row->entry->is_enabled())
            continue;
        row->visible = true;
        row->text_x = indent(row);
        if (row->is_group() && m_current_menu != m_root_menu)
            static_cast<menu_group_obj_c *>(row)->expanded = false;
        row->rect = QRectF(0, 0, width, row_height);
        row->opacity = 0;
        m_rows.append(row);
    }
    set_list_heights();
    for (qsizetype k = 0; k < m_rows.size(); ++k) {
        m_rows[k]->rect = row_position(k);
        m_rows[k]->opacity = 1.0;
    }
    kit::repaint_now(this);
}

void functions_panel_c::relayout_rows()
{
    for (qsizetype k = 0; k < m_rows.size(); ++k)
        m_rows[k]->rect = row_position(k);
    if (m_pending_top) {
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->minimum());
        m_pending_top = false;
    } else if (m_pending_bottom) {
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
        m_pending_bottom = false;
    }
    m_menus->update();
}

void functions_panel_c::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout_rows();
}

void functions_panel_c::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The viewport has its width only once the layout has run.
    QTimer::singleShot(0, this, [this] { relayout_rows(); });
    relayout_rows();
}
