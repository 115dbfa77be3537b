#pragma once
// The engine's colour: four float channels from 0 to 1, with the HSL conversions and the blend
// that every layer finishes with.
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
};
