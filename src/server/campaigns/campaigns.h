#pragma once
// The maker's campaigns without a trigger, shown once per start as the pages of one queued
// overlay; "Don't show again" keeps the shown ones away in later runs through the cache file.
#include "server/campaigns/campaign_info.h"
#include "server/overlays/campaigns_overlay_fm.h"

#include <QObject>
#include <QPointer>

class campaign_fetch_c;

/// A device type whose module is loaded, as the campaigns' product lists name it.
struct detected_device_info {
    QString vid; ///< lower-case hex, without "0x" and leading zeros
    QString pid;
    QString display_name;
};

class campaigns_c : public QObject, public campaigns_overlay_owner_i {
    Q_OBJECT

public:
    static inline const QString cache_file_name = QStringLiteral("campaigns_json_list");

    explicit campaigns_c(QObject *parent = nullptr);
    /// Stores the list when one came in this run, and takes its overlay away.
    ~campaigns_c() override;

    /// Fetches the list once; the kernel calls it at the end of its start.
    void request_campaigns_datas();

    void on_campaigns_overlay_close(bool dont_show_again) override;

    const QList<campaign_info> &current() const { return m_current; }
    const QList<int> &shown_ids() const { return m_shown_ids; }
    campaigns_overlay_fm_c *overlay() const { return m_overlay; }

    /// The campaigns of `current` to show at `now` (UTC), in order.
    QList<campaign_info> filter_campaigns_condition(const QDateTime &now);

private:
    void refresh_detected_devices();
    void on_listed(const QJsonDocument &document);
    /// Copies the read state of the cached campaigns into the fresh list, by id.
    void merge_read_state();
    /// Leaves the campaigns without a trigger: the others are banners.
    void drop_triggered_campaigns();
    /// Marks the campaigns that the overlay showed as read and not to be shown.
    void mark_campaigns_read();
    bool has_detected_device(const campaign_info &campaign) const;
    void show_campaigns(const QList<campaign_info> &selection);
    void write_echoed(const QString &text);

    campaign_fetch_c *m_fetch = nullptr;
    QPointer<campaigns_overlay_fm_c> m_overlay;
    QList<campaign_info> m_current;
    QList<campaign_info> m_cached;
    QList<int> m_shown_ids;
    QList<detected_device_info> m_detected;
    bool m_list_received = false;
};
