#pragma once
#include <QVariant>

class QVariantAnimation;

/// Restarts `animation` from `start` to `end`: a running one is stopped first, so a reversed move
/// continues from the value the caller passes (normally the current one). Null does nothing.
void run_value_animation(QVariantAnimation *animation, const QVariant &start, const QVariant &end);
