#include "widgets/functions/menu_row_painter.h"

#include "widgets/base/paint_kit.h"
#include "widgets/functions/menu_group_obj.h"

#include <QPainter>

namespace {

constexpr int icon_gap = 4;
const QColor white(255, 255, 255, 255);
const QColor disabled_colour(255, 255, 255, 64);
const QString chevron_folder = QStringLiteral(":/icons/resource/graphic/icons/Chevrons/");
const QString chev_left = chevron_folder + QStringLiteral("chev-left.png");
const QString chev_right = chevron_folder + QStringLiteral("chev-right.png");
const QString chev_up = chevron_folder + QStringLiteral("chev-up.png");
const QString chev_down = chevron_folder + QStringLiteral("chev-down.png");

key_menu_i *parent_of(key_menu_i *menu)
{
    auto *entry = query<key_menu_item_i>(menu);
    return entry ? entry->parent() : nullptr;
}

/// Directly under the top menu of its tree.
bool is_top_level_category(key_menu_item_i *entry)
{
    key_menu_i *parent = entry->parent();
    return parent && !parent_of(parent);
}

/// Exactly three levels below the top menu of its tree.
bool is_third_level(key_menu_item_i *entry)
{
    key_menu_i *up1 = entry->parent();
    key_menu_i *up2 = up1 ? parent_of(up1) : nullptr;
    key_menu_i *up3 = up2 ? parent_of(up2) : nullptr;
    return up3 && !parent_of(up3);
}

} // namespace

menu_row_painter_c::menu_row_painter_c() : m_chevron(kit::picture(chev_right)) {}

QPixmap menu_row_painter_c::header_image(key_menu_item_i *entry)
{
    if (!entry)
        return {};
    return kit::picture(is_top_level_category(entry) ? chev_left : entry->icon());
}

void menu_row_painter_c::paint_item(QPainter &painter, menu_item_obj_c *row, const QFont &font, bool enabled) const
{
    key_menu_item_i *entry = row->entry;
    if (!entry)
        return;
    painter.setOpacity(row->opacity);
    QColor colour = entry->is_selected() ? item_accent : row->color;
    if (!enabled)
        colour = disabled_colour;
    int shift = 0;
    const QString icon_path = entry->icon();
    if (!icon_path.isEmpty() && !is_third_level(entry)) {
        const QPixmap icon = kit::picture(icon_path);
        if (!icon.isNull()) {
            painter.drawPixmap(
                QPointF(row->text_x, row->rect.top() + (row->rect.height() - kit::shown_size(icon).height()) / 2),
                kit::tinted(icon, colour));
            shift = kit::shown_size(icon).width() + icon_gap;
        }
    }
    painter.setPen(colour);
    painter.setFont(font);
    const QRect text_rect(row->text_x + shift, int(row->rect.top()), int(row->rect.width()) - shift - row->text_x,
                          int(row->rect.height()));
    painter.drawText(text_rect, int(Qt::AlignLeft | Qt::AlignVCenter), entry->name());
}

void menu_row_painter_c::paint_group(QPainter &painter, menu_group_obj_c *row, const QFont &font) const
{
    key_menu_item_i *entry = row->entry;
    if (!entry)
        return;
    painter.setOpacity(row->opacity);
    const bool top_level = is_top_level_category(entry);
    if (row->entering || row->leaving) {
        QColor colour = entry->is_selected() ? group_accent : white;
        const int chevron_x = int(row->rect.width()) - kit::shown_size(m_chevron).width() - right_margin;
        const QRectF text_rect(row->text_x + row->text_shift, row->rect.top(),
                               row->rect.width() - kit::shown_size(m_chevron).width() - right_margin,
                               row->rect.height());
        painter.setPen(colour);
        painter.setFont(font);
        painter.drawText(text_rect, int(Qt::AlignLeft | Qt::AlignVCenter), entry->name());
        if (!m_chevron.isNull()) {
            colour.setAlphaF(float(row->chevron_alpha));
            painter.drawPixmap(
                QPointF(chevron_x, row->rect.top() + (row->rect.height() - kit::shown_size(m_chevron).height()) / 2),
                kit::tinted(m_chevron, colour));
        }
        return;
    }
    const QColor icon_colour = entry->is_selected() ? group_accent : white;
    int text_start = row->text_x;
    const QPixmap left = kit::picture(top_level ? chev_left : entry->icon());
    if (!left.isNull() && (!top_level || row->expanded)) {
        painter.drawPixmap(
            QPointF(row->text_x, row->rect.top() + (row->rect.height() - kit::shown_size(left).height()) / 2),
            kit::tinted(left, icon_colour));
        text_start = row->text_x + kit::shown_size(left).width() + icon_gap - 1;
    }
    const QColor text_colour = entry->is_selected() ? item_accent : (row->expanded ? white : row->color);
    const double offset = row->expanded ? 0.0 : row->chevron_offset;
    QString right_path;
    if (top_level)
        right_path = row->expanded ? QString() : chev_right;
    else
        right_path = row->expanded ? chev_up : chev_down;
    int right_width = 0;
    if (!right_path.isEmpty()) {
        const QPixmap right = kit::picture(right_path);
        if (!right.isNull()) {
            painter.drawPixmap(QPointF(row->rect.width() - kit::shown_size(right).width() - right_margin - offset,
                                       row->rect.top() + (row->rect.height() - kit::shown_size(right).height()) / 2),
                               kit::tinted(right, text_colour));
            right_width = kit::shown_size(right).width();
        }
    }
    QFont weighted = font;
    weighted.setWeight(row->expanded ? QFont::Bold : QFont::Normal);
    painter.setPen(text_colour);
    painter.setFont(weighted);
    const QRect text_rect(text_start, int(row->rect.top()),
                          int(row->rect.width()) - right_width - right_margin - text_start, int(row->rect.height()));
    painter.drawText(text_rect, int(Qt::AlignLeft | Qt::AlignVCenter), entry->name());
}
