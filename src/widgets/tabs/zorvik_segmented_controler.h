#pragma once
// A rounded panel of equal segments; a darker highlight slides to the selected one, and a segment
// can show a glowing status dot before its caption.
#include "widgets/tabs/choice_bar.h"

class zorvik_segmented_controler_c : public choice_bar_c {
    Q_OBJECT
    Q_PROPERTY(int BorderSpace READ border_space WRITE set_border_space)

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
