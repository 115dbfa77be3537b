#pragma once
// SolidColors.ini: the saved colours of every light setting and the brightness of each, two
// data-stream lists at the file's top level.
#include <QColor>
#include <QList>
#include <QString>

/// One saved colour: opaque, in the form it was made in, and its brightness 0..255.
struct saved_color_value {
    QColor color;
    int brightness = 255;
};

/// The fourteen colours that every list starts from and that the first places can return to.
const QList<QColor> &default_saved_palette();

/// The file in the settings folder.
QString saved_colors_path();

/// A qint32 count, then the colours; false without the file, and an empty list when the value is
/// missing, empty or ends early.
bool read_settings_color_list(const QString &path, const QString &key, QList<QColor> &out);

/// The saved list of the file: a brightness that the file lacks is 255, any other is kept within
/// 0..255. Empty without the file.
QList<saved_color_value> read_saved_colors(const QString &path);

/// Writes both lists together and syncs the file once, making it writable for its user first.
void write_saved_colors(const QString &path, const QList<saved_color_value> &colors);
