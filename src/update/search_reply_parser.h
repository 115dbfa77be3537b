#pragma once
// Turns a decoded search reply into package records, notifications and the release-notes link,
// recording every latest version in Update.ini as it goes. Runs on a pool thread.
#include "server/notifications/notification_info.h"
#include "update/update_info.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariantMap>
#include <atomic>

class update_books_c;

/// What one search reply gave.
struct search_reply {
    update_map result;
    notification_map notifications;
    QString change_log_link;
    QString change_log_hash;
};

class search_reply_parser_c {
public:
    /// `stop` ends the parse between its steps and inside its loops.
    search_reply_parser_c(update_books_c &books, const std::atomic<bool> &stop) : m_books(books), m_stop(stop) {}

    /// The whole reply: "Software", "Hardware", "ReleaseTextNotesLink", "Notifications".
    search_reply parse(const QVariantMap &reply);

    void parse_software(const QJsonObject &software);
    void parse_shared_package(const QJsonObject &package);
    void parse_hardware(const QJsonObject &hardware);
    void parse_device_packages(u16 product, const QJsonObject &autoupdate);
    void parse_release_notes_link(const QJsonObject &link);
    void parse_notifications(const QJsonArray &notifications, u16 product);

    /// The product type under which a shared package of that "Area" is kept.
    static u16 area_product_type(const QString &area);
    static notification_info read_notification(const QJsonObject &object);

    const search_reply &reply() const { return m_reply; }

private:
    bool stopped() const { return m_stop.load(); }

    update_books_c &m_books;
    const std::atomic<bool> &m_stop;
    search_reply m_reply;
};
