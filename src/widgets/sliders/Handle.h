#pragma once
// One stage handle of the DPI slider: its stage number, its value and its own size animation.
#include <QColor>
#include <QObject>
#include <QVariantAnimation>

class zorvik_dpislider_c;

class Handle : public QObject {
    Q_OBJECT

public:
    Handle(zorvik_dpislider_c *owner, int index, int value);

    /// Runs the size from its current value to `size`.
    void grow_to(int size);
    /// Size back to 16.
    void shrink();

    zorvik_dpislider_c *owner;
    int index;
    int value;
    bool selected = false;
    /// 0 normal, 1 hovered, 2 pressed (being dragged).
    int state = 0;
    QColor colour{255, 255, 255, 64};
    int size = 16;

public Q_SLOTS:
    void animationValueChanged(const QVariant &value);

private:
    QVariantAnimation m_size_animation{this};
};
