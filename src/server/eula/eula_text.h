#pragma once
// The licence agreement as text: its links coloured for the overlay, its release date for
// display, and its export to a plain text file.
#include <QString>

class QWidget;

/// The agreement HTML with every link's text in the suite's cyan and black text made light grey.
/// A link whose markup is malformed is left as it is.
QString highlight_links(const QString &html);

/// "2025-1-5" as "January 5, 2025", in English whatever the language; empty when unparsable.
QString eula_display_date(const QString &release);

/// Writes the title line, "Release: " and the release, an empty line and the agreement as plain
/// text. False, with a warning, when the JSON file is unusable or the text file can't be written.
bool export_eula_text(const QString &json_path, const QString &text_path);

/// Asks for a file name (proposing "Kelvene EULA.txt" on the desktop), makes it end in ".txt",
/// asks before replacing that file, and exports the cached agreement into it.
void save_eula_as(QWidget *parent);

/// The data folder's "EULA/" folder.
QString eula_dir();
