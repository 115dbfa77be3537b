#pragma once
// The card of one outside application that a Quickdeck function works with: its icon and name,
// and one button, to set the application up (or to visit its web site while it is not installed)
// or to remove its set-up. A click on the card chooses the application.
#include "widgets/forms/form_base.h"

#include <QWidget>

class QLabel;
class QVariantAnimation;
class third_party_app_function_i;
class quickdeck_mgr_i;
class zorvik_colorize_button_c;

/// What the card tells its editor.
class third_party_app_panel_owner_i {
public:
    virtual void app_panel_clicked(int app_id) = 0;

protected:
    ~third_party_app_panel_owner_i() = default;
};

/// The plug-in's manager through the host; null when a link is missing.
quickdeck_mgr_i *get_quickdeck_mgr();

class third_party_app_panel_c : public QWidget, public form_base_c, public msg_observer_i {
    Q_OBJECT

public:
    static constexpr int background_ms = 200;

    explicit third_party_app_panel_c(third_party_app_panel_owner_i *owner, QWidget *parent = nullptr);
    ~third_party_app_panel_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { form_base_c::release(); }
    void on_msg_notify(u32 msg_id, QByteArray payload) override;
    void retranslate(u16 language) override;
    void relayout() override;

    void set_app_id(int app_id);
    int app_id() const { return m_app_id; }
    void set_background_hidden(bool hidden);
    bool background_hidden() const { return m_background_hidden; }
    int background_alpha() const { return m_background_alpha; }

    /// The picture name of an app: its words capitalised and joined by "_", with nothing but
    /// letters, digits and "_" kept.
    static QString icon_key(const QString &app_name);
    /// Whether the desktop may open the address: http and https only.
    static bool is_web_address(const QUrl &address);

public Q_SLOTS:
    void on_btn_setup_clicked();
    void on_btn_remove_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    third_party_app_function_i *app() const;
    void refresh_app();
    void refresh_buttons();
    void place_buttons();
    void paint_background();

    third_party_app_panel_owner_i *m_owner;
    int m_app_id = 0;
    bool m_background_hidden = false;
    int m_background_alpha = 153;
    QVariantAnimation *m_alpha_animation = nullptr;

    QWidget *wg_main = nullptr;
    QWidget *wg_icon = nullptr;
    QLabel *lb_app_name = nullptr;
    zorvik_colorize_button_c *btn_setup = nullptr;
    zorvik_colorize_button_c *btn_remove = nullptr;
};
