#pragma once
// The tooltip of a settings page's info button.
#include <QString>

class QWidget;
class medium_tooltip_c;

/// A new tooltip without parent below `target`, aligned right, shown at once on hover; the caller
/// owns it.
medium_tooltip_c *create_info_tooltip(QWidget *target, const QString &title, const QString &text);
