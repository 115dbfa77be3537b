#pragma once
// What the overlays that move devices between the previous suite and this one share: the page
// stack with the processing, failure and success pages, the request through message 38, the
// answer of message 39 and the closing, with the help page opened once the overlay has gone.
#include "shared/framework.h"
#include "widgets/overlays/overlay_form.h"
#include "widgets/overlays/overlay_owner.h"
#include "widgets/overlays/progress_pages.h"

#include <QList>
#include <optional>

class QLabel;
class QStackedWidget;
class QTimer;
class zorvik_button_c;
class migration_overlay_base_fm_c;

/// Told once a migration or transfer-back overlay has closed; the owner deletes it later.
class migration_overlay_owner_i : public overlay_owner_c {
public:
    virtual void on_overlay_closed(migration_overlay_base_fm_c *overlay) = 0;

protected:
    ~migration_overlay_owner_i() = default;
};

/// The answer of message 39.
struct migration_reply {
    bool ok = true;
    qint16 error = 0;
    QList<qint16> types;
};

/// Missing fields keep their defaults; a list cut short keeps the types read whole.
migration_reply read_migration_reply(const QByteArray &payload);

class migration_overlay_base_fm_c : public overlay_form_c, public msg_observer_i {
    Q_OBJECT

public:
    /// The success page stays this long.
    static constexpr int close_ms = 1000;

    ~migration_overlay_base_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { form_base_c::release(); }
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    QWidget *current_page() const;
    int rotation_angle() const { return m_stack->turning()->angle(); }

protected:
    migration_overlay_base_fm_c(migration_overlay_owner_i *owner, QWidget *parent);

    /// Builds the card `wg_content` of that size with its page stack: `start`, then the
    /// processing, failure and success pages with the given texts. Run once by the constructor
    /// of the derived form, which builds its start page first.
    void build_pages(QSize card, QWidget *start, const QString &finish_description);
    /// The start page's Cancel and Transfer: one fades out, the other sends the request.
    void set_start_buttons(zorvik_button_c *cancel, zorvik_button_c *transfer);
    /// With the start page's buttons.
    void register_page_texts();
    /// The translated texts of the three shared pages.
    void retranslate_pages(u32 finish_description_text);
    /// The buttons' widths, measured in `font`.
    void relayout_pages(const QFont &font);
    /// The three shared pages' marks, titles, descriptions and the failure page's buttons; the
    /// processing page's description goes `processing_gap` below its title.
    void place_pages(int processing_height, int processing_gap);

    QWidget *content() const { return m_stack->content(); }
    QStackedWidget *pages() const { return m_stack->pages(); }
    QWidget *start_page() const { return m_stack->start(); }
    zorvik_button_c *make_cancel_button(QWidget *page, const QString &name, const QString &text);
    zorvik_button_c *make_confirm_button(QWidget *page, const QString &name, const QString &text);

    /// Posts what the request needs: message 38, and whatever precedes it.
    virtual void send_request() = 0;
    /// Turns an answer into the success or failure page.
    virtual void take_reply(const migration_reply &reply) = 0;
    /// The success page has stayed its time.
    virtual void close_after_success() = 0;
    /// Puts the card and its pages where `card_geometry` says, then their widgets.
    void place_card();

    void show_processing();
    void show_final();
    /// With the description of that text id; 0 keeps the description it has.
    void show_failure(u32 description_text);
    /// Closes at once, without fading: the owner is told and the host lets the form go.
    void close_now();

    void report_close() override;
    void on_faded_out() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    /// Where the card lies in the overlay: by default centred at its own size.
    virtual QRect card_geometry() const;
    virtual void place_widgets() = 0;

private Q_SLOTS:
    void on_btn_cancel_clicked();
    void on_btn_transfer_clicked();
    void on_btn_cancel_2_clicked();
    void on_btn_help_clicked();
    void on_btn_try_again_clicked();
    void on_tabWidget_currentChanged(int index);

private:
    std::optional<progress_pages_c> m_stack;
    QWidget *m_failed = nullptr;
    QWidget *m_warning = nullptr;
    // Processing, failure and success pages.
    QLabel *m_titles[3] = {};
    QLabel *m_descriptions[3] = {};
    zorvik_button_c *m_cancel = nullptr;
    zorvik_button_c *m_transfer = nullptr;
    zorvik_button_c *m_cancel_2 = nullptr;
    zorvik_button_c *m_help = nullptr;
    zorvik_button_c *m_try_again = nullptr;
    QTimer *m_close_timer = nullptr;
    bool m_subscribed = false;
    bool m_open_help_after_close = false;
};
