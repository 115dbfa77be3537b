#include "widgets/sliders/Handle.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"
#include "widgets/sliders/zorvik_dpislider.h"

Handle::Handle(zorvik_dpislider_c *owner, int index, int value) : owner(owner), index(index), value(value)
{
    m_size_animation.setDuration(kit::duration_ms);
    m_size_animation.setEasingCurve(QEasingCurve::Linear);
    connect(&m_size_animation, &QVariantAnimation::valueChanged, this, &Handle::animationValueChanged);
}

void Handle::grow_to(int target)
{
    run_value_animation(&m_size_animation, size, target);
}

void Handle::shrink()
{
    grow_to(16);
}

void Handle::animationValueChanged(const QVariant &value)
{
    size = value.toInt();
    owner->update();
}
