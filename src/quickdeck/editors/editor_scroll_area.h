#pragma once
// The vertical scroll area of the Quickdeck editors: frameless and transparent, with the suite's
// thin scroll bar, holding a transparent contents widget that it sizes to its width.
class QScrollArea;
class QWidget;

/// The area `scrollArea` in `parent` around a new `scrollAreaWidgetContents`, which it returns
/// through `contents`.
QScrollArea *make_editor_scroll_area(QWidget *parent, QWidget *&contents);
