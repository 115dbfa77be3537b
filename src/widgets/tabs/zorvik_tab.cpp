#include "widgets/tabs/zorvik_tab.h"

#include "widgets/base/paint_kit.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The bar pairs that stand for the violet-to-pink ramp (its end is the tab bar's).
const QColor ramp_horizontal_start{0x4F, 0x6A, 0xFF, 255};
const QColor ramp_vertical_start{0x46, 0x49, 0xFE, 255};
}

zorvik_tab_c::zorvik_tab_c(QWidget *parent)
    : tab_bar_c(parent, ramp_vertical_start), m_shift_animation(kit::make_animation(this))
{
    connect(m_shift_animation, &QVariantAnimation::valueChanged, this, &zorvik_tab_c::shift_animation_valueChanged);
    connect(m_shift_animation, &QVariantAnimation::finished, this, &zorvik_tab_c::shift_animation_finished);
}

zorvik_tab_c::~zorvik_tab_c()
{
    m_shift_animation->deleteLater();
}

void zorvik_tab_c::set_tab_count(int count)
{
    m_tab_count = qMax(0, count);
    m_icons.resize(m_tab_count);
    kit::repaint_now(this);
}

void zorvik_tab_c::set_tab_height(int height)
{
    kit::store(this, m_tab_height, height);
}
void zorvik_tab_c::set_edge(int edge)
{
    kit::store(this, m_edge, edge < 0 || edge > 3 ? 1 : edge);
}
void zorvik_tab_c::set_bar_width(int width)
{
    kit::store(this, m_bar_width, width);
}

void zorvik_tab_c::set_tab_icon(int index, unsigned short id, const QString &path)
{
    if (index < 0 || index >= m_icons.size() || !QFile::exists(path))
        return;
    m_ids[index] = id;
    m_icons[index] = path;
    kit::repaint_now(this);
}

void zorvik_tab_c::set_tab_tooltip(unsigned short id, const QString &text)
{
    m_tooltips[id] = text;
}

int zorvik_tab_c::hit_test(const QPoint &point) const
{
    // A tab length of 0 or less has no tabs to hit.
    if (m_tab_height <= 0)
        return -1;
    const int along = vertical() ? point.y() : point.x();
    if (along < 0)
        return -1;
    const int index = along / m_tab_height;
    return index < m_tab_count ? index : -1;
}

void zorvik_tab_c::move_bar(int from, int to)
{
    m_current = to;
    m_bar_position = from * m_tab_height;
    if (m_shift_animation->state() == QAbstractAnimation::Running)
        m_shift_animation->stop();
    kit::run_fixed(m_shift_animation, from * m_tab_height, to * m_tab_height);
    kit::repaint_now(this);
}

void zorvik_tab_c::set_current_tab(int index)
{
    if (index != m_current)
        move_bar(m_current, index);
}

void zorvik_tab_c::set_current_tab_by_id(unsigned short id)
{
    for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it) {
        if (it.value() != id)
            continue;
        if (it.key() != m_current)
            move_bar(m_current, it.key());
        return;
    }
}

void zorvik_tab_c::shift_animation_valueChanged(const QVariant &value)
{
    if (!isVisible())
        return;
    m_bar_position = value.toInt();
    repaint();
}

void zorvik_tab_c::shift_animation_finished()
{
    if (!isVisible())
        return;
    m_bar_position = m_tab_height * m_current;
    repaint();
}

void zorvik_tab_c::hovered(int index)
{
    setToolTip(m_tooltips.value(tab_id(index)));
}

void zorvik_tab_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    const int p = m_bar_position;
    const int T = m_tab_height;
    const int B = m_bar_width;
    const int w = width();
    const int h = height();
    if (!vertical()) {
        paint_bar(painter, m_edge == 0 ? QRect(p, 0, T, B) : QRect(p, h - B - 1, T, B), QPointF(p + T, 0),
                  QPointF(p, 0), ramp_horizontal_start);
        QLinearGradient mask(QPointF(0, 0), QPointF(0, h));
        mask.setColorAt(0, m_edge == 0 ? mask_start_color() : mask_end_color());
        mask.setColorAt(1, m_edge == 0 ? mask_end_color() : mask_start_color());
        painter.fillRect(m_edge == 0 ? QRect(p, B, T, h) : QRect(p, 0, T, h - B), mask);
    } else {
        paint_bar(painter, m_edge == 1 ? QRect(0, p, B, T) : QRect(w - B - 1, p, B, T), QPointF(0, p + T),
                  QPointF(0, p), ramp_vertical_start);
        QLinearGradient mask(QPointF(0, 0), QPointF(w, 0));
        mask.setColorAt(0, m_edge == 1 ? mask_start_color() : mask_end_color());
        mask.setColorAt(1, m_edge == 1 ? mask_end_color() : mask_start_color());
        painter.fillRect(m_edge == 1 ? QRect(B, p, w, T) : QRect(0, p, w - B, T), mask);
    }
    for (int i = 0; i < m_tab_count && i < m_icons.size(); ++i) {
        if (m_icons[i].isEmpty())
            continue;
        const QColor colour = tab_color(i);
        const QPixmap pixmap = kit::tinted(kit::picture(m_icons[i]), colour);
        const QSize shown = kit::shown_size(pixmap);
        if (vertical())
            painter.drawPixmap(B + (w - B - shown.width()) / 2, i * T + (T - shown.width()) / 2, pixmap);
        else
            painter.drawPixmap(i * T + (T - shown.height()) / 2, (h - shown.width()) / 2, pixmap);
    }
    painter.restore();
}
