#pragma once
// What the icon tab bar and the text tab bar share: the bar and mask colours, the tab ids and the
// pointer handling by which the user selects another tab.
#include <QMap>
#include <QWidget>

class tab_bar_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor BarStartColor READ bar_start_color WRITE set_bar_start_color)
    Q_PROPERTY(QColor BarEndColor READ bar_end_color WRITE set_bar_end_color)
    Q_PROPERTY(QColor MaskStartColor READ mask_start_color WRITE set_mask_start_color)
    Q_PROPERTY(QColor MaskEndColor READ mask_end_color WRITE set_mask_end_color)
    Q_PROPERTY(QColor HoverColor READ hover_color WRITE set_hover_color)
    Q_PROPERTY(QColor NormalColor READ normal_color WRITE set_normal_color)
    Q_PROPERTY(QColor SelectColor READ select_color WRITE set_select_color)

public:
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

    /// The tab under a point, or -1.
    virtual int hit_test(const QPoint &point) const = 0;
    /// A tab without an id counts as id 0, and the lookup records it.
    unsigned short tab_id(int index) { return m_ids[index]; }
    int hover_index() const { return m_hover; }

Q_SIGNALS:
    void selectingTabChanged(int f_tab, ushort f_id);

protected:
    tab_bar_c(QWidget *parent, const QColor &bar_start);

    /// The pointer rests on another tab.
    virtual void hovered(int index) {}
    /// Whether a point between tabs keeps the tab that was hovered.
    virtual bool keeps_hover_between_tabs() const { return false; }
    /// The user picked another tab: it becomes the current one.
    virtual void select_by_user(int index) = 0;

    /// The colour of a tab's icon and caption.
    QColor tab_color(int index) const;
    void paint_bar(QPainter &painter, const QRectF &bar, QPointF from, QPointF to, const QColor &ramp_start) const;

    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    int m_current = 0;
    QMap<int, unsigned short> m_ids;

private:
    QColor m_bar_start;
    QColor m_bar_end{0xFF, 0x69, 0xB1, 255};
    QColor m_mask_start{0x1A, 0x22, 0x2D, 255};
    QColor m_mask_end{0x1A, 0x22, 0x2D, 0};
    QColor m_hover_color{255, 255, 255, 204};
    QColor m_normal_color{255, 255, 255, 153};
    QColor m_select_color{255, 255, 255, 255};
    int m_hover = -1;
    int m_pressed_index = -1;
    bool m_pressed = false;
};
