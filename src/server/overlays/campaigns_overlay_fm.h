#pragma once
// The campaigns of the maker, one card each: a picture, a title, a text and a link, paged with
// arrows. It waits in the overlay queue; "Don't show again" tells the owner to stop showing them.
#include "server/common/server_connection.h"
#include "widgets/overlays/overlay_owner.h"
#include "widgets/overlays/queued_overlay_form.h"

#include <QList>
#include <QPixmap>
#include <QPointer>

class QLabel;
class QNetworkReply;
class QStackedWidget;
class zorvik_button_c;
class zorvik_check_box_c;
class zorvik_scaled_button_c;

class campaigns_overlay_owner_i : public overlay_owner_c {
public:
    /// After the fade-out, and once more from the overlay's destructor.
    virtual void on_campaigns_overlay_close(bool dont_show_again) = 0;

protected:
    ~campaigns_overlay_owner_i() = default;
};

class campaigns_overlay_fm_c : public queued_overlay_form_c {
    Q_OBJECT

public:
    /// Layouts 1 and 2 put the picture across the top, 3 on the left.
    enum layout { layout_top_small = 1, layout_top = 2, layout_left = 3 };

    struct page {
        QString title;
        QString text;
        QString link_name;
        QString link_url;
        QString image_url;
        int layout = layout_top;
        int position = 1;
        int size = 1;
    };

    explicit campaigns_overlay_fm_c(campaigns_overlay_owner_i *owner, QWidget *parent = nullptr);
    /// Tells the queue and the owner once more.
    ~campaigns_overlay_fm_c() override;

    /// The client's connection, through which the pages' pictures come; without one they keep
    /// the default picture.
    void set_connection(server_connection_c *connection) { m_connection = connection; }
    void add_page(int layout, const QString &title, const QString &text, const QString &link_url,
                  const QString &link_name, const QString &image_url, int campaign_id, int size, int position);

    void show_overlay() override;

    const QList<page> &pages() const { return m_pages; }
    int page_index() const { return m_page_index; }
    bool dont_show_again() const { return m_dont_show_again; }
    /// The card's size for the current page.
    QSize card_size() const;

public Q_SLOTS:
    void closeButtonClicked() { fade_out(); }
    void okButtonClicked() { fade_out(); }
    void showAgainClicked(bool checked);
    void openLinkClicked();
    void updateLayout();
    void leftArrowClicked();
    void rightArrowClicked();

protected:
    void report_close() override;

private:
    void build();
    void turn_to(int index);
    void update_link_button();
    void load_image();
    void set_image(const QPixmap &picture, QSize target);
    void place_widgets() override;

    QPointer<server_connection_c> m_connection;
    QPointer<QNetworkReply> m_picture_reply;
    QList<page> m_pages;
    QPixmap m_placeholder;
    int m_page_index = 0;
    bool m_dont_show_again = false;

    QWidget *m_background = nullptr;
    QStackedWidget *m_stack = nullptr;
    zorvik_scaled_button_c *m_close = nullptr;
    QLabel *m_image = nullptr;
    zorvik_check_box_c *m_check = nullptr;
    zorvik_button_c *m_ok = nullptr;
    zorvik_button_c *m_link = nullptr;
    zorvik_scaled_button_c *m_left = nullptr;
    zorvik_scaled_button_c *m_right = nullptr;
};
