#pragma once
// The engine's colour: four float channels from 0 to 1, with the HSL conversions and the blend
// that every layer finishes with. They run several times for every canvas cell of a frame, so
// they are defined here, where the layers can inline them.
#include <QtGlobal>
#include <algorithm>

struct QiraColor {
    float red = 1, green = 1, blue = 1, alpha = 1;

    QiraColor() = default;
    QiraColor(float r, float g, float b, float a) : red(r), green(g), blue(b), alpha(a) {}

    /// From channels of 0 to 255.
    static QiraColor from_rgba(int r, int g, int b, int a);
    /// From hue (a fraction of a turn), saturation and lightness of the HSL model, each rounded to
    /// two decimals first; values out of range are reported on the debug output and still used.
    static QiraColor HSV2RGB(float hue, float saturation, float brightness);
    /// `top` composited over `bottom`; the result is opaque.
    static QiraColor over(const QiraColor &top, const QiraColor &bottom);

    /// Hue as a fraction of a turn, saturation and lightness.
    void to_hsl(float &hue, float &saturation, float &lightness) const;
    /// The same hue with saturation pushed toward 1 by `factor` (0.01 to 1) and the given lightness.
    QiraColor adjust(float factor, float lightness) const;

    QiraColor with_alpha(float a) const { return {red, green, blue, a}; }
    bool same_as(const QiraColor &o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }

private:
    static void report_out_of_range(float hue, float h_deg, float s, float l);
};

inline QiraColor QiraColor::HSV2RGB(float hue, float saturation, float brightness)
{
    auto two_decimals = [](float v) { return float(qRound(double(v) * 100)) / 100; };
    float h_deg = two_decimals(hue * 360);
    const float s = two_decimals(saturation);
    const float l = two_decimals(brightness);
    if (h_deg < 0 || h_deg > 360 || s < 0 || s > 1 || l < 0 || l > 1)
        report_out_of_range(hue, h_deg, s, l);
    if (s == 0)
        return {l, l, l, 1};

    const float q = l > 0.5f ? l + s - l * s : l + l * s;
    const float p = l > 0.5f ? l + l * s - s : l - l * s;
    const int sector = int(h_deg / 60);
    if (h_deg >= 300)
        h_deg -= 360;
    const float h = h_deg / 60;
    // floor(fmod(sector + 1, 6) / 2) in whole numbers.
    const int pair = (sector + 1) % 6;
    const int half = pair >= 0 ? pair / 2 : (pair - 1) / 2;
    const float f = h - float(2 * half);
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

inline QiraColor QiraColor::over(const QiraColor &top, const QiraColor &bottom)
{
    const float a = top.alpha + bottom.alpha * (1 - top.alpha);
    const float lower = bottom.alpha * (1 - top.alpha);
    const float inverse = 1 / a;
    auto channel = [&](float t, float b) { return std::clamp((t * top.alpha + b * lower) * inverse, 0.0f, 1.0f); };
    return {channel(top.red, bottom.red), channel(top.green, bottom.green), channel(top.blue, bottom.blue), 1};
}

inline void QiraColor::to_hsl(float &hue, float &saturation, float &lightness) const
{
    const float hi = std::max(red, std::max(green, blue));
    const float lo = std::min(red, std::min(green, blue));
    lightness = (hi + lo) / 2;
    if (hi == lo) {
        hue = 0;
        saturation = 0;
        return;
    }
    const float d = hi - lo;
    const float inverse = 1 / d;
    saturation = lightness > 0.5f ? d / (2 - hi - lo) : d / (hi + lo);
    if (hi == red)
        hue = (green - blue) * inverse + (green < blue ? 6 : 0);
    else if (hi == green)
        hue = (blue - red) * inverse + 2;
    else
        hue = (red - green) * inverse + 4;
    hue *= 1.0f / 6;
}

inline QiraColor QiraColor::adjust(float factor, float lightness) const
{
    float h, s, l;
    to_hsl(h, s, l);
    if (factor <= 0.01f)
        factor = 0.01f;
    else if (factor > 1)
        factor = 1;
    return HSV2RGB(h, s + (1 - s) * factor, lightness);
}
