#pragma once
// What the segmented control and the choice control share: their items, the hover fades and the
// pick that slides the selection to another item.
#include <QList>
#include <QVariantAnimation>
#include <QWidget>

class choice_bar_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor BackgroundColor READ background_color WRITE set_background_color)
    Q_PROPERTY(QColor SelectedColor READ selected_color WRITE set_selected_color)
    Q_PROPERTY(QColor TextColor READ text_color WRITE set_text_color)
    Q_PROPERTY(int ItemCount READ item_count WRITE set_item_count)
    Q_PROPERTY(int SelectedIndex READ selected_index WRITE set_selected_index)

public:
    struct item {
        QRect rect;
        QColor colour;
        bool hovering = false;
        QString text = QStringLiteral("ITEM");
        int value = 0;
        /// Segmented control: draw the status dot. Choice control: the item can be picked.
        bool flag = false;
        QColor dot_colour{Qt::yellow};
    };

    QColor background_color() const { return m_background; }
    void set_background_color(const QColor &colour);
    QColor selected_color() const { return m_selected_color; }
    void set_selected_color(const QColor &colour);
    QColor text_color() const;
    void set_text_color(const QColor &colour);
    int item_count() const { return m_item_count; }
    /// A negative count is stored as 0.
    void set_item_count(int count);
    int selected_index() const { return m_selected; }
    /// Selects without the signal; an index outside the items selects nothing.
    void set_selected_index(int index);

    /// Fills one item: its caption, the value its pick reports, and its flag.
    void set_item(int index, const QString &text, int value, bool flag);
    const QList<item> &items() const { return m_items; }
    QRect selection_rect() const { return m_selection; }
    bool selection_moving() const { return m_moving; }

Q_SIGNALS:
    void itemSelectedChanged(int);

public Q_SLOTS:
    void hover_Animation_valueChanged(const QVariant &value);
    void leave_Animation_valueChanged(const QVariant &value);
    void press_Animation_valueChanged(const QVariant &value);
    void press_Animation_finished();

protected:
    choice_bar_c(QWidget *parent, const QColor &background, const QColor &selected, int hover_alpha, int normal_alpha);
    ~choice_bar_c() override;

    /// Places the items inside the panel rectangle.
    virtual void place_items(const QRect &panel) = 0;
    virtual bool can_pick(const item &candidate) const { return true; }
    virtual bool can_hover(const item &candidate) const { return true; }

    void lay_out();
    void relayout_and_repaint();

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QList<item> m_items;
    QColor m_background;
    QColor m_selected_color;
    int m_item_count = 3;
    int m_selected = 0;
    const int m_hover_alpha;
    const int m_normal_alpha;
    int m_leaving = -1;
    bool m_inside = false;
    bool m_moving = false;
    QRect m_selection;
    QRect m_panel;
    QVariantAnimation *m_hover_animation = nullptr;
    QVariantAnimation *m_leave_animation = nullptr;
};
