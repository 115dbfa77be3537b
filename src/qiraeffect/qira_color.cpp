#include "qira_color.h"

#include <QDebug>

QiraColor QiraColor::from_rgba(int r, int g, int b, int a)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void QiraColor::report_out_of_range(float hue, float h_deg, float s, float l)
{
    if (h_deg < 0 || h_deg > 360)
        qDebug() << "hue" << h_deg << "Value must be within a range of 0 - 360." << hue;
    if (s < 0 || s > 1)
        qDebug() << "saturation" << s << "Value must be within a range of 0 - 1.";
    if (l < 0 || l > 1)
        qDebug() << "brightness" << l << "Value must be within a range of 0 - 1.";
}
