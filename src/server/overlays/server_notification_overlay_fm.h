#pragma once
// The content server's plain notices, one page each, stepped through with OK ("Next" until the last
// page). It waits in the overlay queue; "Don't show again" tells the owner to mark them read.
#include "widgets/overlays/overlay_owner.h"
#include "widgets/overlays/queued_overlay_form.h"

class QStackedWidget;
class zorvik_button_c;
class zorvik_check_box_c;
class zorvik_scaled_button_c;

class server_notification_overlay_owner_i : public overlay_owner_c {
public:
    /// After the fade-out, and once more from the overlay's destructor.
    virtual void on_server_notification_overlay_close(bool f_stop_show) = 0;

protected:
    ~server_notification_overlay_owner_i() = default;
};

class server_notification_overlay_fm_c : public queued_overlay_form_c {
    Q_OBJECT

public:
    explicit server_notification_overlay_fm_c(server_notification_overlay_owner_i *owner, QWidget *parent = nullptr);
    /// Tells the queue and the owner once more.
    ~server_notification_overlay_fm_c() override;

    /// A page with the title in capitals and the description as rich text.
    void add_page(const QString &title, const QString &description, const QString &unused = {});
    /// Centres the panel, between 300 and 400 high, and places the buttons.
    void update_layout();
    int page_count() const;
    int current_page() const;
    bool stop_show() const { return m_stop_show; }

    void show_overlay() override;

    void retranslate(u16 language) override;
    void relayout() override;

public Q_SLOTS:
    void on_btn_close_clicked() { fade_out(); }
    void on_btn_ok_clicked();
    void on_cb_show_again_clicked(bool f_checked) { m_stop_show = f_checked; }

protected:
    void place_widgets() override { update_layout(); }
    void report_close() override;

private:
    void build();

    bool m_stop_show = false;
    QWidget *m_background = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_bottom = nullptr;
    zorvik_button_c *m_ok = nullptr;
    zorvik_scaled_button_c *m_close = nullptr;
    zorvik_check_box_c *m_show_again = nullptr;
};
