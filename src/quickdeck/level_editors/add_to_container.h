#pragma once
// Places a widget into a placeholder of an editor's form.
class QWidget;

/// Puts `child` at row 0, column 0 of `container`'s grid, which it creates without spacing or
/// margins when the container has none. Does nothing when either is null or the grid holds it.
void add_to_container(QWidget *container, QWidget *child);
