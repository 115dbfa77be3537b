#include "qira_color.h"

#include <QDebug>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace {

float two_decimals(float v)
{
    return float(qRound(double(v) * 100)) / 100;
}

float unit(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

}

QiraColor QiraColor::from_rgba(int r, int g, int b, int a)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

QiraColor QiraColor::HSV2RGB(float hue, float saturation, float brightness)
{
    float h_deg = two_decimals(hue * 360);
    const float s = two_decimals(saturation);
    const float l = two_decimals(brightness);
    if (h_deg < 0 || h_deg > 360)
        qDebug() << "hue" << h_deg << "Value must be within a range of 0 - 360." << hue;
    if (s < 0 || s > 1)
        qDebug() << "saturation" << s << "Value must be within a range of 0 - 1.";
    if (l < 0 || l > 1)
        qDebug() << "brightness" << l << "Value must be within a range of 0 - 1.";
    if (s == 0)
        return {l, l, l, 1};

    const float q = l > 0.5f ? l + s - l * s : l + l * s;
    const float p = l > 0.5f ? l + l * s - s : l - l * s;
    const int sector = int(h_deg / 60);
    if (h_deg >= 300)
        h_deg -= 360;
    const float h = h_deg / 60;
    const float f = h - 2 * std::floor(std::fmod(float(sector + 1), 6.0f) / 2);
    const float m = sector % 2 == 0 ? f * (q - p) + p : p - f * (q - p);
    switch (sector) {
    case 1:
        return {m, q, p, 1};
    case 2:
        return {p, q, m, 1};
    case 3:
        return {p, m, q, 1};
    case 4:
        return {m, p, q, 1};
    case 5:
        return {q, p, m, 1};
    default:
        return {q, m, p, 1};
    }
}

QiraColor QiraColor::over(const QiraColor &top, const QiraColor &bottom)
{
    const float a = top.alpha + bottom.alpha * (1 - top.alpha);
    const float lower = bottom.alpha * (1 - top.alpha);
    auto channel = [&](float t, float b) { return unit((t * top.alpha + b * lower) / a); };
    return {channel(top.red, bottom.red), channel(top.green, bottom.green), channel(top.blue, bottom.blue), 1};
}

void QiraColor::to_hsl(float &hue, float &saturation, float &lightness) const
{
    const float hi = std::max({red, green, blue});
    const float lo = std::min({red, green, blue});
    lightness = (hi + lo) / 2;
    if (hi == lo) {
        hue = 0;
        saturation = 0;
        return;
    }
    const float d = hi - lo;
    saturation = lightness > 0.5f ? d / (2 - hi - lo) : d / (hi + lo);
    if (hi == red)
        hue = (green - blue) / d + (green < blue ? 6 : 0);
    else if (hi == green)
        hue = (blue - red) / d + 2;
    else
        hue = (red - green) / d + 4;
    hue /= 6;
}

QiraColor QiraColor::adjust(float factor, float lightness) const
{
    float h, s, l;
    to_hsl(h, s, l);
    if (factor <= 0.01f)
        factor = 0.01f;
    else if (factor > 1)
        factor = 1;
    return HSV2RGB(h, s + (1 - s) * factor, lightness);
}
