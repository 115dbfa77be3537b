#pragma once
// The tab bar with captions (and optional small icons): a thin gradient bar slides and stretches
// to the selected tab over a mask that fills its cell.
#include <QMap>
#include <QPointer>
#include <QWidget>

class QAbstractAnimation;

class zorvik_text_tab_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int TabCount READ tab_count WRITE set_tab_count)
    Q_PROPERTY(int CurrentTab READ current_tab WRITE set_current_tab)
    Q_PROPERTY(int TabInterval READ tab_interval WRITE set_tab_interval)
    Q_PROPERTY(int Edge READ edge WRITE set_edge)
    Q_PROPERTY(int BarWidth READ bar_width WRITE set_bar_width)
    Q_PROPERTY(QColor BarStartColor READ bar_start_color WRITE set_bar_start_color)
    Q_PROPERTY(QColor BarEndColor READ bar_end_color WRITE set_bar_end_color)
    Q_PROPERTY(QColor MaskStartColor READ mask_start_color WRITE set_mask_start_color)
    Q_PROPERTY(QColor MaskEndColor READ mask_end_color WRITE set_mask_end_color)
    Q_PROPERTY(QColor HoverColor READ hover_color WRITE set_hover_color)
    Q_PROPERTY(QColor NormalColor READ normal_color WRITE set_normal_color)
    Q_PROPERTY(QColor SelectColor READ select_color WRITE set_select_color)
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
    QColor bar_start_color() const { return m_bar_start; }
    void set_bar_start_color(const QColor &colour);
    QColor bar_end_color() const { return m_bar_end; }
    void set_bar_end_color(const QColor &colour);
    QColor mask_start_color() const { return m_mask_start; }
    void set_mask_start_color(const QColor &colour);
    QColor mask_end_color() const { return m_mask_end; }
    void set_mask_end_color(const QColor &colour);
    QColor hover_color() const { return m_hover_color; }
    void set_hover_color(const QColor &colour) { m_hover_color = colour; }
    QColor normal_color() const { return m_normal_color; }
    void set_normal_color(const QColor &colour) { m_normal_color = colour; }
    QColor select_color() const { return m_select_color; }
    void set_select_color(const QColor &colour) { m_select_color = colour; }
    bool mask_visible() const { return m_mask_visible; }
    void set_mask_visible(bool visible);

    /// Ignored for an index outside the tabs; an empty icon path means no icon.
    void set_tab_text(int index, unsigned short id, const QString &text, const QString &icon_path = {});

    int hit_test(const QPoint &point) const;
    QRect tab_rect(int index) const { return m_rects.value(index); }
    int bar_position() const { return m_bar_position; }
    int bar_length() const { return m_bar_length; }
    int hover_index() const { return m_hover; }

Q_SIGNALS:
    void selectingTabChanged(int f_tab, ushort f_id);

protected:
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool vertical() const { return m_edge == 1 || m_edge == 3; }
    bool horizontal() const { return m_edge == 0 || m_edge == 2; }
    void lay_out();
    void relayout_and_repaint();
    void move_bar_to(int index);

    int m_tab_count = 3;
    int m_current = 0;
    int m_interval = 16;
    int m_edge = 1;
    int m_bar_width = 3;
    QColor m_bar_start{0x4F, 0x6A, 0xFF, 255};
    QColor m_bar_end{0xFF, 0x69, 0xB1, 255};
    QColor m_mask_start{0x1A, 0x22, 0x2D, 255};
    QColor m_mask_end{0x1A, 0x22, 0x2D, 0};
    QColor m_hover_color{255, 255, 255, 204};
    QColor m_normal_color{255, 255, 255, 153};
    QColor m_select_color{255, 255, 255, 255};
    bool m_mask_visible = true;
    int m_hover = -1;
    int m_pressed_index = -1;
    bool m_pressed = false;
    int m_bar_position = 0;
    int m_bar_length = 0;
    QMap<int, unsigned short> m_ids;
    QStringList m_captions{QString(), QString(), QString()};
    QStringList m_icons{QString(), QString(), QString()};
    QList<QRect> m_rects{QRect(), QRect(), QRect()};
    QPointer<QAbstractAnimation> m_move;
};
