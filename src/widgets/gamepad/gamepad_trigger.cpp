#include "widgets/gamepad/gamepad_trigger.h"

#include "widgets/base/paint_kit.h"

#include <QPainter>

namespace {
constexpr double column_width = 20;
constexpr double value_line = 60;
constexpr int tick_pitch = 10;
constexpr int refresh_ms = 10;
}

gamepad_trigger_c::gamepad_trigger_c(QWidget *parent) : QWidget(parent), m_refresh(new QTimer(this))
{
    m_refresh->setInterval(refresh_ms);
    connect(m_refresh, &QTimer::timeout, this, [this] {
        if (!isVisible() || m_value == m_last_painted)
            return;
        m_last_painted = m_value;
        repaint();
    });
    m_refresh->start();
}

gamepad_trigger_c::~gamepad_trigger_c()
{
    m_refresh->stop();
    delete m_refresh;
}

double gamepad_trigger_c::value_y() const
{
    const double bottom = height() - m_margin;
    const int range = int(m_max) - int(m_min);
    // An empty range or a step of 0 has no scale to climb; the value stays at the bottom.
    if (range <= 0 || m_step == 0)
        return bottom;
    const double f = std::abs(int(m_value) - int(m_min)) / double(range);
    return qMax(m_margin, bottom - f * (double(range) / m_step) * tick_pitch);
}

int gamepad_trigger_c::tick_count() const
{
    if (m_step == 0 || m_max <= m_min)
        return 0;
    int count = 0;
    // Counted in a wider integer, so a maximum within one step of 65535 still ends the walk.
    for (qint64 v = m_min; v < m_max; v += m_step)
        ++count;
    return count;
}

void gamepad_trigger_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int W = width();
    const int H = height();
    const double bottom = H - m_margin;
    const int x0 = W / 2 - 10;
    const double yv = value_y();
    const int range = int(m_max) - int(m_min);
    const double f = range > 0 ? std::abs(int(m_value) - int(m_min)) / double(range) : 0;
    QLinearGradient column(QPointF(x0, bottom), QPointF(column_width, bottom * f));
    column.setColorAt(0, m_range_start);
    column.setColorAt(1, m_range_end);
    painter.fillRect(QRectF(W / 2 - 10, yv, column_width, bottom - yv), column);

    painter.save();
    painter.setClipRect(QRect(x0, int(m_margin), int(column_width), H));
    const int ticks = tick_count();
    for (int i = 0; i < ticks; ++i) {
        const qint64 v = m_min + qint64(i) * m_step;
        QColor colour = v < m_value ? QColor(0x75, 0x38, 0xFF) : m_scale;
        if (v >= m_value && i % 5 != 0)
            colour.setAlpha(25);
        painter.setPen(QPen(colour, 0.5));
        const double y = bottom - i * tick_pitch;
        painter.drawLine(QPointF(x0, y), QPointF(x0 + column_width, y));
    }
    painter.restore();
    painter.setPen(QPen(m_value_color, 0.8));
    painter.drawLine(QPointF(W / 2 - value_line / 2, yv), QPointF(W / 2 + value_line / 2, yv));
}
