#pragma once
#include <QGraphicsDropShadowEffect>
#include <QWidget>

/// Gives `surface` a new soft black drop shadow (the old effect is deleted by Qt).
inline void replace_shadow(QWidget *surface)
{
    auto *shadow = new QGraphicsDropShadowEffect(surface);
    shadow->setColor(QColor(0, 0, 0, 128));
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(20);
    surface->setGraphicsEffect(shadow);
}
