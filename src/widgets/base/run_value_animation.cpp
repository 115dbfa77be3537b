#include "widgets/base/run_value_animation.h"

#include <QVariantAnimation>

void run_value_animation(QVariantAnimation *animation, const QVariant &start, const QVariant &end)
{
    if (!animation)
        return;
    if (animation->state() == QAbstractAnimation::Running)
        animation->stop();
    animation->setStartValue(start);
    animation->setEndValue(end);
    animation->start(QAbstractAnimation::KeepWhenStopped);
}
