#pragma once
// The tab bar with captions (and optional small icons): a thin gradient bar slides and stretches
// to the selected tab over a mask that fills its cell.
#include "widgets/tabs/tab_bar.h"

#include <QPointer>

class QAbstractAnimation;

class zorvik_text_tab_c : public tab_bar_c {
    Q_OBJECT
    Q_PROPERTY(int TabCount READ tab_count WRITE set_tab_count)
    Q_PROPERTY(int CurrentTab READ current_tab WRITE set_current_tab)
    Q_PROPERTY(int TabInterval READ tab_interval WRITE set_tab_interval)
    Q_PROPERTY(int Edge READ edge WRITE set_edge)
    Q_PROPERTY(int BarWidth READ bar_width WRITE set_bar_width)
    Q_PROPERTY(bool MaskVisible READ mask_visible WRITE set_mask_visible)

public:
    explicit zorvik_text_tab_c(QWidget *parent = nullptr);

    int tab_count() const { return m_tab_count; }
    /// A negative count is stored as 0.
    void set_tab_count(int count);
    int current_tab() const { return m_current; }
    void set_current_tab(int index);
    int tab_interval() const { return m_interval; }
    void set_tab_interval(int interval);
    int edge() const { return m_edge; }
    void set_edge(int edge);
    int bar_width() const { return m_bar_width; }
    void set_bar_width(int width);
    bool mask_visible() const { return m_mask_visible; }
    void set_mask_visible(bool visible);

    /// Ignored for an index outside the tabs; an empty icon path means no icon.
    void set_tab_text(int index, unsigned short id, const QString &text, const QString &icon_path = {});

    int hit_test(const QPoint &point) const override;
    QRect tab_rect(int index) const { return m_rects.value(index); }
    int bar_position() const { return m_bar_position; }
    int bar_length() const { return m_bar_length; }

protected:
    bool keeps_hover_between_tabs() const override { return true; }
    void select_by_user(int index) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool vertical() const { return m_edge == 1 || m_edge == 3; }
    bool horizontal() const { return m_edge == 0 || m_edge == 2; }
    void lay_out();
    void relayout_and_repaint();
    void move_bar_to(int index);

    int m_tab_count = 3;
    int m_interval = 16;
    int m_edge = 1;
    int m_bar_width = 3;
    bool m_mask_visible = true;
    int m_bar_position = 0;
    int m_bar_length = 0;
    QStringList m_captions{QString(), QString(), QString()};
    QStringList m_icons{QString(), QString(), QString()};
    QList<QRect> m_rects{QRect(), QRect(), QRect()};
    QPointer<QAbstractAnimation> m_move;
};
