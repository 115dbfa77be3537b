#pragma once
// The banners of the main window: the campaigns of the server's list that have a trigger and are
// running now, left in the banner file for the main window, which hears of them by message.
#include "server/campaigns/campaign_info.h"
#include "shared/banner_file.h"

#include <QObject>

class campaign_fetch_c;

class banner_mgr_c : public QObject {
    Q_OBJECT

public:
    explicit banner_mgr_c(QObject *parent = nullptr);
    ~banner_mgr_c() override;

    /// Fetches the list once; the kernel calls it at the end of its start.
    void request_banner_datas();

    const QList<campaign_info> &triggered() const { return m_triggered; }
    const QList<banner_info> &banners() const { return m_banners; }

    /// The banners of the campaigns that run at `now` (UTC), in the list's order.
    QList<banner_info> filter_banner_condition(const QList<campaign_info> &campaigns, const QDateTime &now);

private:
    void on_listed(const QJsonDocument &document);
    /// Leaves the campaigns that have a trigger: the others are pages of the campaigns overlay.
    void keep_triggered_campaigns();
    /// Writes the banners to the banner file of the Setting folder; false when it can't be written.
    bool save_banner_json_list() const;
    void write_log(const QString &text);

    campaign_fetch_c *m_fetch = nullptr;
    QList<campaign_info> m_triggered;
    QList<banner_info> m_banners;
};
