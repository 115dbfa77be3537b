#pragma once
// Interpolation helpers for motion and fading.
#include <cmath>
#include <numbers>

inline float lerp(float a, float b, float c)
{
    return a + (b - a) * c;
}

inline float smoothstep_lerp(float a, float b, float c)
{
    return lerp(a, b, c * c * (3 - 2 * c));
}

inline float sine_ease_lerp(float a, float b, float c)
{
    return lerp(a, b, std::sin(c * std::numbers::pi_v<float> / 2));
}

inline float sine_square_ease_lerp(float a, float b, float c)
{
    return lerp(a, b, std::sin(c * c * std::numbers::pi_v<float> / 2));
}
