#include "widgets/tabs/zorvik_tab.h"

#include "widgets/base/paint_kit.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The bar pairs that stand for the violet-to-pink ramp.
const QColor ramp_horizontal_start{0x4F, 0x6A, 0xFF, 255};
const QColor ramp_vertical_start{0x46, 0x49, 0xFE, 255};
const QColor ramp_end{0xFF, 0x69, 0xB1, 255};
}

zorvik_tab_c::zorvik_tab_c(QWidget *parent) : QWidget(parent), m_shift_animation(kit::make_animation(this))
{
    setMouseTracking(true);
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
void zorvik_tab_c::set_bar_start_color(const QColor &colour)
{
    kit::store(this, m_bar_start, colour);
}
void zorvik_tab_c::set_bar_end_color(const QColor &colour)
{
    kit::store(this, m_bar_end, colour);
}
void zorvik_tab_c::set_mask_start_color(const QColor &colour)
{
    kit::store(this, m_mask_start, colour);
}
void zorvik_tab_c::set_mask_end_color(const QColor &colour)
{
    kit::store(this, m_mask_end, colour);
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

unsigned short zorvik_tab_c::tab_id(int index)
{
    // A tab without an id counts as id 0, and the lookup records it.
    return m_ids[index];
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

void zorvik_tab_c::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (!testAttribute(Qt::WA_UnderMouse) || !rect().contains(at))
        return;
    const int hit = hit_test(at);
    if (event->buttons() == Qt::NoButton) {
        if (hit == m_hover)
            return;
        m_hover = hit;
        if (hit >= 0)
            setToolTip(m_tooltips.value(tab_id(hit)));
        kit::repaint_now(this);
        return;
    }
    if (hit >= 0 && hit != m_pressed_index) {
        m_pressed_index = hit;
        kit::repaint_now(this);
    }
}

void zorvik_tab_c::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    const int hit = hit_test(event->position().toPoint());
    if (testAttribute(Qt::WA_UnderMouse) && hit >= 0 && hit != m_pressed_index) {
        m_pressed_index = hit;
        kit::repaint_now(this);
    }
}

void zorvik_tab_c::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    if (!testAttribute(Qt::WA_UnderMouse))
        return;
    m_pressed_index = -1;
    const int hit = hit_test(event->position().toPoint());
    if (hit >= 0 && hit != m_current) {
        move_bar(m_current, hit);
        Q_EMIT selectingTabChanged(m_current, tab_id(m_current));
    }
}

void zorvik_tab_c::leaveEvent(QEvent *)
{
    bool changed = m_hover != -1;
    m_hover = -1;
    if (m_pressed_index != -1 && m_pressed) {
        m_pressed_index = -1;
        changed = true;
    }
    if (changed)
        kit::repaint_now(this);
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
        QLinearGradient bar(QPointF(p + T, 0), QPointF(p, 0));
        kit::set_bar_stops(bar, m_bar_start, m_bar_end, ramp_horizontal_start, ramp_end);
        painter.fillRect(m_edge == 0 ? QRect(p, 0, T, B) : QRect(p, h - B - 1, T, B), bar);
        QLinearGradient mask(QPointF(0, 0), QPointF(0, h));
        mask.setColorAt(0, m_edge == 0 ? m_mask_start : m_mask_end);
        mask.setColorAt(1, m_edge == 0 ? m_mask_end : m_mask_start);
        painter.fillRect(m_edge == 0 ? QRect(p, B, T, h) : QRect(p, 0, T, h - B), mask);
    } else {
        QLinearGradient bar(QPointF(0, p + T), QPointF(0, p));
        kit::set_bar_stops(bar, m_bar_start, m_bar_end, ramp_vertical_start, ramp_end);
        painter.fillRect(m_edge == 1 ? QRect(0, p, B, T) : QRect(w - B - 1, p, B, T), bar);
        QLinearGradient mask(QPointF(0, 0), QPointF(w, 0));
        mask.setColorAt(0, m_edge == 1 ? m_mask_start : m_mask_end);
        mask.setColorAt(1, m_edge == 1 ? m_mask_end : m_mask_start);
        painter.fillRect(m_edge == 1 ? QRect(B, p, w, T) : QRect(0, p, w - B, T), mask);
    }
    for (int i = 0; i < m_tab_count && i < m_icons.size(); ++i) {
        if (m_icons[i].isEmpty())
            continue;
        const QColor colour = i == m_current || i == m_pressed_index ? m_select_color
                              : i == m_hover                         ? m_hover_color
                                                                     : m_normal_color;
        const QPixmap pixmap = kit::tinted(kit::picture(m_icons[i]), colour);
        if (vertical())
            painter.drawPixmap(B + (w - B - pixmap.width()) / 2, i * T + (T - pixmap.width()) / 2, pixmap);
        else
            painter.drawPixmap(i * T + (T - pixmap.height()) / 2, (h - pixmap.width()) / 2, pixmap);
    }
    painter.restore();
}
