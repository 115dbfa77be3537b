#pragma once
// The arithmetic of the value sliders, which keep their values as whole hundredths.
#include <cmath>

namespace slider_math {

/// `value` × 100 truncated toward zero, allowing for the representation error of the double
/// (0.29 gives 29, 5.004 still gives 500).
inline int to_hundredths(double value)
{
    const double scaled = value * 100.0;
    return int(std::trunc(scaled + std::copysign(1e-6, scaled)));
}

/// `raw` moved to the nearest multiple of `step` counted from `base`; exactly half a step rounds
/// down. A step of 0 or less snaps nothing.
inline int snap(int raw, int base, int step)
{
    if (step <= 0)
        return raw;
    const int d = (raw - base) % step;
    return d > step / 2 ? raw + (step - d) : raw - d;
}

/// The general number format of the hints: 6 significant digits for a whole number, else 3.
inline int hint_digits(double value)
{
    return value == std::trunc(value) ? 6 : 3;
}

}
