#pragma once
// A campaign of the content server's list, as both the campaigns overlay and the banner bar read
// it: the server's JSON form, the form of the campaigns cache file, and the values of its modules.
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>

struct campaign_images {
    QString original_s;
    QString big_s;
    QString medium_s;
    QString small_s;
};

/// One product a campaign is meant for.
struct campaign_hardware {
    QString name;
    QString company;
    QString vid;
    QString product_group;
    campaign_images image;
    campaign_images isolated_image;
    /// Hexadecimal product ids.
    QStringList pids;
};

struct campaign_module {
    QVariant settings;
    QVariant data;
};

/// The object form of a module's data.
struct campaign_media_file {
    QString name;
    QString type;
    QString size;
    QString file;
    QString hash;
    QString timestamp;
    QString url;
};

struct campaign_template {
    enum module_index { teaser, title, link, text, image, module_count };

    QString id;
    /// 2 and 3 are the two layouts with a picture; anything else has none.
    qint32 template_number = 0;
    std::array<campaign_module, module_count> modules;

    const campaign_module &module(module_index index) const { return modules[index]; }
};

struct campaign_info {
    qint32 id = 0;
    QDateTime start_time;
    QDateTime end_time;
    bool is_read = false;
    bool is_show = true;
    QVariant trigger_settings;
    QVariant trigger_data;
    /// Empty: meant for every user.
    QList<campaign_hardware> hardware;
    campaign_template template_info;

    /// Campaigns with a trigger are banners; the others are pages of the campaigns overlay.
    bool has_trigger() const { return trigger_settings.isValid() && trigger_data.isValid(); }
};

/// The picture of a campaign's page.
struct campaign_picture {
    QString url;
    qint32 size = 1;
    qint32 position = 1;
};

/// Template 2 shows its teaser at position 3, template 3 its image module where that says; others
/// have no picture.
campaign_picture campaign_page_picture(const campaign_info &campaign);

/// The server's list: an array of campaign objects; anything else gives no campaigns.
QList<campaign_info> parse_campaigns_json(const QJsonDocument &document);
/// A member as a variant; invalid when it is absent or null.
QVariant json_value_to_variant(const QJsonObject &object, const QString &name);
/// "Name", "Url", "File", "Hash", "Size" or "Timestamp" of a module's data; a text as data is
/// every field at once.
QString module_data_text(const campaign_module &module, const QString &field);
/// "Size" or "Position" of a module's settings, which carry their numbers as strings.
qint32 module_setting_value(const campaign_module &module, const QString &field);

QJsonObject campaign_to_cache_json(const campaign_info &campaign);
campaign_info campaign_from_cache_json(const QJsonObject &object);
/// The list in a file of the Setting folder; empty when it is missing or not a JSON array.
QList<campaign_info> load_campaigns_cache(const QString &file_name);
/// Replaces the file as a whole; false when it could not be written.
bool save_campaigns_cache(const QString &file_name, const QList<campaign_info> &campaigns);

/// A date-time with its date and time of day kept and its zone taken as UTC.
QDateTime as_utc(const QDateTime &time);
/// The time window at `now` (UTC), both ends taken as UTC: false when the campaign starts later or
/// ended earlier. Writes the lines of the filter whose name begins them; `gap` follows the comma of
/// the end test's lines.
bool in_time_window(const campaign_info &campaign, const QDateTime &now, const QString &filter, const QString &gap,
                    const std::function<void(const QString &)> &log);
