#pragma once
// The card of one device type in the settings pages: picture, name, update status with its sign
// and button, an info button with the device's pop-up and an option button with the card's menu.
// The concrete cards say what the picture is, how the update state is found and what the two
// buttons do.
#include "shared/framework.h"
#include "shared/update_interfaces.h"
#include "widgets/forms/form_base.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class custom_widget_tooltip_c;
class device_context_menu_fm_c;
class device_mgr_settings_fm_c;
class elide_label_c;
class zorvik_button_c;
class zorvik_context_menu_c;
class zorvik_fade_button_c;
class device_module_i;

class module_panel_base_fm_c : public QWidget,
                               public form_base_c,
                               public auto_updater_listener_i,
                               public msg_observer_i {
    Q_OBJECT

public:
    /// Update states, as the status sign shows them.
    enum update_state {
        state_available = 0,
        state_current = 1,
        state_disconnected = 2,
        state_downloading = 3,
        state_installing = 4,
        state_previous_suite = 5,
    };

    module_panel_base_fm_c(device_mgr_settings_fm_c *page, QWidget *parent = nullptr);
    ~module_panel_base_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { form_base_c::release(); }
    void on_listener_mgr_destroyed(listener_mgr_i *mgr) override;

    virtual void init(u16 type, bool connected);

    u16 type() const { return m_type; }
    bool connected() const { return m_connected; }
    int update_state() const { return m_update_state; }
    QString image_path() const { return m_image_path; }
    QPixmap picture() const { return m_picture; }
    QMenu *menu() const;

    void set_update_state(int state, const QString &text, const QString &button_text = {},
                          const QString &icon_path = {});
    void relayout() override;
    void place_buttons();
    void build_info_tooltip();
    void build_module_menu();
    void build_uninstall_menu();
    void retranslate(u16 language) override;

    // auto_updater_listener_i
    void on_search_finished() override { refresh_update_state(); }
    void on_download_started() override { refresh_update_state(); }
    void on_download_finished(bool ok) override;
    void on_download_progress(int percent) override {}
    void on_update_finished() override { refresh_update_state(); }

    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    /// The install location of the previous suite ending in "/", or "".
    static QString find_previous_suite_folder();

public Q_SLOTS:
    void on_btn_update_clicked();
    void on_btn_option_clicked();
    void menu_action_clicked();
    void uninstall_clicked();
    void connect_to_orvex_clicked();

protected:
    virtual void load_image() = 0;
    virtual void refresh_update_state() = 0;
    virtual void update_clicked() = 0;
    virtual void option_clicked() = 0;

    device_module_i *module() const;
    /// Registers the card's text widgets; the concrete cards call it once they are built.
    void register_text_items();
    /// A device type other than the suite's is connected but its module is not loaded.
    bool module_not_loaded() const;
    /// Opens the card's menu under the option button.
    void popup_menu();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    QWidget *m_logo = nullptr;
    QWidget *m_version_content = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_second_line = nullptr;
    zorvik_fade_button_c *m_info = nullptr;
    zorvik_fade_button_c *m_option = nullptr;
    QWidget *m_status_sign = nullptr;
    elide_label_c *m_description = nullptr;
    zorvik_button_c *m_update = nullptr;

    QPointer<device_mgr_settings_fm_c> m_page;
    u16 m_type = 1;
    bool m_connected = true;
    QString m_image_path;
    QPixmap m_picture;
    QColor m_card_color{255, 255, 255, 255};
    int m_update_state = state_current;
    QString m_status_text;

private:
    void build();
    /// The area right of the picture: the text area over the update button.
    void build_version_area(QWidget *version);
    /// The name, version, info and option buttons, status sign and description in the text area.
    void build_version_labels();
    zorvik_button_c *build_update_button(QWidget *version);
    void paint_status_sign();
    void clear_menu();
    QAction *add_menu_action(const QString &text, const QString &icon, int id, void (module_panel_base_fm_c::*slot)());
    bool transfer_possible() const;

    double m_hover = 0;
    int m_rotation = 0;
    QVariantAnimation *m_hover_animation = nullptr;
    QVariantAnimation *m_rotation_animation = nullptr;
    zorvik_context_menu_c *m_menu = nullptr;
    QPointer<custom_widget_tooltip_c> m_tooltip;
    QPointer<device_context_menu_fm_c> m_popup;
    listener_mgr_i *m_updater_listeners = nullptr;

    friend class module_panel_fm_c;
    friend class orvex_panel_fm_c;
};
