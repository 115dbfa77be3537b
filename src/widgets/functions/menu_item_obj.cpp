#include "widgets/functions/menu_item_obj.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"

#include <QVariantAnimation>
#include <QWidget>

namespace {

const QColor normal_colour(255, 255, 255, 153);
const QColor hover_colour(255, 255, 255, 255);

} // namespace

menu_item_obj_c::menu_item_obj_c(QWidget *panel) : panel(panel)
{
    color_animation = kit::make_animation(this);
    QObject::connect(color_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        color = value.value<QColor>();
        this->panel->update();
    });
}

void menu_item_obj_c::hover_enter()
{
    run_value_animation(color_animation, color, hover_colour);
}

void menu_item_obj_c::hover_leave()
{
    run_value_animation(color_animation, color, normal_colour);
}

namespace {

// The animation group that runs these takes them over as children: the row is only the context of
// the connection, so a row destroyed while its group runs is simply no longer written.
template <class T, class Store>
QVariantAnimation *row_value_animation(menu_item_obj_c *row, const T &from, const T &to, Store store)
{
    QVariantAnimation *animation = kit::make_animation(row);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QObject::connect(animation, &QVariantAnimation::valueChanged, row, [row, store](const QVariant &value) {
        store(row, value);
        row->panel->update();
    });
    return animation;
}

} // namespace

QVariantAnimation *make_fade_animation(menu_item_obj_c *row, double from, double to)
{
    return row_value_animation(row, from, to,
                               [](menu_item_obj_c *r, const QVariant &value) { r->opacity = value.toDouble(); });
}

QVariantAnimation *make_move_animation(menu_item_obj_c *row, QRectF from, QRectF to)
{
    return row_value_animation(row, from, to,
                               [](menu_item_obj_c *r, const QVariant &value) { r->rect = value.toRectF(); });
}
