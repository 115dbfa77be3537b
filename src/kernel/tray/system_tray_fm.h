#pragma once
// The small window that opens at the tray icon on a right click: one entry for each present
// device family, and the actions to open the main window or to quit.
#include "shared/device_interfaces.h"
#include "widgets/forms/form_base.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPoint>
#include <optional>

class MainWindow;
class QScrollArea;
class mini_tooltip_c;
class orvex_kernel_c;
class system_tray_device_fm_c;
class zorvik_colorize_button_c;

class system_tray_fm_c : public QDialog, public form_base_c, public module_mgr_listener_i {
    Q_OBJECT
public:
    static constexpr int entry_pitch = 180;

    system_tray_fm_c(MainWindow *owner, orvex_kernel_c *kernel, QWidget *parent = nullptr);
    ~system_tray_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    /// Places the pop-up against the anchor and runs it; returns when it closes.
    void show_at(const QPoint &anchor);
    void refresh_devices();
    void update_quit_state();
    void place();

    const QList<system_tray_device_fm_c *> &entries() const { return m_entries; }
    void retranslate(u16 language) override;

    void on_module_loaded(u16 type) override;
    void on_module_unloading(u16) override {}
    void on_module_unloaded(u16 type) override;
    void on_module_request(u16) override {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private Q_SLOTS:
    void on_btn_launch_clicked();
    void on_btn_quit_clicked();
    void on_btn_minimized_clicked();

private:
    void build();
    /// The pop-up's rows, top to bottom: the title bar, the list of devices and the two actions.
    QWidget *build_header(QWidget *content);
    QWidget *build_device_list(QWidget *content);
    QWidget *build_actions(QWidget *content);
    void open_main_window();
    void lay_out_entries();

    MainWindow *m_owner;
    orvex_kernel_c *m_kernel;
    mini_tooltip_c *m_quit_tooltip = nullptr;
    std::optional<QPoint> m_anchor;
    QList<system_tray_device_fm_c *> m_entries;
    QDateTime m_created;
    bool m_refreshing = false;

    QWidget *m_top = nullptr;
    QWidget *m_contents = nullptr;
    QScrollArea *m_scroll = nullptr;
    zorvik_colorize_button_c *m_quit = nullptr;
    zorvik_colorize_button_c *m_launch = nullptr;
    zorvik_colorize_button_c *m_minimized = nullptr;
};

/// Sends one click event of the usage analytics, named after the product type.
void send_usage_event(u16 type, QString category_suffix, QString action, const QString &old_value,
                      const QString &new_value, QString extra);
