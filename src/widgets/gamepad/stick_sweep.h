#pragma once
// The stick boundary test: the rim is eight octants of 45 degrees, each of eight sectors; an octant
// is complete once one continuous sweep at full deflection has marked all its sectors.
#include <array>
#include <bitset>

class stick_sweep_c {
public:
    static constexpr int sectors = 64;
    static constexpr int octants = 8;

    /// One reading in raw axis units (full deflection ±32767, positive y up). True exactly once: on
    /// the reading that completes the eighth octant.
    bool process_point(double x, double y);

    bool octant_complete(int octant) const { return m_octants.test(octant); }
    bool sector_marked(int sector) const { return m_sectors.test(sector); }
    bool tracking() const { return m_tracking; }
    int direction() const { return m_direction; }
    bool finished() const { return m_finished; }

    /// Degrees clockwise from straight up, 0 up to 360, for normalised axes with y down.
    static double angle_of(double nx, double ny);
    static int sector_of(double angle);

private:
    void clear_open_marks();
    void mark(double angle);

    std::bitset<sectors> m_sectors;
    std::bitset<octants> m_octants;
    bool m_tracking = false;
    double m_last_angle = 0;
    int m_direction = 0;
    bool m_finished = false;
};
