// The solid colour panel's saved colours: their swatches, the preview that adds or changes one,
// their context menu and their storing.
#include "quickdeck/colors/solid_color_panel.h"

#include "quickdeck/colors/saved_color.h"
#include "quickdeck/colors/saved_color_store.h"
#include "quickdeck/colors/solid_color_list_panel.h"
#include "quickdeck/editors/editor_frame.h"
#include "shared/kernel_access.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/forms/zorvik_context_menu.h"

#include <QGridLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {
constexpr int swatches_per_row = 7;
constexpr int swatch_first = 16, swatch_step_x = 34, swatch_step_y = 36;
constexpr int add_size = 24;
constexpr int fade_band = 32;
constexpr int menu_offset = 16;
constexpr u32 text_reset = 98, text_duplicate = 83, text_delete = 62;
const QColor preview_outline(255, 255, 255, 25);
const QColor band_color(29, 34, 42);

QPointF swatch_place(qsizetype i)
{
    return {double(swatch_first + swatch_step_x * (i % swatches_per_row)),
            double(swatch_first + swatch_step_y * (i / swatches_per_row))};
}
} // namespace

QWidget *solid_color_panel_c::build_saved_colors()
{
    auto *holder = new QWidget(wg_content);
    holder->setObjectName(QStringLiteral("wg_scrollArea"));
    holder->setMinimumHeight(126);
    auto *holder_grid = new QGridLayout(holder);
    holder_grid->setContentsMargins(0, 14, 0, 0);
    holder_grid->setSpacing(0);
    QWidget *contents = nullptr;
    scrollArea = make_editor_scroll_area(holder, contents);
    contents->setFixedWidth(304);
    auto *contents_grid = new QGridLayout(contents);
    contents_grid->setContentsMargins(16, 0, 16, 0);
    contents_grid->setSpacing(0);
    wg_saved_colors_content = new QWidget(contents);
    wg_saved_colors_content->setObjectName(QStringLiteral("wg_saved_colors_content"));
    contents_grid->addWidget(wg_saved_colors_content, 0, 0, Qt::AlignTop);
    btn_add_color = new zorvik_fade_button_c(wg_saved_colors_content);
    btn_add_color->setObjectName(QStringLiteral("btn_add_color"));
    btn_add_color->resize(add_size, add_size);
    set_add_swatch_pictures(btn_add_color);
    holder_grid->addWidget(scrollArea, 0, 0);
    return holder;
}

void solid_color_panel_c::changed_saved_list()
{
    m_save_timer.start();
    wg_saved_colors_content->update();
}

void solid_color_panel_c::on_btn_add_color_clicked()
{
    m_saved->append(QColor::fromHsvF(float(m_hue), float(m_saturation), float(m_value)), m_brightness);
    layout_swatches();
    changed_saved_list();
}

int solid_color_panel_c::action_index() const
{
    auto *action = qobject_cast<QAction *>(sender());
    bool ok = false;
    const int i = action ? action->property("ColorIndex").toInt(&ok) : -1;
    return ok && i >= 0 && i < m_saved->size() ? i : -1;
}

void solid_color_panel_c::reset_color_clicked()
{
    const int i = action_index();
    const QList<QColor> &palette = default_saved_palette();
    if (i < 0 || i >= palette.size())
        return;
    m_saved->at(i)->set_color(palette[i]);
    m_saved->at(i)->set_ring_color(palette[i]);
    changed_saved_list();
}

void solid_color_panel_c::duplicate_color_clicked()
{
    const int i = action_index();
    if (i < 0)
        return;
    m_saved->append(m_saved->at(i)->color(), m_saved->at(i)->brightness());
    layout_swatches();
    changed_saved_list();
}

void solid_color_panel_c::delete_color_clicked()
{
    const int i = action_index();
    if (i < palette_places)
        return;
    m_saved->remove(i);
    layout_swatches();
    changed_saved_list();
}

void solid_color_panel_c::save_colors_timer_triggered()
{
    m_saved->save_saved_colors();
}

void solid_color_panel_c::open_context_menu(int i)
{
    if (i < 0 || i >= m_saved->size())
        return;
    m_menu->clear();
    auto add = [&](const char *name, u32 text, const char *picture, void (solid_color_panel_c::*slot)()) {
        QAction *action = m_menu->addAction(QIcon(QString::fromLatin1(picture)), get_translated_text(text));
        action->setObjectName(QLatin1String(name));
        action->setProperty("ColorIndex", i);
        connect(action, &QAction::triggered, this, slot);
    };
    if (i < palette_places) {
        add("reset", text_reset, ":/resource/graphic/icons/edit.png", &solid_color_panel_c::reset_color_clicked);
        add("duplicate", text_duplicate, ":/resource/graphic/icons/Duplicate.png",
            &solid_color_panel_c::duplicate_color_clicked);
    } else {
        add("duplicate", text_duplicate, ":/resource/graphic/icons/Duplicate.png",
            &solid_color_panel_c::duplicate_color_clicked);
        add("delete", text_delete, ":/resource/graphic/icons/trash.png", &solid_color_panel_c::delete_color_clicked);
    }
    const QPoint centre = m_saved->at(i)->center();
    const QPoint at = scrollArea->mapToGlobal(QPoint(0, 0)) +
                      QPoint(centre.x() + menu_offset, centre.y() - scrollArea->verticalScrollBar()->value());
    // Not a nested event loop: the menu is the panel's child and goes with it, should the panel
    // be closed while the menu is open.
    m_menu->popup(at);
}

