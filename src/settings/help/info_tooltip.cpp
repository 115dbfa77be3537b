#include "settings/help/info_tooltip.h"

#include "widgets/tooltips/medium_tooltip.h"

medium_tooltip_c *create_info_tooltip(QWidget *target, const QString &title, const QString &text)
{
    auto *tip = new medium_tooltip_c;
    tip->set_target(target, Qt::BottomEdge, Qt::AlignRight);
    tip->set_hover_delay(0);
    tip->set_background_color(QColor(32, 39, 49, 255));
    tip->set_texts(title, text);
    return tip;
}
