#pragma once
// The frame of the Quickdeck editors: a transparent editor around `wg_center`, a dark card with a
// radial gradient, and their vertical scroll area, frameless and transparent, with the suite's thin
// scroll bar, holding a transparent contents widget that it sizes to its width.
class QGridLayout;
class QScrollArea;
class QWidget;

/// Fills the editor with its `wg_center` card, whose gradient is centred at (0.5, `centre_y`) with
/// its focus at (0.5, `focus_y`); returns the card's grid.
QGridLayout *make_editor_center(QWidget *editor, double centre_y, double focus_y);

/// The area `scrollArea` in `parent` around a new `scrollAreaWidgetContents`, which it returns
/// through `contents`.
QScrollArea *make_editor_scroll_area(QWidget *parent, QWidget *&contents);
