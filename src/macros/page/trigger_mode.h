#pragma once
// One card of the trigger-mode selector: how a macro plays when its key is used. The card holds
// its look and two animations; the page lays the cards out, paints them and takes their clicks.
#include "shared/framework.h"

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QString>

class QVariantAnimation;
class QWidget;

class trigger_mode_c : public QObject {
    Q_OBJECT

public:
    static constexpr int animation_ms = 200;
    static constexpr QColor outline{117, 56, 255, 255};
    static constexpr QColor no_outline{117, 56, 255, 0};

    /// Painted on `host`, which each step of an animation repaints.
    explicit trigger_mode_c(QWidget *host);
    ~trigger_mode_c() override;

    void start_select_animation();
    void start_deselect_animation();
    /// The shade that the pointer over the card, or away from it, calls for.
    void run_shade_to_rest();

    QString text;
    u16 value = 0;
    QString icon_path = QStringLiteral(":/icons/resource/graphic/arrows/arrow-dotted-down.png");
    QRectF rect{0, 0, 10, 10};
    double normal_shade = 0.5;
    double idle_shade = 0.0;
    double shade = 0.0;
    QColor border_color = no_outline;
    bool selected = false;
    bool hovered = false;
    QVariantAnimation *shade_animation = nullptr;
    QVariantAnimation *color_animation = nullptr;

private:
    QWidget *m_host;
};
