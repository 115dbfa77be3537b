#include "lumafx/wave_effect.h"

namespace {

constexpr int steps[12] = {255, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21};
constexpr int palette_size = 384;

QList<QColor> make_palette()
{
    QList<QColor> colours;
    for (int g = 0; g <= 252; g += 4)
        colours.append(QColor(255, g, 0));
    colours.append(QColor(255, 255, 0));
    for (int r = 252; r >= 0; r -= 4)
        colours.append(QColor(r, 255, 0));
    for (int b = 4; b <= 252; b += 4)
        colours.append(QColor(0, 255, b));
    colours.append(QColor(0, 255, 255));
    for (int g = 252; g >= 0; g -= 4)
        colours.append(QColor(0, g, 255));
    for (int r = 4; r <= 252; r += 4)
        colours.append(QColor(r, 0, 255));
    colours.append(QColor(255, 0, 255));
    for (int b = 252; b >= 4; b -= 4)
        colours.append(QColor(255, 0, b));
    return colours;
}

} // namespace

wave_effect_c::wave_effect_c() : effect_base_c(effect_id::wave, true), m_palette(make_palette())
{
    Q_ASSERT(m_palette.size() == palette_size);
}

void wave_effect_c::compute_frame()
{
    const int step = steps[clamp_speed(m_speed)];
    m_offset += step;
    auto colour_at = [&](int i) {
        QColor colour = m_palette[(m_offset + step + 10 * i) % palette_size];
        colour.setAlpha(m_brightness);
        return colour;
    };
    if (m_direction == 2) {
        for (int i = 0; i < column_count(); ++i) {
            const QColor colour = colour_at(i);
            for (QColor &cell : m_output[i])
                cell = colour;
        }
    } else {
        for (int i = 0; i < row_count(); ++i) {
            const QColor colour = colour_at(i);
            for (auto &column : m_output)
                if (i < column.size())
                    column[i] = colour;
        }
    }
    if (m_offset >= palette_size)
        m_offset -= palette_size;
}
