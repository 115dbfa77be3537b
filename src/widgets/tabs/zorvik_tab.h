#pragma once
// A bar of equally long tabs, one tinted icon each, along one edge of a page; a gradient bar
// slides to the selected tab over a soft mask.
#include <QMap>
#include <QVariantAnimation>
#include <QWidget>

class zorvik_tab_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int TabCount READ tab_count WRITE set_tab_count)
    Q_PROPERTY(int CurrentTab READ current_tab WRITE set_current_tab)
    Q_PROPERTY(int TabHeight READ tab_height WRITE set_tab_height)
    Q_PROPERTY(int Edge READ edge WRITE set_edge)
    Q_PROPERTY(int BarWidth READ bar_width WRITE set_bar_width)
    Q_PROPERTY(QColor BarStartColor READ bar_start_color WRITE set_bar_start_color)
    Q_PROPERTY(QColor BarEndColor READ bar_end_color WRITE set_bar_end_color)
    Q_PROPERTY(QColor MaskStartColor READ mask_start_color WRITE set_mask_start_color)
    Q_PROPERTY(QColor MaskEndColor READ mask_end_color WRITE set_mask_end_color)
    Q_PROPERTY(QColor HoverColor READ hover_color WRITE set_hover_color)
    Q_PROPERTY(QColor NormalColor READ normal_color WRITE set_normal_color)
    Q_PROPERTY(QColor SelectColor READ select_color WRITE set_select_color)

public:
    explicit zorvik_tab_c(QWidget *parent = nullptr);
    ~zorvik_tab_c() override;

    int tab_count() const { return m_tab_count; }
    /// A negative count is stored as 0.
    void set_tab_count(int count);
    int current_tab() const { return m_current; }
    void set_current_tab(int index);
    void set_current_tab_by_id(unsigned short id);
    int tab_height() const { return m_tab_height; }
    void set_tab_height(int height);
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

    /// Ignored for an index outside the tabs or a path that does not exist.
    void set_tab_icon(int index, unsigned short id, const QString &path);
    void set_tab_tooltip(unsigned short id, const QString &text);

    /// The tab under a point, or -1.
    int hit_test(const QPoint &point) const;
    unsigned short tab_id(int index);
    int bar_position() const { return m_bar_position; }
    int hover_index() const { return m_hover; }
    int pressed_index() const { return m_pressed_index; }

Q_SIGNALS:
    void selectingTabChanged(int f_tab, ushort f_id);

protected:
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void shift_animation_valueChanged(const QVariant &value);
    void shift_animation_finished();

private:
    bool vertical() const { return m_edge == 1 || m_edge == 3; }
    void move_bar(int from, int to);

    int m_tab_count = 3;
    int m_current = 0;
    int m_tab_height = 46;
    int m_edge = 1;
    int m_bar_width = 3;
    QColor m_bar_start{0x46, 0x49, 0xFE, 255};
    QColor m_bar_end{0xFF, 0x69, 0xB1, 255};
    QColor m_mask_start{0x1A, 0x22, 0x2D, 255};
    QColor m_mask_end{0x1A, 0x22, 0x2D, 0};
    QColor m_hover_color{255, 255, 255, 204};
    QColor m_normal_color{255, 255, 255, 153};
    QColor m_select_color{255, 255, 255, 255};
    int m_hover = -1;
    int m_pressed_index = -1;
    bool m_pressed = false;
    int m_bar_position = 0;
    QMap<int, unsigned short> m_ids;
    QStringList m_icons{QString(), QString(), QString()};
    QMap<unsigned short, QString> m_tooltips;
    QVariantAnimation *m_shift_animation = nullptr;
};
