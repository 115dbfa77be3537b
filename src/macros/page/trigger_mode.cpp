#include "macros/page/trigger_mode.h"

#include "widgets/base/run_value_animation.h"

#include <QVariantAnimation>
#include <QWidget>

trigger_mode_c::trigger_mode_c(QWidget *host)
    : text(QStringLiteral("ON PRESS")), shade_animation(new QVariantAnimation), color_animation(new QVariantAnimation),
      m_host(host)
{
    shade = idle_shade;
    for (QVariantAnimation *animation : {shade_animation, color_animation}) {
        animation->setDuration(animation_ms);
        animation->setEasingCurve(QEasingCurve::Linear);
    }
    connect(shade_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        shade = value.toDouble();
        m_host->update();
    });
    connect(color_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        border_color = value.value<QColor>();
        m_host->update();
    });
}

trigger_mode_c::~trigger_mode_c()
{
    delete shade_animation;
    delete color_animation;
}

void trigger_mode_c::start_select_animation()
{
    run_value_animation(color_animation, border_color, outline);
}

void trigger_mode_c::start_deselect_animation()
{
    run_shade_to_rest();
    run_value_animation(color_animation, border_color, no_outline);
}

void trigger_mode_c::run_shade_to_rest()
{
    run_value_animation(shade_animation, shade, hovered ? normal_shade : idle_shade);
}
