// The functions panel's moves between menus: into a group and back, opening and closing a group
// in place, each animated, and the scrolling asked for while they run.
#include "widgets/functions/functions_panel_parts.h"

#include "shared/custom_event.h"
#include "widgets/base/paint_kit.h"
#include "widgets/functions/menu_group_obj.h"

#include <QLineEdit>
#include <QParallelAnimationGroup>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>

using namespace functions_panel_parts;

namespace {

constexpr int indent_in_place = 68;

} // namespace

bool functions_panel_c::is_animating() const
{
    if (m_back_waits > 0)
        return true;
    for (const QPointer<QAbstractAnimation> &animation : m_navigation)
        if (animation && animation->state() == QAbstractAnimation::Running)
            return true;
    return false;
}

void functions_panel_c::run_navigation(QAbstractAnimation *animation)
{
    m_navigation.removeAll(nullptr);
    m_navigation.append(animation);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void functions_panel_c::toggle_group(menu_group_obj_c *row)
{
    if (!row->entry || !row->menu || !m_current_menu)
        return;
    if (m_current_menu == m_root_menu)
        drill_in(row);
    else if (row->menu == m_current_menu)
        go_back(row);
    else if (row->expanded)
        collapse_in_place(row);
    else
        expand_in_place(row);
}

QPixmap functions_panel_c::header_image(menu_group_obj_c *row) const
{
    return menu_row_painter_c::header_image(row->entry);
}

namespace {

/// A 200 ms animation of one value that a header transition stores while the panel is shown.
QVariantAnimation *transition(QWidget *panel, menu_group_obj_c *row, double from, double to,
                              double menu_group_obj_c::*field)
{
    // Not parented: the animation group that runs it takes it over.
    QVariantAnimation *animation = kit::make_animation(nullptr);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QObject::connect(animation, &QVariantAnimation::valueChanged, row, [panel, row, field](const QVariant &value) {
        if (!panel->isVisible())
            return;
        row->*field = value.toDouble();
        panel->repaint();
    });
    return animation;
}

} // namespace

void functions_panel_c::drill_in(menu_group_obj_c *row)
{
    m_current_menu = row->menu;
    auto *group = new QParallelAnimationGroup(this);
    const QRectF top(0, 0, m_scroll->viewport()->width(), row_height);
    group->addAnimation(make_move_animation(row, row->rect, top));
    for (menu_item_obj_c *other : std::as_const(m_rows)) {
        if (other == row)
            continue;
        group->addAnimation(make_move_animation(other, other->rect, top));
        group->addAnimation(make_fade_animation(other, 1.0, 0.0));
    }
    connect(group, &QAbstractAnimation::finished, this, guarded([this, row] {
                if (!row->visible || !row->entry || m_current_menu != row->menu)
                    return;
                row->entering = true;
                auto *entering = new QParallelAnimationGroup(this);
                const QPixmap image = header_image(row);
                if (!image.isNull())
                    entering->addAnimation(
                        transition(this, row, 0, kit::shown_size(image).width(), &menu_group_obj_c::text_shift));
                entering->addAnimation(transition(this, row, 1.0, 0.0, &menu_group_obj_c::chevron_alpha));
                connect(entering, &QAbstractAnimation::finished, this, guarded([this, row] {
                            row->entering = false;
                            row->expanded = true;
                            if (!row->entry)
                                return;
                            kit::repaint_now(this);
                            rebuild_rows();
                        }));
                run_navigation(entering);
            }));
    run_navigation(group);
}

void functions_panel_c::go_back(menu_group_obj_c *row)
{
    m_current_menu = row->entry->parent();
    m_animating_group = row;
    row->leaving = true;
    auto *group = new QParallelAnimationGroup(this);
    const QPixmap image = header_image(row);
    if (!image.isNull())
        group->addAnimation(transition(this, row, kit::shown_size(image).width(), 0, &menu_group_obj_c::text_shift));
    group->addAnimation(transition(this, row, 0.0, 1.0, &menu_group_obj_c::chevron_alpha));
    for (menu_item_obj_c *other : std::as_const(m_rows))
        if (other != row)
            group->addAnimation(make_fade_animation(other, 1.0, 0.0));
    connect(group, &QAbstractAnimation::finished, this, guarded([this, row] {
                row->leaving = false;
                row->expanded = false;
                if (!row->entry)
                    return;
                kit::repaint_now(this);
                // A timer, not a nested event loop: nothing else runs inside this handler. Clicks
                // are handled meanwhile.
                ++m_back_waits;
                QTimer::singleShot(back_wait_ms, this, guarded([this, row] {
                                       --m_back_waits;
                                       finish_back(row);
                                   }));
            }));
    run_navigation(group);
}

void functions_panel_c::finish_back(menu_group_obj_c *row)
{
    m_returning_menu = row->menu;
    rebuild_rows();
    if (m_group_search && !m_search->text().isEmpty())
        on_edit_search_textChanged(m_search->text());
}

void functions_panel_c::expand_in_place(menu_group_obj_c *row)
{
    qsizetype at = m_rows.indexOf(row);
    if (at < 0)
        return;
    row->expanded = true;
    const qsizetype first = at + 1;
    for (menu_item_obj_c *child : std::as_const(row->children)) {
        if (!child->entry || !child->entry->is_enabled())
            continue;
        child->visible = true;
        child->text_x = indent_in_place;
        child->rect = QRectF(row->rect.left(), row->rect.top(), m_scroll->viewport()->width(), row_height);
        m_rows.insert(++at, child);
    }
    set_list_heights();
    auto *group = new QParallelAnimationGroup(this);
    menu_item_obj_c *returning = m_returning_menu ? m_row_map.value(query<key_menu_item_i>(m_returning_menu)) : nullptr;
    for (qsizetype k = first; k < m_rows.size(); ++k) {
        menu_item_obj_c *after = m_rows[k];
        group->addAnimation(make_move_animation(after, after->rect, row_position(k)));
        if (after == returning)
            after->opacity = 1.0;
        else
            group->addAnimation(make_fade_animation(after, 0.0, 1.0));
    }
    connect(group, &QAbstractAnimation::finished, this, guarded([this] {
                m_returning_menu = nullptr;
                relayout_rows();
            }));
    run_navigation(group);
}

void functions_panel_c::collapse_in_place(menu_group_obj_c *row)
{
    const qsizetype at = m_rows.indexOf(row);
    if (at < 0)
        return;
    m_animating_group = row;
    row->expanded = false;
    // Exactly the group's own entries close; each listed a row right after it when it opened.
    qsizetype closing = 0;
    for (menu_item_obj_c *child : std::as_const(row->children))
        if (child->entry && child->entry->is_enabled())
            ++closing;
    const double lift = double(closing * row_height);
    auto *group = new QParallelAnimationGroup(this);
    for (qsizetype k = at + 1; k < m_rows.size(); ++k) {
        menu_item_obj_c *after = m_rows[k];
        if (after->entry && after->entry->parent() == row->menu) {
            if (after->is_group())
                static_cast<menu_group_obj_c *>(after)->expanded = false;
            group->addAnimation(make_move_animation(after, after->rect, row->rect));
            group->addAnimation(make_fade_animation(after, 1.0, 0.0));
        } else {
            group->addAnimation(make_move_animation(after, after->rect, after->rect.translated(0, -lift)));
        }
    }
    connect(group, &QAbstractAnimation::finished, this, guarded([this, row, closing] {
                const qsizetype at = m_rows.indexOf(row);
                for (qsizetype n = 0; at >= 0 && n < closing && at + 1 < m_rows.size(); ++n)
                    m_rows.takeAt(at + 1)->visible = false;
                set_list_heights();
                relayout_rows();
                m_animating_group = nullptr;
            }));
    run_navigation(group);
}

void functions_panel_c::open_group(key_menu_i *menu)
{
    if (!menu)
        return;
    for (menu_item_obj_c *row : std::as_const(m_rows)) {
        if (row->is_group() && row->entry && static_cast<menu_group_obj_c *>(row)->menu == menu) {
            post_toggle(static_cast<menu_group_obj_c *>(row));
            return;
        }
    }
}

void functions_panel_c::scroll_to_top()
{
    if (!m_returning_menu && !m_animating_group)
        post_custom_event_int(this, event_scroll_top, 0);
    else
        m_pending_top = true;
}

void functions_panel_c::scroll_to_bottom()
{
    if (!m_returning_menu && !m_animating_group)
        post_custom_event_int(this, event_scroll_bottom, 0);
    else
        m_pending_bottom = true;
}
