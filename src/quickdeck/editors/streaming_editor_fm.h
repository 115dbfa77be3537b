#pragma once
// The streaming key's editor: the streaming application that the key follows, chosen from a
// list that drops down, the key's streaming light switched on or off, and the way to its light
// settings. The three switches show one setting and move together.
#include "quickdeck/apps_ui/third_party_app_panel.h"
#include "quickdeck/panels/editor_seam.h"
#include "widgets/forms/form_base.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QStackedWidget;
class QVariantAnimation;
class color_chevron_button_c;
class zorvik_switch_box_c;

class streaming_editor_fm_c : public QWidget,
                              public form_base_c,
                              public third_party_app_panel_owner_i,
                              public msg_observer_i,
                              public level_editor_view_i {
    Q_OBJECT

public:
    static constexpr int animation_ms = 200;
    static constexpr int closed_height = 112;

    explicit streaming_editor_fm_c(streaming_eitor_owner_i *owner, QWidget *parent = nullptr);
    ~streaming_editor_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { form_base_c::release(); }
    void on_msg_notify(u32 msg_id, QByteArray payload) override;
    void retranslate(u16 language) override;
    void app_panel_clicked(int app_id) override;

    // level_editor_view_i: the streaming key has one setting, level 0 of type 0.
    QWidget *widget() override { return this; }
    void set_monitor_type(int) override {}
    void set_level_enabled(int, int, bool on) override { set_enabled(on); }
    void set_level_threshold(int, int, int) override {}
    void set_level_color(int, int, QColor color) override { set_color(color); }
    QColor level_color(int, int) override { return m_color; }
    void set_app_id(int app_id) override;

    void set_color(const QColor &color);
    /// Shows the setting on every switch without telling the owner.
    void set_enabled(bool on);

    unsigned app_id() const { return m_app_id; }
    bool expanded() const { return m_expanded; }
    double dropdown_rotation() const { return m_rotation; }
    const QList<third_party_app_panel_c *> &app_panels() const { return m_panels; }
    const QList<color_chevron_button_c *> &chevrons() const { return m_chevrons; }

public Q_SLOTS:
    void on_switch_twitch_streaming_checkedStatusChanged(bool onoff);
    void on_switch_obs_streaming_checkedStatusChanged(bool onoff);
    void on_sb_twitch_port_editingFinished();
    void streaming_detail_clicked();
    void on_switch_streamlabs_streaming_checkedStatusChanged(bool onoff);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setup_form();
    /// The panel of assigned apps with its drop-down button.
    void build_app_panel(QWidget *center);
    /// The pages of the three streaming apps; the twitch page holds the row of its connection port.
    void build_obs_tab();
    void build_twitch_tab();
    QWidget *build_port_row();
    void build_streamlabs_tab();
    QWidget *header(const QString &name, QLabel *&label, const QString &label_name, const QString &text);
    QWidget *function_row(const QString &name, zorvik_switch_box_c *&toggle, const QString &switch_name,
                          QWidget *&label, const QString &label_name, bool elided, QWidget *&placeholder,
                          const QString &placeholder_name);
    QWidget *page(const QString &name, const QList<QWidget *> &rows);
    color_chevron_button_c *add_chevron(QWidget *placeholder);
    /// A switch moved by the user: every switch, label and chevron follows, and the owner hears it once.
    void switch_changed(zorvik_switch_box_c *source, bool on);
    /// Moves every switch to the setting and enables the labels and chevrons with it.
    void show_enabled(bool on);
    /// The page of the app, made current when `current`; its switch follows the app's set-up.
    void show_app_page(int app_id, bool current);
    void show_obs_page(bool current);
    void show_streamlabs_page(bool current);
    void place_panels(bool animated, bool opening);
    void paint_dropdown();

    streaming_eitor_owner_i *m_owner;
    QImage m_dropdown;
    double m_rotation = 0.0;
    double m_dropdown_opacity = 0.5;
    double m_dropdown_scale = 1.0;
    QVariantAnimation *m_opacity_animation = nullptr;
    QVariantAnimation *m_scale_animation = nullptr;
    unsigned m_app_id = 4097;
    bool m_expanded = false;
    QColor m_color{255, 0, 0};
    QList<zorvik_switch_box_c *> m_switches;
    QList<color_chevron_button_c *> m_chevrons;
    QList<third_party_app_panel_c *> m_panels;

    QWidget *wg_app_panel = nullptr;
    QWidget *wg_app_panel_container = nullptr;
    QWidget *wg_dropdown_btn = nullptr;
    QStackedWidget *tabWidget = nullptr;
    QWidget *tab_obs = nullptr, *tab_twitch = nullptr, *tab_streamlabs = nullptr;
    QLabel *lb_assigned_apps = nullptr, *lb_obs_productivities = nullptr, *lb_twitch_general_setting = nullptr,
           *lb_twitch_connection_port = nullptr, *lb_twitch_productivities = nullptr,
           *lb_streamlabs_productivities = nullptr;
    QWidget *lb_streaming = nullptr, *lb_twitch_streaming = nullptr, *lb_streamlabs_streaming = nullptr;
    zorvik_switch_box_c *switch_obs_streaming = nullptr, *switch_twitch_streaming = nullptr,
                        *switch_streamlabs_streaming = nullptr;
    QWidget *wg_obs_streaming_btn = nullptr, *wg_twitch_streaming_btn = nullptr, *wg_streamlabs_streaming_btn = nullptr;
    QDoubleSpinBox *sb_twitch_port = nullptr;
};
