#include "widgets/functions/menu_group_obj.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"

#include <QVariantAnimation>
#include <QWidget>

namespace {
constexpr double hover_chevron_offset = 5.0;
} // namespace

menu_group_obj_c::menu_group_obj_c(QWidget *panel) : menu_item_obj_c(panel)
{
    offset_animation = kit::make_animation(this);
    QObject::connect(offset_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        chevron_offset = value.toDouble();
        this->panel->update();
    });
}

menu_group_obj_c::~menu_group_obj_c()
{
    qDeleteAll(children);
}

void menu_group_obj_c::hover_enter()
{
    menu_item_obj_c::hover_enter();
    run_value_animation(offset_animation, chevron_offset, hover_chevron_offset);
}

void menu_group_obj_c::hover_leave()
{
    menu_item_obj_c::hover_leave();
    run_value_animation(offset_animation, chevron_offset, 0.0);
}
