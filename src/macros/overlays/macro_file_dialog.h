#pragma once
// The file dialog in which the user picks an exported macro file to write or to read.
#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

enum class macro_file_mode { open, save };

/// The first desktop folder, or the home folder when there is none.
QString macro_file_folder();

/// Opens the dialog, modal for the parent's window, and returns at once. `chosen` gets the first
/// selected path, or an empty one when the dialog was cancelled. The dialog is the parent's child
/// until it reports, so that it goes with the parent unasked; it deletes itself after reporting.
QFileDialog *open_macro_file_dialog(QWidget *parent, const QString &caption, macro_file_mode mode,
                                    std::function<void(const QString &)> chosen);
/// For the parent's destructor: deletes the dialog while the parent still holds it, before it can
/// report to a part-destroyed parent. Nothing when it has reported already.
void discard_macro_file_dialog(QFileDialog *dialog, QWidget *parent);
