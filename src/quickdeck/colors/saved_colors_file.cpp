#include "quickdeck/colors/saved_colors_file.h"

#include "shared/byte_reader.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QDataStream>
#include <QFile>

namespace {
const QString colors_key = QStringLiteral("SolidColors");
const QString brightness_key = QStringLiteral("SolidColorsBrightness");
constexpr qsizetype stored_color_size = 11; // spec byte, alpha, three components, padding

QByteArray encode(const QList<saved_color_value> &colors, bool brightness)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_4);
    stream << qint32(colors.size());
    for (const auto &saved : colors) {
        if (brightness)
            stream << qint32(saved.brightness);
        else
            stream << saved.color;
    }
    return bytes;
}
} // namespace

const QList<QColor> &default_saved_palette()
{
    // Stored as HSV, as the picker makes its colours; the last two are alike.
    static const QList<QColor> palette = [] {
        const QRgb rgb[] = {qRgb(236, 0, 71),   qRgb(239, 68, 68),   qRgb(254, 140, 0),   qRgb(255, 255, 28),
                            qRgb(45, 212, 191), qRgb(0, 195, 255),   qRgb(84, 51, 255),   qRgb(139, 92, 246),
                            qRgb(196, 79, 207), qRgb(255, 105, 177), qRgb(165, 254, 203), qRgb(74, 222, 128),
                            qRgb(132, 204, 22), qRgb(132, 204, 22)};
        QList<QColor> colors;
        for (QRgb value : rgb)
            colors.append(QColor(value).toHsv());
        return colors;
    }();
    return palette;
}

QString saved_colors_path()
{
    return find_file(setting_dir(), QStringLiteral("SolidColors.ini"));
}

bool read_settings_color_list(const QString &path, const QString &key, QList<QColor> &out)
{
    const settings_file file(path);
    if (!file.exists())
        return false;
    out.clear();
    byte_reader reader(file.value({}, key, QString()).toByteArray());
    const auto count = reader.u32();
    for (quint32 i = 0; count && i < *count; ++i) {
        const auto item = reader.raw(stored_color_size);
        QColor color;
        if (item) {
            QDataStream stream(*item);
            stream.setVersion(QDataStream::Qt_5_4);
            stream >> color;
        }
        if (!item || !color.isValid()) {
            out.clear();
            break;
        }
        out.append(color);
    }
    return true;
}

QList<saved_color_value> read_saved_colors(const QString &path)
{
    QList<QColor> colors;
    QList<quint32> brightness;
    if (!read_settings_color_list(path, colors_key, colors))
        return {};
    read_settings_u32_list(path, brightness_key, brightness);
    QList<saved_color_value> saved;
    for (qsizetype i = 0; i < colors.size(); ++i) {
        const int value = i < brightness.size() ? qint32(brightness[i]) : 255;
        saved.append({colors[i], qBound(0, value, 255)});
    }
    return saved;
}

void write_saved_colors(const QString &path, const QList<saved_color_value> &colors)
{
    const QString found = find_file(path);
    QFile::setPermissions(found, QFile::permissions(found) | QFile::ReadUser | QFile::WriteUser);
    settings_file file(found);
    file.set_value({}, colors_key, encode(colors, false));
    file.set_value({}, brightness_key, encode(colors, true));
    file.sync();
}
