#pragma once
// A row of round buttons on a rounded panel; a filled circle slides to the selected one, and
// selectable buttons get a ring that thickens on hover.
#include "widgets/tabs/choice_bar.h"

class zorvik_choose_controls_c : public choice_bar_c {
    Q_OBJECT
    Q_PROPERTY(int CircleDiameter READ circle_diameter WRITE set_circle_diameter)

public:
    explicit zorvik_choose_controls_c(QWidget *parent = nullptr);

    int circle_diameter() const { return m_diameter; }
    void set_circle_diameter(int diameter);

protected:
    void place_items(const QRect &panel) override;
    bool can_pick(const item &candidate) const override { return candidate.flag; }
    bool can_hover(const item &candidate) const override { return candidate.flag; }
    void paintEvent(QPaintEvent *event) override;

private:
    int m_diameter = 28;
    QColor m_ring_color{0x75, 0x38, 0xFF, 255};
};
