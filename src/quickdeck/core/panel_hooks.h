#pragma once
// How a key function reaches its panel: the plug-in's pages install the builder of the panels, so
// that the functions themselves need no widgets. A function without a builder shows no panel.
class QObject;
class QWidget;
class quickdeck_function_i;

struct quickdeck_panel_hooks {
    /// Builds the function's panel in the parent; null for a function that has none.
    QObject *(*create)(quickdeck_function_i *function, QWidget *parent) = nullptr;
    /// Shows the function's values on its panel: when it was built, and after a reset.
    void (*fill)(quickdeck_function_i *function, QObject *panel, bool after_reset) = nullptr;
};

void set_quickdeck_panel_hooks(const quickdeck_panel_hooks &hooks);
const quickdeck_panel_hooks &quickdeck_panel_hooks_now();
