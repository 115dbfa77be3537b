#pragma once
// A key function that sorts a measure into levels and shows the light of the level it falls in:
// the level table with its settings group, the level panel's setters with their usage records,
// and the key that follows each move of the level.
#include "quickdeck/core/quickdeck_func_base.h"
#include "quickdeck/levels/level_table.h"

class level_func_c : public quickdeck_func_base_c, public quickdeck_perf_fm_owner_i {
public:
    void *query_interface(const iid &asked) override { return quickdeck_func_base_c::query_interface(asked); }
    void release() override { delete this; }

    void load_settings(QString path) override;
    void save_settings(QString path) override;
    void reset() override;
    /// The light of the current level; without one, fully lit in opaque black.
    int effect() override;
    int speed() override;
    int brightness() override;
    QColor color() override;
    int display_option() override { return m_display_option; }

    // quickdeck_perf_fm_owner_i
    void set_monitor_type(int) override {}
    void set_level_enabled(int level, bool on) override;
    void set_level_threshold(int level, int percent) override;
    void set_level_effect(int level, int effect) override;
    void set_level_speed(int level, int speed) override;
    void set_level_brightness(int level, int brightness) override;
    void set_level_color(int level, QColor color) override;
    void set_display_option(int option) override;

    /// The levels in use.
    const level_table &table() const { return m_rows[m_row]; }
    const level_table &table(int row) const { return m_rows[row]; }
    int value() const { return m_value; }
    /// The level of the value now; -1 for none, also when the level found is disabled (but for
    /// level 0 where every level is off and `m_floor_when_all_off` is set).
    int current_level() const;

protected:
    level_func_c(const level_table &defaults, level_table::bound kind);
    /// A function whose measure can be one of several, each with levels of its own: `rows`
    /// holds their defaults, the first in use.
    level_func_c(const QList<level_table> &rows, level_table::bound kind);
    ~level_func_c() override;

    virtual QString group() = 0;
    /// The keys of a row's levels in the settings group.
    virtual const level_keys &row_keys(int) const { return plain_level_keys(); }
    /// Reads and writes what the function keeps in its group besides the levels.
    virtual void load_more(const settings_file &, const QString &) {}
    virtual void save_more(settings_file &, const QString &) const {}
    int row() const { return m_row; }
    /// Puts another row of levels in use; an index outside the rows takes the first.
    void select_row(int row) { m_row = row >= 0 && row < m_rows.size() ? row : 0; }
    /// The target of the usage records of a level's changes.
    virtual QString level_name(int level) = 0;

    /// A new value of the measure: the key follows when it moves to another level.
    void take_value(int value);
    /// Keeps a value that shows no level of its own; the next value that does is shown.
    void store_value(int value);
    /// The key shows the current value again, whichever level it showed: after a start.
    void show_current_level() { show_value(); }
    /// After a change of the settings: they are saved, and the key shows the current value.
    void refresh_level();
    /// Lights the key in the level's look, or takes it out of its effect and shows black when the
    /// level is none or disabled.
    void show_level(int level);
    /// Shows the current value; by default its level.
    virtual void show_value() { show_level(current_level()); }

    /// With every level off, a value at or above the top bound is level 0's, shown in its look.
    bool m_floor_when_all_off = false;
    /// A level's effect set again to the same one is stored and shown like a change.
    bool m_effect_always_applies = false;
    /// The panel's setters take changes only from a panel on the screen.
    bool m_changes_need_shown_panel = false;
    /// Whether the panel's setters take a change now.
    bool takes_changes() const { return !m_changes_need_shown_panel || panel_shown(); }

private:
    template <class T>
    void change(int level, T level_look::*member, T value);

    QList<level_table> m_rows;
    const QList<level_table> m_defaults;
    int m_row = 0;
    const level_table::bound m_bound;
    int m_display_option = 0;
    int m_value = 0;
    /// The level that the key was last given; -2 before the first.
    int m_shown_level = -2;
};
