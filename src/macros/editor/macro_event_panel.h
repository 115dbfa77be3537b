#pragma once
// The panel on which a macro's events are drawn: key tiles in wrapped rows, the delay after each
// with its plus circle, group outlines around chords. It places, paints and highlights them,
// edits a delay in place and tells the editor where the user asked for a menu.
#include "macros/events/macro_event_list.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QMap>
#include <QRegion>
#include <QWidget>

class QPainter;
class QSpinBox;
class QTimer;
class QSvgRenderer;
class macro_recording_options_i;

class macro_event_panel_c : public QWidget {
    Q_OBJECT
public:
    macro_event_panel_c(macro_event_list_c &events, macro_recording_options_i &options, QWidget *parent);
    ~macro_event_panel_c() override;

    void set_edit_mode(bool on) { m_edit_mode = on; }
    bool edit_mode() const { return m_edit_mode; }
    void set_fonts(const QFont &key_font, const QFont &delay_font);
    void set_key_prints(const QMap<quint8, QString> &paths) { m_key_prints = paths; }

    /// Places every event again (after any change of the list).
    void layout_events();
    /// Places the events from `first` on, the earlier ones kept (after events were appended).
    void layout_from(int first);

    /// What the last placing moved or added, to be repainted.
    QRect changed_area() const { return m_changed; }

    QRect key_rect(int i) const { return m_items[i].key; }
    QRect delay_rect(int i) const { return m_items[i].delay; }
    QRectF plus_rect(int i) const { return m_items[i].plus; }
    /// The outline rectangles of group g, one per row.
    QList<QRect> group_segments(int g) const;

Q_SIGNALS:
    /// A right click on event i in edit mode.
    void edit_menu_asked(int index, QPoint global);
    /// A click on the plus circle after event i in edit mode.
    void insert_menu_asked(int index, QPoint global);
    /// A right click in group g's outline, on no event, in edit mode.
    void group_menu_asked(int group, QPoint global);
    /// The user typed a delay for event i.
    void delay_edited(int index, u32 ms);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct item {
        QRect key;
        /// Empty when the delay is not shown.
        QRect delay;
        QRectF plus;
        /// Where the next event would start, the row's top and the nesting depth after it.
        int next_x = 0;
        int y = 0;
        int depth = 0;
        /// The event as last placed, to tell whether it changed.
        macro_event shown;
        bool key_lit = false;
        bool plus_lit = false;
        /// How far the highlights have faded in, 0 to 1.
        double key_level = 0;
        double plus_level = 0;
    };

    void update_group_rects(int first);
    /// Adds what must be painted again to the changed area.
    void touch(std::initializer_list<QRect> areas);
    /// The group outlines that meet `region`.
    void paint_groups(QPainter &painter, const QRegion &region);
    /// Event i's key tile and its direction mark.
    void paint_event(QPainter &painter, int i);
    /// Event i's delay, its unit and, in edit mode, its plus circle.
    void paint_delay(QPainter &painter, int i);
    void highlight(QPoint p);
    void open_delay_editor(int i);
    void commit_delay();
    QSvgRenderer *picture(u8 code);
    int delay_text_width(u32 value) const;

    macro_event_list_c &m_events;
    macro_recording_options_i &m_options;
    QList<item> m_items;
    QList<QList<QRect>> m_segments;
    int m_lit_group = -1;
    QList<double> m_group_levels;
    /// Moves every highlight towards its target, the whole way in 200 ms.
    void fade_step();
    QTimer *m_fade;
    QElapsedTimer m_fade_clock;
    QRect m_changed;
    bool m_edit_mode = false;
    QFont m_key_font;
    QFont m_delay_font;
    QMap<quint8, QString> m_key_prints;
    QMap<quint8, QSvgRenderer *> m_pictures;
    QSpinBox *m_spin_box;
    /// The event whose delay is being edited, -1 for none.
    int m_editing = -1;
};
