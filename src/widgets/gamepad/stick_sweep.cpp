#include "widgets/gamepad/stick_sweep.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double full_deflection = 32767.0;
constexpr double sector_degrees = 5.625;
constexpr double fill_pitch = 2.8125;
constexpr double enter_radius = 0.9;
constexpr double stay_radius = 0.87;
constexpr double jump_degrees = 60;
constexpr double still_degrees = 0.25;
constexpr double degrees_per_radian = 57.29577951308232;
}

double stick_sweep_c::angle_of(double nx, double ny)
{
    double a = std::fmod(std::atan2(ny, nx) * degrees_per_radian + 90, 360.0);
    return a < 0 ? a + 360 : a;
}

int stick_sweep_c::sector_of(double angle)
{
    double a = std::fmod(angle, 360.0);
    if (a < 0)
        a += 360;
    return std::clamp(int(std::floor(a / sector_degrees)), 0, sectors - 1);
}

void stick_sweep_c::clear_open_marks()
{
    for (int g = 0; g < octants; ++g)
        if (!m_octants.test(g))
            for (int k = 8 * g; k < 8 * g + 8; ++k)
                m_sectors.reset(k);
}

void stick_sweep_c::mark(double angle)
{
    m_sectors.set(sector_of(angle));
}

bool stick_sweep_c::process_point(double x, double y)
{
    const double nx = std::clamp(x / full_deflection, -1.0, 1.0);
    const double ny = std::clamp(-y / full_deflection, -1.0, 1.0);
    const double r = std::sqrt(nx * nx + ny * ny);
    if (r < (m_tracking ? stay_radius : enter_radius)) {
        if (m_tracking)
            clear_open_marks();
        m_tracking = false;
        m_direction = 0;
        return false;
    }
    const double a = angle_of(nx, ny);
    if (!m_tracking) {
        clear_open_marks();
        m_tracking = true;
        m_last_angle = a;
        m_direction = 0;
        mark(a);
        return false;
    }
    double delta = a - m_last_angle;
    if (delta > 180)
        delta -= 360;
    else if (delta < -180)
        delta += 360;
    if (std::abs(delta) > jump_degrees) {
        clear_open_marks();
        m_last_angle = a;
        m_direction = 0;
        mark(a);
        return false;
    }
    if (std::abs(delta) <= still_degrees) {
        mark(a);
        m_last_angle = a;
        return false;
    }
    const int d = delta > 0 ? 1 : -1;
    if (m_direction == 0) {
        m_direction = d;
    } else if (m_direction != d) {
        clear_open_marks();
        m_direction = d;
        mark(m_last_angle);
    }
    const int steps = std::max(1, int(std::ceil(std::abs(delta) / fill_pitch)));
    for (int i = 1; i <= steps; ++i)
        mark(m_last_angle + delta * i / steps);
    m_last_angle = a;
    for (int g = 0; g < octants; ++g) {
        if (m_octants.test(g))
            continue;
        bool all = true;
        for (int k = 8 * g; k < 8 * g + 8 && all; ++k)
            all = m_sectors.test(k);
        if (all)
            m_octants.set(g);
    }
    if (m_octants.all() && !m_finished) {
        m_finished = true;
        return true;
    }
    return false;
}
