#pragma once
// The notifications that the content server sends with each update search, by product type, and
// the two cache files in which they outlive a run: "OrvexNotifications_raw.json", which the
// Quickdeck plug-in reads too, and "Orvex_activity_notification.json".
#include "shared/framework.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

inline const QString raw_notifications_file = QStringLiteral("OrvexNotifications_raw.json");
inline const QString activity_notifications_file = QStringLiteral("Orvex_activity_notification.json");

struct notification_info {
    qint32 id = 0;
    /// Never shown again.
    bool is_read = false;
    /// May be shown at all.
    bool is_show = true;
    QString title;
    /// Rich text that may hold links.
    QString description;
    QString language;
    /// The picture of an activity notification.
    QString img_url;
    /// What an activity notification's button opens.
    QString link;
    QString button;
    QColor font;
    QColor background;
    QDateTime start_time;
    QDateTime end_time;
    qint32 mode_id = 0;
    QString mode_name;
};

/// By product type (1 is the suite), each list in arrival order.
using notification_map = QMap<u16, QList<notification_info>>;
/// Product type to notification id to a flag.
using notification_flag_map = QMap<u16, QMap<qint32, bool>>;

/// The map in a cache file of the Setting folder; empty when it is missing or not a JSON object.
notification_map load_pc_storage(const QString &file_name);
/// Replaces the file as a whole; false, with the old file in place, when it could not be written.
bool save_pc_storage(const QString &file_name, const notification_map &notifications);
QJsonObject pc_storage_to_json(const notification_map &notifications);
/// Each source record replaces the first target record of its type and id, flags included, or is
/// appended; nothing is removed.
void merge_notifications(const notification_map &source, notification_map &target);
/// The index of the first record of that type and id; -1 when there is none.
qsizetype find_notification_index(const notification_map &notifications, u16 type, qint32 id);

/// The data-stream form that messages 87 and 89 carry.
QByteArray flag_map_payload(qint16 type, const notification_flag_map &flags);
/// Reads the product type and the flag map after it; stops at the end of the bytes, so a short
/// payload gives what was complete, and trusts no count.
notification_flag_map read_flag_map_payload(QByteArrayView payload, qint16 *type = nullptr);