void solid_color_panel_c::layout_swatches()
{
    const qsizetype n = m_saved->size();
    const qsizetype rows = (n + 1 + swatches_per_row - 1) / swatches_per_row;
    const int height = int(swatch_step_y * rows - 4);
    wg_saved_colors_content->setMinimumHeight(height);
    if (QWidget *contents = scrollArea->widget())
        contents->setMinimumHeight(height);
    for (qsizetype i = 0; i < n; ++i)
        m_saved->at(i)->set_center(int(swatch_place(i).x()), int(swatch_place(i).y()));
    btn_add_color->move((swatch_place(n) - QPointF(add_size / 2.0, add_size / 2.0)).toPoint());
    wg_saved_colors_content->update();
}

void solid_color_panel_c::paint_preview()
{
    QPainter painter(wg_color_widget);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF frame = QRectF(wg_color_widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(preview_outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 4, 4);
    QColor fill = m_current;
    fill.setAlpha(m_brightness);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const QRectF inside = QRectF(wg_color_widget->rect()).adjusted(4, 4, -4, -4);
    painter.drawRoundedRect(inside, 2, 2);
    bool any_selected = false;
    for (const auto *swatch : m_saved->swatches())
        any_selected = any_selected || swatch->selected();
    paint_mark(painter, inside,
               any_selected ? check_mark_picture : QStringLiteral(":/icons/resource/graphic/icons/Add-Swatch-Btn.png"),
               m_current);
}

void solid_color_panel_c::paint_swatch_area()
{
    QPainter painter(wg_saved_colors_content);
    m_saved->paint(painter);
    QScrollBar *bar = scrollArea->verticalScrollBar();
    if (!bar->isVisible())
        return;
    // Bands that say more colours lie above or below the visible part.
    const int top = bar->value() - wg_saved_colors_content->y();
    const int bottom = top + scrollArea->viewport()->height();
    const int width = wg_saved_colors_content->width();
    QColor clear = band_color;
    clear.setAlpha(0);
    if (bar->value() > bar->minimum()) {
        QLinearGradient band(0, top, 0, top + fade_band);
        band.setColorAt(0, band_color);
        band.setColorAt(1, clear);
        painter.fillRect(QRect(0, top, width, fade_band), band);
    }
    if (bar->value() < bar->maximum()) {
        QLinearGradient band(0, bottom, 0, bottom - fade_band);
        band.setColorAt(0, band_color);
        band.setColorAt(1, clear);
        painter.fillRect(QRect(0, bottom - fade_band, width, fade_band), band);
    }
}

void solid_color_panel_c::press_preview()
{
    saved_color_c *selected = nullptr;
    for (auto *swatch : m_saved->swatches())
        if (swatch->selected()) {
            selected = swatch;
            break;
        }
    const QColor picked = QColor::fromHsvF(float(m_hue), float(m_saturation), float(m_value));
    if (selected) {
        selected->set_color(picked);
        selected->set_brightness(m_brightness);
        selected->show_selected();
    } else {
        m_saved->append(picked, m_brightness);
        layout_swatches();
    }
    changed_saved_list();
}

void solid_color_panel_c::press_swatch(const QPoint &at)
{
    const int hit = m_saved->index_at(at);
    if (hit < 0) {
        for (auto *swatch : m_saved->swatches())
            if (swatch->selected()) {
                swatch->set_selected(false);
                swatch->show_unselected();
            }
        wg_saved_colors_content->update();
        wg_color_widget->update();
        return;
    }
    saved_color_c *chosen = m_saved->at(hit);
    if (chosen->selected()) {
        chosen->set_selected(false);
        chosen->show_unselected();
    } else {
        set_color(chosen->rgb_with_brightness());
        chosen->set_selected(true);
        chosen->show_selected();
        emit_color();
    }
    for (auto *swatch : m_saved->swatches())
        if (swatch != chosen && swatch->selected()) {
            swatch->set_selected(false);
            swatch->show_unselected();
        }
    wg_saved_colors_content->update();
    wg_color_widget->update();
}

bool solid_color_panel_c::swatch_area_event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        paint_swatch_area();
        return true;
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        for (auto *swatch : m_saved->swatches()) {
            const bool inside = swatch->hit_rect().contains(at);
            if (inside && !swatch->hovered()) {
                swatch->set_hovered(true);
                if (!swatch->selected())
                    swatch->hover_in();
            } else if (!inside && swatch->hovered()) {
                swatch->set_hovered(false);
                if (!swatch->selected())
                    swatch->hover_out();
            }
        }
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        press_swatch(mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        open_context_menu(m_saved->index_at(mouse->position().toPoint()));
        return true;
    }
    default:
        return false;
    }
}
