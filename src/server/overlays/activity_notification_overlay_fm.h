#pragma once
// The content server's activity notices: a picture on the left and, on the right, a title, a text
// and a button to the notice's page, stepped through with OK. It waits in the overlay queue and
// reports what the user did as a usage event when it goes.
#include "server/common/server_connection.h"
#include "widgets/overlays/overlay_owner.h"
#include "widgets/overlays/queued_overlay_form.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>

class QLabel;
class QNetworkReply;
class QStackedWidget;
class zorvik_button_c;
class zorvik_check_box_c;
class zorvik_scaled_button_c;

class activity_notification_overlay_owner_i : public overlay_owner_c {
public:
    /// After the fade-out, and once more from the overlay's destructor.
    virtual void on_activity_notification_overlay_close(bool f_stop_show) = 0;

protected:
    ~activity_notification_overlay_owner_i() = default;
};

class activity_notification_overlay_fm_c : public queued_overlay_form_c {
    Q_OBJECT

public:
    struct page {
        QString title;
        QString description;
        QString link;
        QString picture_url;
    };

    explicit activity_notification_overlay_fm_c(activity_notification_overlay_owner_i *owner,
                                                QWidget *parent = nullptr);
    /// Posts the usage event, then tells the queue and the owner once more.
    ~activity_notification_overlay_fm_c() override;

    /// The connection through which the pictures come; without one the loading picture stays.
    void set_connection(server_connection_c *connection) { m_connection = connection; }
    void add_page(const QString &title, const QString &description, const QString &link, const QString &picture_url,
                  qint32 id);

    const QList<page> &pages() const { return m_pages; }
    int page_counter() const { return m_counter; }
    bool stop_show() const { return m_stop_show; }

    void show_overlay() override;

public Q_SLOTS:
    void closeButtonClicked();
    void okButtonClicked();
    void showAgainClicked(bool f_checked);
    void openLinkClicked();
    void updateLayout();

protected:
    void report_close() override;

private:
    enum label_index { campaign_label, action_label, button_label, check_label, link_label, label_count = 9 };

    void build();
    void update_ok_text();
    void show_loading_picture();
    void download_image(const QString &url);
    void adjust_height();
    void place_widgets() override;
    QSize picture_box() const;

    QPointer<server_connection_c> m_connection;
    QPointer<QNetworkReply> m_picture_reply;
    QList<page> m_pages;
    int m_counter = 0;
    bool m_stop_show = false;
    QPixmap m_loading;
    QStringList m_labels;

    QWidget *m_background = nullptr;
    zorvik_scaled_button_c *m_close = nullptr;
    zorvik_button_c *m_ok = nullptr;
    zorvik_button_c *m_link = nullptr;
    QLabel *m_picture = nullptr;
    QStackedWidget *m_stack = nullptr;
    zorvik_check_box_c *m_show_again = nullptr;
};
