#include "widgets/forms/MenuCustomStyle.h"

MenuCustomStyle::MenuCustomStyle() = default;

int MenuCustomStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_SmallIconSize)
        return 24;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
