#pragma once
// The editor of a key's levels or states, as its table lays it out: for each level an on/off
// switch, a title, a button with the level's colour that opens its light, and a threshold set with
// a slider and a spin box that follow each other. Neighbouring thresholds stay strictly ordered:
// a committed threshold bounds the levels beside it, and every bound lies inside the scale. The
// setters show values and never tell the owner; only the user's edits reach it.
#include "quickdeck/level_editors/level_editor_table.h"
#include "quickdeck/panels/editor_seam.h"
#include "widgets/forms/form_base.h"

#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QGridLayout;
class QStackedWidget;
class color_chevron_button_c;
class elide_label_c;
class zorvik_combobox_c;
class zorvik_slider_c;
class zorvik_switch_box_c;

class level_editor_fm_c : public QWidget, public form_base_c, public level_editor_view_i {
    Q_OBJECT

public:
    ~level_editor_fm_c() override;

    // level_editor_view_i. A type or level outside the table is ignored.
    QWidget *widget() override { return this; }
    /// Shows the page of the type, 1 for temperature and 0 for anything else.
    void set_monitor_type(int type) override;
    void set_level_enabled(int type, int level, bool on) override;
    /// Sets the level's slider and spin box, each within its bounds, and bounds the neighbours by
    /// the value given; the top level bounds none.
    void set_level_threshold(int type, int level, int value) override;
    void set_level_color(int type, int level, QColor color) override;
    /// Opaque white for a type or level outside the table.
    QColor level_color(int type, int level) override;
    /// The card's app is the table's.
    void set_app_id(int) override {}

    /// Without a type: the levels of the first.
    void set_level_enabled(int level, bool on) { set_level_enabled(0, level, on); }
    void set_level_threshold(int level, int value) { set_level_threshold(0, level, value); }
    void set_level_color(int level, QColor color) { set_level_color(0, level, color); }
    QColor level_color(int level) { return level_color(0, level); }

    void retranslate(u16 language) override;

    int monitor_type() const { return m_type; }
    const level_editor_table &table() const { return m_table; }

protected:
    level_editor_fm_c(const level_editor_table &table, qdf_level_editor_owner_i *owner, QWidget *parent);

private:
    struct level_widgets {
        zorvik_switch_box_c *on_off;
        elide_label_c *title;
        color_chevron_button_c *chevron;
        QWidget *threshold_row = nullptr;
        QLabel *minimum = nullptr, *maximum = nullptr, *unit = nullptr;
        zorvik_slider_c *slider = nullptr;
        QDoubleSpinBox *spin_box = nullptr;
    };

    void setup_form();
    QWidget *heading_row(const char *row_name, const level_editor_table::text &text, QWidget *parent);
    QWidget *build_page(int type, QWidget *parent);
    void build_level(int type, int index, QWidget *page, QGridLayout *grid, int row);
    void build_threshold_row(level_widgets &widgets, const level_editor_table::level &level, QWidget *page);
    void build_selector(QWidget *parent, QGridLayout *grid);
    void init_text_items();

    level_widgets *find(int type, int level);
    void show_enabled(level_widgets &widgets, bool on);
    void commit(int type, int level, double value);
    /// Bounds the levels beside `level` by its threshold `value`.
    void bound_neighbours(int type, int level, int value);
    void show_page(int type);

    const level_editor_table &m_table;
    qdf_level_editor_owner_i *m_owner;
    QList<QList<level_widgets>> m_levels;
    struct translated {
        QLabel *label;
        u32 id;
        bool plain;
    };
    QList<translated> m_texts;
    zorvik_combobox_c *m_selector = nullptr;
    QStackedWidget *m_pages = nullptr;
    int m_type = 0;
};

/// The editor of a panel of the kind; null for the streaming panel, whose editor is another.
level_editor_view_i *create_level_editor(level_panel_kind kind, qdf_level_editor_owner_i *owner);
