#pragma once
// One device family's line in the tray pop-up: the device's picture, name and model, its battery,
// a status mark with a notification, and the bar of the device's profiles.
#include "shared/device_interfaces.h"
#include "widgets/forms/form_base.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

class QLabel;
class QVariantAnimation;
class zorvik_scaled_button_c;
class system_tray_fm_c;

/// One badge of the profile bar; the entry paints it onto the bar and deletes it.
class profile_c : public QObject {
    Q_OBJECT
public:
    explicit profile_c(QWidget *canvas);
    ~profile_c() override;

    void animate_ring(double to);
    void animate_opacity(double to);
    void animate_rect(const QRectF &to);
    bool rect_animation_running() const;

    QWidget *canvas;
    int index = 0;
    QString name = QStringLiteral("01 - Profile");
    QImage image;
    QColor colour{253, 254, 62, 255};
    QRectF rect;
    double ring_width = 1.0;
    double opacity = 0.0;
    bool hovered = false;

private:
    QVariantAnimation *m_ring;
    QVariantAnimation *m_opacity;
    QVariantAnimation *m_rect;
};

class system_tray_device_fm_c : public QWidget, public form_base_c, public msg_observer_i {
    Q_OBJECT
public:
    system_tray_device_fm_c(system_tray_fm_c *tray, QWidget *parent);
    ~system_tray_device_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    u16 type() const { return m_type; }
    void set_type(u16 type);
    device_module_i *find_module() const;
    void update_from_module(device_module_i *module);
    void relayout() override;

    u16 state() const { return m_state; }
    int battery_level() const { return m_battery_level; }
    bool charging() const { return m_charging; }
    int current_profile() const { return m_current_profile; }
    bool expanded() const { return m_expanded; }
    const QList<profile_c *> &profile_items() const { return m_items; }

    profile_mgr_i *profile_mgr() const;
    void rebuild_profiles();
    void expand_profiles();
    void collapse_profiles();
    bool profile_animation_running() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private Q_SLOTS:
    void on_btn_expand_clicked();
    void on_btn_collapse_clicked();

private:
    void build();
    void paint_device();
    void paint_status();
    void paint_battery();
    void paint_profiles();
    void handle_profile_bar_event(QEvent *event);
    void open_device_page();
    void close_tray();

    system_tray_fm_c *m_tray;
    u16 m_type = 0;
    u16 m_state = 65535;
    QPixmap m_device_picture;
    QImage m_default_profile_image;
    QImage m_update_mark;
    QImage m_progress_mark;
    QImage m_battery_image;
    QImage m_charging_image;
    QList<u16> m_normal_states{0};
    QMap<qint16, QString> m_status_images;
    QVariantAnimation *m_rotation = nullptr;
    int m_angle = 0;
    int m_battery_level = 20;
    bool m_charging = false;
    int m_current_profile = 0;
    bool m_expanded = false;
    QList<profile_c *> m_items;
    bool m_pending_module_action = false;
    bool m_pending_show_window = false;
    bool m_pending_device_page = false;

    QWidget *m_top = nullptr;
    QWidget *m_device = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_notification = nullptr;
    QWidget *m_battery = nullptr;
    QWidget *m_status = nullptr;
    QWidget *m_profiles = nullptr;
    zorvik_scaled_button_c *m_expand = nullptr;
    zorvik_scaled_button_c *m_collapse = nullptr;
};
