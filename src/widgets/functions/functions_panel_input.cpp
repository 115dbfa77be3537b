// The functions panel's pointer: painting the rows, hovering, clicks and context menus.
#include "widgets/functions/functions_panel_parts.h"

#include "shared/custom_event.h"
#include "widgets/functions/menu_group_obj.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace functions_panel_parts;

namespace {
// A toggle event carries the row's address, then the rows' generation.
constexpr std::size_t row_bytes = sizeof(void *);
} // namespace

bool functions_panel_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_menus)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        if (m_current_menu) {
            QPainter painter(m_menus);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                   QPainter::SmoothPixmapTransform);
            for (menu_item_obj_c *row : std::as_const(m_rows)) {
                if (!row->visible)
                    continue;
                if (row->is_group())
                    paint_group_row(painter, static_cast<menu_group_obj_c *>(row));
                else
                    paint_item_row(painter, row);
            }
        }
        break;
    case QEvent::MouseMove:
        if (isEnabled())
            on_mouse_move(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::Leave:
        on_leave();
        break;
    case QEvent::MouseButtonPress:
        if (isEnabled() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            on_press(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::ContextMenu:
        on_context_menu(static_cast<QContextMenuEvent *>(event)->pos());
        break;
    default:
        break;
    }
    return false;
}

namespace {
/// A group row that is the header or opened in place keeps its look under the pointer.
bool follows_hover(menu_item_obj_c *row)
{
    return !row->is_group() || !static_cast<menu_group_obj_c *>(row)->expanded;
}
} // namespace

void functions_panel_c::on_mouse_move(QPoint position)
{
    for (menu_item_obj_c *row : std::as_const(m_rows)) {
        const bool inside = row->rect.contains(position);
        if (inside == row->hovered)
            continue;
        row->hovered = inside;
        if (!follows_hover(row))
            continue;
        if (inside)
            row->hover_enter();
        else
            row->hover_leave();
    }
}

void functions_panel_c::on_leave()
{
    for (menu_item_obj_c *row : std::as_const(m_rows)) {
        if (!row->hovered)
            continue;
        row->hovered = false;
        if (follows_hover(row))
            row->hover_leave();
    }
}

void functions_panel_c::on_press(QPoint position)
{
    for (menu_item_obj_c *row : std::as_const(m_rows))
        if (row->is_group() &&
            (static_cast<menu_group_obj_c *>(row)->entering || static_cast<menu_group_obj_c *>(row)->leaving))
            return;
    const QList<menu_item_obj_c *> rows = m_rows;
    const quint64 generation = m_generation;
    for (menu_item_obj_c *row : rows) {
        // An owner may rebuild or replace the tree from its click handler.
        if (generation != m_generation)
            return;
        // A row faded out entirely, as those of the menu just left are until the wait after going
        // back ends, can't be seen and takes no click.
        if (!row->rect.contains(position) || !row->entry || row->opacity <= 0.0)
            continue;
        if (row->is_group()) {
            post_toggle(static_cast<menu_group_obj_c *>(row));
        }
        if (key_menu_item_client_i *owner = row->entry->owner())
            owner->on_item_clicked(row->entry);
    }
}

void functions_panel_c::on_context_menu(QPoint position)
{
    for (menu_item_obj_c *row : std::as_const(m_rows)) {
        if (!row->rect.contains(position) || !row->entry || !row->entry->has_context_menu())
            continue;
        if (key_menu_item_client_i *owner = row->entry->owner())
            owner->on_item_context_menu(row->entry, m_menus->mapToGlobal(position));
        return;
    }
}

void functions_panel_c::post_toggle(menu_group_obj_c *row)
{
    // The rows' generation goes with the row: a rebuild in between drops the event.
    QByteArray payload;
    payload.append(reinterpret_cast<const char *>(&row), row_bytes);
    payload.append(reinterpret_cast<const char *>(&m_generation), sizeof m_generation);
    post_custom_event_bytes(this, event_toggle_group, payload);
}

void functions_panel_c::customEvent(QEvent *event)
{
    const int type = int(event->type());
    if (type == event_scroll_top) {
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->minimum());
    } else if (type == event_scroll_bottom) {
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
    } else if (type == event_toggle_group) {
        // The row is used only while the rows that it was posted for still live.
        const QByteArray payload = static_cast<custom_event_c *>(event)->payload().toByteArray();
        menu_group_obj_c *row = nullptr;
        quint64 generation = 0;
        if (payload.size() != qsizetype(row_bytes) + qsizetype(sizeof generation))
            return;
        memcpy(&row, payload.constData(), row_bytes);
        memcpy(&generation, payload.constData() + row_bytes, sizeof generation);
        if (generation == m_generation)
            toggle_group(row);
    }
}
