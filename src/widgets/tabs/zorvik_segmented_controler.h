#pragma once
// A rounded panel of equal segments; a darker highlight slides to the selected one, and a segment
// can show a glowing status dot before its caption.
#include "widgets/tabs/choice_bar.h"

class zorvik_segmented_controler_c : public choice_bar_c {
    Q_OBJECT
    Q_PROPERTY(QColor BackgroundColor READ background_color WRITE set_background_color)
    Q_PROPERTY(QColor SelectedColor READ selected_color WRITE set_selected_color)
    Q_PROPERTY(QColor TextColor READ text_color WRITE set_text_color)
    Q_PROPERTY(int ItemCount READ item_count WRITE set_item_count)
    Q_PROPERTY(int BorderSpace READ border_space WRITE set_border_space)
    Q_PROPERTY(int SelectedIndex READ selected_index WRITE set_selected_index)

public:
    explicit zorvik_segmented_controler_c(QWidget *parent = nullptr);

    int border_space() const { return m_border_space; }
    void set_border_space(int space);
    void set_dot_color(int index, const QColor &colour);

protected:
    void place_items(const QRect &panel) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_border_space = 5;
};
