#pragma once
// The program's main window: title bar with the window buttons, a side bar with the shown device's
// bookmarks and the plug-in buttons, and a content area with the device tiles or one device's page.
#include "mainwindow/overlay/overlay.h"
#include "mainwindow/tiles/module_layoutor.h"
#include "shared/device_interfaces.h"
#include "shared/services.h"
#include "widgets/forms/form_base.h"
#include "widgets/forms/frameless_window.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <memory>

class general_settings_mgr_i;
class QPropertyAnimation;
class QStackedWidget;
class banner_bar_c;
class orvex_overlay_i;
class mini_tooltip_c;
class notify_center_btn_c;
class process_fm_c;
class zorvik_colorize_button_c;
class zorvik_fade_button_c;
class zorvik_tab_c;

class orvex_kernel_fm_c : public frameless_window_c,
                          public form_base_c,
                          public module_mgr_listener_i,
                          public msg_observer_i {
    Q_OBJECT

public:
    /// Custom events that the form posts to itself.
    static constexpr int relayout_event = QEvent::User + 1000;
    static constexpr int show_device_page_event = QEvent::User + 1001;
    static constexpr int relayout_delay_ms = 100;

    explicit orvex_kernel_fm_c(interface_i *kernel, QWidget *parent = nullptr);
    ~orvex_kernel_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    // module_mgr_listener_i
    void on_module_loaded(u16 type) override;
    void on_module_unloading(u16 type) override;
    void on_module_unloaded(u16 type) override;
    void on_module_request(u16) override {}

    // msg_observer_i
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    // What the kernel forwards to the form.
    void show_centered();
    void set_notification_count(u32 count);
    notify_center_btn_c *bell() const { return m_bell; }
    process_fm_c *status_line() const { return m_status_line; }
    mini_tooltip_c *close_tooltip() const { return m_close_tooltip.get(); }
    QRect control_buttons_geometry() const;
    QWidget *overlay_area_widget() const { return m_overlay_area; }
    QRect overlay_area_geometry() const;
    QSize device_tab_size() const;
    QWidget *module_content_widget() const { return m_module_content; }
    orvex_overlay_i *overlay_host(bool create);
    void forget_overlay_host() { m_overlay_host = nullptr; }

    u16 shown_device_type() const { return m_shown_type; }
    module_layoutor_c *layoutor() const { return m_layoutor.get(); }
    /// A relayout of the device tiles has been asked for and waits for its quiet 100 ms.
    bool relayout_pending() const { return m_relayout_timer.isActive(); }
    void show_device_page(u16 type, u16 page);
    void back_to_main_page();
    void build_side_bar();
    void close_plugin_pages();
    /// Reads the banner file again and shows the banners that are still running.
    void reload_banners();
    banner_bar_c *banner_bar() const { return m_banner_bar; }

    void retranslate(u16 language) override;
    /// The application's tooltips take the font of the current language.
    void relayout() override { apply_tooltip_font(); }
    void apply_tooltip_font();

Q_SIGNALS:
    /// The window was closed; the kernel destroys it.
    void closed();

public Q_SLOTS:
    /// The account buttons, hidden: each makes the outside login service and calls it; nothing
    /// happens when no library offers one.
    void on_btn_send_logout_clicked();
    void on_btn_send_login_clicked();
    void module_device_layout_timer_triggered();
    void module_control_button_clicked();
    void on_btn_close_clicked();
    void on_btn_minimized_clicked();
    void on_btn_maximized_clicked();
    void on_btn_back_clicked() { back_to_main_page(); }
    void notify_center_btn_clicked();
    void plugin_mgr_button_clicked();
    void plugin_button_clicked();
    void general_settings_button_clicked();
    void on_wg_tabwidget_currentChanged(int f_index);
    void on_buttons_tab_selectingTabChanged(int f_tab, ushort f_id);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    void setup_ui();
    QWidget *make_title_bar();
    QWidget *make_logo_area();
    QWidget *make_window_buttons();
    QWidget *make_side_bar();
    QWidget *make_content();
    QWidget *make_main_page();
    void make_fades();
    QPropertyAnimation *make_fade_animation(QWidget *widget);
    void fade_in_page(QWidget *page);
    std::unique_ptr<mini_tooltip_c> make_busy_tooltip(QWidget *target);
    void update_maximize_button();
    void post_resized();
    void request_relayout();
    void rebuild_bookmarks(bool select_first);
    device_module_i *find_module(u16 type) const;
    module_mgr_i *module_mgr() const;
    plugin_mgr_i *plugin_mgr() const;
    general_settings_mgr_i *settings_mgr() const;
    /// Messages 19, 41 and 96: the settings window at the first page of that id; false when there
    /// is none.
    bool open_settings_page(unsigned page_id);
    zorvik_colorize_button_c *make_side_bar_button(int y, const QString &icon);
    /// The side bar's tooltips in the current language, for a column that is not rebuilt.
    void retitle_side_bar();

    interface_i *m_kernel = nullptr;
    u16 m_shown_type = 0;
    QTimer m_relayout_timer;
    QPointer<overlay_fm_c> m_overlay_host;
    std::unique_ptr<module_layoutor_c> m_layoutor;
    /// The hints on the close button and the bell while a device module is busy.
    std::unique_ptr<mini_tooltip_c> m_close_tooltip;
    std::unique_ptr<mini_tooltip_c> m_bell_tooltip;

    /// Hidden: it only carries the tooltips' font.
    QWidget *m_tooltip_font = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_overlay_area = nullptr;
    QWidget *m_module_content = nullptr;
    QWidget *m_controls = nullptr;
    QWidget *m_back_area = nullptr;
    QWidget *m_device_controls = nullptr;
    QWidget *m_device_tab = nullptr;
    QWidget *m_layout_tab = nullptr;
    QWidget *m_devices_content = nullptr;
    QWidget *m_process_area = nullptr;
    QWidget *m_notification_button = nullptr;
    QStackedWidget *m_pages = nullptr;
    banner_bar_c *m_banner_bar = nullptr;
    zorvik_tab_c *m_bookmarks = nullptr;
    notify_center_btn_c *m_bell = nullptr;
    process_fm_c *m_status_line = nullptr;
    zorvik_fade_button_c *m_back = nullptr;
    zorvik_colorize_button_c *m_minimize = nullptr;
    zorvik_colorize_button_c *m_maximize = nullptr;
    zorvik_colorize_button_c *m_close = nullptr;
    QPropertyAnimation *m_back_fade = nullptr;
    QPropertyAnimation *m_controls_fade = nullptr;
};
