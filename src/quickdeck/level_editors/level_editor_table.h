#pragma once
// What tells one level editor from another: its pages of levels, the scale and unit of their
// thresholds, its headings and whether an app's card heads it.
#include "shared/framework.h"

#include <QColor>
#include <QList>
#include <QSize>

struct level_editor_table {
    /// One level: its on/off switch, title and colour button, and its threshold row.
    struct level {
        /// The stem of the level's object names: "switch_<stem>", "slider_<stem>", "sb_<stem>",
        /// "wg_<stem>_btn", "lb_<stem>_min", "lb_<stem>_max".
        const char *stem;
        const char *title_name;
        const char *title;
        u32 title_text;
        QRgb start_color;
        const char *header_row;
        const char *threshold_row;
        /// The rows' layouts, or null where they go unnamed.
        const char *header_layout = nullptr;
        const char *threshold_layout = nullptr;
        /// The translated title loses its "!".
        bool plain_title = false;
    };
    /// The levels that one monitor type shows, in index order, which is their order on the page.
    struct page {
        const char *name;
        const char *layout;
        QList<level> levels;
        /// Empty rows above the first level.
        int first_row = 0;
        const char *filler;
    };
    struct text {
        const char *name;
        const char *literal;
        u32 id;
    };

    const char *class_name;
    QSize size;
    /// The thresholds run from 0 to `scale`; an editor without thresholds has no threshold rows.
    bool thresholds;
    int scale;
    const char *unit;
    /// Ends the unit labels' names: "lb_<stem>_<unit_name>".
    const char *unit_name;
    /// The heading of the levels; its name is null when a selector of the monitor type heads them.
    text heading;
    /// The app whose card heads the editor under `app_heading`; 0 for none.
    int app_id;
    text app_heading;
    /// One page, or one for each monitor type with a selector item each.
    QList<page> pages;
    QList<text> selector_items;
};
