#pragma once
// Builds each key function's panel and shows the function's values on it.
class QObject;
class QWidget;
class quickdeck_function_i;

namespace panel_builder {

/// The panel of the function, in the parent; null for a function without one.
QObject *create(quickdeck_function_i *function, QWidget *parent);
/// Shows the function's values on its panel; after a reset a level key's thresholds go twice,
/// so that the panel's order of the bounds settles.
void fill(quickdeck_function_i *function, QObject *panel, bool after_reset);

} // namespace panel_builder
