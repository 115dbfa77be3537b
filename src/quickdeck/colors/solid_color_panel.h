#pragma once
// The colour picker of a function's light: a saturation and value canvas with a hue bar, a
// brightness bar, the colour as hexadecimal or as red, green and blue, and the saved colours,
// which it alone changes and saves a second after the last change.
#include "quickdeck/colors/saved_color_store.h"
#include "quickdeck/panels/editor_seam.h"
#include "widgets/forms/form_base.h"

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class zorvik_combobox_c;
class zorvik_context_menu_c;
class zorvik_fade_button_c;
class zorvik_hex_spinbox_c;

class solid_color_panel_c : public QWidget, public form_base_c {
    Q_OBJECT

public:
    static constexpr int save_delay_ms = 1000;
    static constexpr int palette_places = 14;

    solid_color_panel_c(solid_color_panel_owner_i *owner, QWidget *parent = nullptr);
    ~solid_color_panel_c() override;

    void retranslate(u16 language) override;

    /// Shows the colour, its alpha as the brightness, without telling the owner.
    void set_color(const QColor &color);
    double hue() const { return m_hue; }
    double saturation() const { return m_saturation; }
    double value() const { return m_value; }
    int brightness() const { return m_brightness; }
    QColor current_color() const { return m_current; }
    const saved_color_store_c &saved() const { return *m_saved; }
    QWidget *swatch_area() const { return wg_saved_colors_content; }
    zorvik_context_menu_c *context_menu() const { return m_menu; }
    QTimer *save_timer() { return &m_save_timer; }
    /// Opens the menu of swatch `i`, as a right click on it does.
    void open_context_menu(int i);

public Q_SLOTS:
    void on_cb_value_type_currentIndexChanged(int index);
    void on_sb_r_valueChanged(int value);
    void on_sb_g_valueChanged(int value);
    void on_sb_b_valueChanged(int value);
    void on_sb_color_hex_valueChanged(int value);
    void on_btn_add_color_clicked();
    void reset_color_clicked();
    void duplicate_color_clicked();
    void delete_color_clicked();
    void save_colors_timer_triggered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// What a handle of the canvas or a bar is doing.
    struct handle_state {
        bool dragging = false;
        bool hovered = false;
        double outline = 2.0;
        double radius = 7.0;
    };
    enum class control { canvas, hue, brightness };

    void setup_form();
    QWidget *build_properties();
    /// The colour swatch with the hue and brightness sliders.
    QWidget *build_sliders(QWidget *properties);
    /// The choice of HEX or RGB and the entries of each.
    QWidget *build_values(QWidget *properties);
    void build_hex_entry();
    void build_rgb_entry();
    QWidget *build_saved_colors();
    void take_hsv(const QColor &color);
    void show_rgb_entries();
    void repaint_controls();
    void emit_color();
    /// A value typed for red (0), green (1) or blue (2).
    void rgb_entry(int channel, int value);

    QRectF canvas_inner() const;
    QRectF track(QWidget *bar) const;
    QRectF handle_rect(control which) const;
    QWidget *widget_of(control which) const;
    handle_state &state_of(control which);
    void pick(control which, const QPointF &at);
    bool handle_event(control which, QEvent *event);
    void animate_handle(control which, double handle_state::*member, double from, double to);
    void paint_canvas();
    void paint_bar(control which);
    void paint_preview();
    void paint_swatch_area();
    bool swatch_area_event(QEvent *event);
    void press_preview();
    void press_swatch(const QPoint &at);
    void layout_swatches();
    void changed_saved_list();
    /// The swatch that the sending menu action names, or -1.
    int action_index() const;

    solid_color_panel_owner_i *m_owner;
    double m_hue = 0, m_saturation = 0, m_value = 0;
    QColor m_current{84, 51, 255};
    int m_brightness = 255;
    std::unique_ptr<saved_color_store_c> m_saved;
    zorvik_context_menu_c *m_menu = nullptr;
    QTimer m_save_timer;
    handle_state m_canvas, m_hue_handle, m_brightness_handle;

    QWidget *wg_content = nullptr;
    QWidget *wg_canvas = nullptr;
    QWidget *wg_color_widget = nullptr;
    QWidget *wg_hue_slider = nullptr;
    QWidget *wg_brightness_slider = nullptr;
    zorvik_combobox_c *cb_value_type = nullptr;
    QStackedWidget *tabWidget = nullptr;
    QWidget *wg_hex = nullptr;
    QWidget *wg_rgb = nullptr;
    QLabel *lb_hashtag = nullptr;
    zorvik_hex_spinbox_c *sb_color_hex = nullptr;
    QSpinBox *sb_r = nullptr;
    QSpinBox *sb_g = nullptr;
    QSpinBox *sb_b = nullptr;
    QLabel *lb_saved_colors = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *wg_saved_colors_content = nullptr;
    zorvik_fade_button_c *btn_add_color = nullptr;
};
