#pragma once
// The banners of the main window, as the banner client leaves them in "Banner_json_list.json" in
// the Setting folder for the main window to show.
#include <QDateTime>
#include <QJsonDocument>
#include <QList>
#include <QString>

inline const QString banner_file_name = QStringLiteral("Banner_json_list.json");

struct banner_info {
    qint32 template_id = 0; ///< the campaign's id
    QString title;
    QString content;
    QString link_name;
    QString link_url;
    QString img_url;
    qint32 templateId = 0; ///< its template's number
    qint32 imgPos = 1;
    qint32 layoutSize = 1;
    /// A UTC time, written with "Z"; invalid when the campaign has no end (such a banner is kept but never shown).
    QDateTime end_time;
};

enum class banner_file_state { read, missing, not_json, not_array };

/// The file's array of the banners, in order.
QJsonDocument banner_file_json(const QList<banner_info> &banners);
/// The objects of the file's array in order; other elements are skipped, missing members give 0
/// and "".
banner_file_state load_banner_file(const QString &path, QList<banner_info> &banners);
