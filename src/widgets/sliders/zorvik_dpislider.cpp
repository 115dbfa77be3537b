#include "widgets/sliders/zorvik_dpislider.h"

#include "widgets/base/paint_kit.h"
#include "widgets/sliders/Handle.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>

namespace {
constexpr int side_margin = 40;
constexpr int bubble_height = 34;
constexpr int bubble_padding = 10;
constexpr int slider_height = 71;
constexpr int rest_size = 16;
constexpr int hover_size = 24;
}

zorvik_dpislider_c::zorvik_dpislider_c(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFixedHeight(slider_height);
}

zorvik_dpislider_c::~zorvik_dpislider_c() = default;

void zorvik_dpislider_c::set_count(int count)
{
    count = qMax(0, count);
    const int old = int(m_handles.size());
    if (count == old)
        return;
    if (count > old) {
        for (int index = old + 1; index <= count; ++index)
            m_handles.push_back(std::make_unique<Handle>(this, index, 0));
    } else {
        m_handles.resize(count);
    }
}

Handle *zorvik_dpislider_c::handle(int position) const
{
    return position >= 0 && position < int(m_handles.size()) ? m_handles[position].get() : nullptr;
}

void zorvik_dpislider_c::set_stage_value(int position, int value)
{
    if (Handle *h = handle(position)) {
        h->value = value;
        update();
    }
}

QPoint zorvik_dpislider_c::handle_center(int value) const
{
    return {side_margin + QStyle::sliderPositionFromValue(m_min, m_max, value, width() - 2 * side_margin, false),
            height() - 13};
}

int zorvik_dpislider_c::value_at(int x) const
{
    const int snapped =
        snap_down(QStyle::sliderValueFromPosition(m_min, m_max, x - side_margin, width() - 2 * side_margin, false));
    // Rounding down to the step can fall below a minimum that is no multiple of it.
    return qMax(m_min, qMin(snapped, m_max));
}

QString zorvik_dpislider_c::dpi_text(int value, bool short_form)
{
    if (value < 1000)
        return QString::number(value);
    if (short_form)
        return QString::number(value / 1000.0, 'g', 3) + u'K';
    // The long form groups thousands the German way ("16.000") without touching the process's
    // default locale.
    return QLocale(QLocale::German, QLocale::Germany).toString(value);
}

void zorvik_dpislider_c::mousePressEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    Handle *hit = nullptr;
    for (const auto &h : m_handles) {
        QRect square(0, 0, h->size, h->size);
        square.moveCenter(handle_center(h->value));
        if (square.contains(at)) {
            hit = h.get();
            break;
        }
    }
    if (!hit)
        return;
    m_dragging = true;
    hit->state = 2;
    for (const auto &h : m_handles)
        h->selected = h.get() == hit;
    kit::repaint_now(this);
    Q_EMIT itemSelectedChanged(hit->index);
}

void zorvik_dpislider_c::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int snapped = value_at(at.x());
    const bool left_held = event->buttons() & Qt::LeftButton;
    for (const auto &h : m_handles) {
        if (left_held && h->state == 2) {
            const bool taken = std::any_of(m_handles.cbegin(), m_handles.cend(),
                                           [snapped](const auto &other) { return other->value == snapped; });
            if (!taken)
                h->value = snapped;
            continue;
        }
        QRect square(0, 0, rest_size, rest_size);
        square.moveCenter(handle_center(h->value));
        if (square.contains(at) && h->state != 2 && !m_dragging) {
            h->state = 1;
            if (!h->selected)
                h->grow_to(hover_size);
        } else if (h->state == 1) {
            h->shrink();
            h->state = 0;
        }
    }
    kit::repaint_now(this);
}

void zorvik_dpislider_c::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The drags end before anyone hears of them: a receiver may give the slider other stages.
    QList<std::pair<int, int>> ended;
    for (const auto &h : m_handles) {
        if (h->state != 2)
            continue;
        m_dragging = false;
        h->shrink();
        ended.append({h->index, h->value});
    }
    for (const auto &h : m_handles)
        h->state = 0;
    kit::repaint_now(this);
    const QPointer<zorvik_dpislider_c> alive(this);
    for (const auto &[index, value] : ended) {
        if (!alive)
            return;
        Q_EMIT itemValueChanged(index, value);
    }
}

void zorvik_dpislider_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int track_y = height() - 13;
    QLinearGradient track = kit::widget_gradient(this, 0, 1, 1, 0);
    track.setColorAt(0, m_start_color);
    track.setColorAt(1, m_end_color);
    painter.setPen(QPen(QBrush(track), 2));
    painter.drawLine(side_margin, track_y, width() - side_margin, track_y);

    painter.setPen(Qt::NoPen);
    const Handle *selected = nullptr;
    for (const auto &h : m_handles) {
        if (h->selected) {
            selected = h.get();
            continue;
        }
        const QPointF c = handle_center(h->value);
        painter.setBrush(h->size < 17 ? QColor(255, 255, 255, 64) : QColor(0x4C, 0x51, 0x56, 128));
        painter.drawEllipse(c, h->size / 2.0, h->size / 2.0);
        painter.setBrush(h->colour);
        painter.drawEllipse(c, (h->size - 8) / 2.0, (h->size - 8) / 2.0);
    }
    painter.setPen(QPen(Qt::white, 1));
    painter.setFont(font());
    const QSize label(side_margin - 8, 24);
    painter.drawText(QRect(QPoint(0, height() - 25), label), Qt::AlignCenter, dpi_text(m_min, true));
    painter.drawText(QRect(QPoint(width() - (side_margin - 8), height() - 25), label), Qt::AlignCenter,
                     dpi_text(m_max, true));
    if (!selected)
        return;
    const QPoint c = handle_center(selected->value);
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected->colour);
    painter.drawEllipse(QPointF(c), rest_size / 2.0, rest_size / 2.0);
    const QString text = dpi_text(selected->value, false);
    const int bubble_width = fontMetrics().horizontalAdvance(text) + 2 * bubble_padding;
    const QRect bubble(c.x() - bubble_width / 2, 0, bubble_width, bubble_height);
    painter.setBrush(QColor(0x12, 0x15, 0x1A));
    painter.drawRoundedRect(bubble, 3, 3);
    const QPointF arrow[] = {{double(c.x()), bubble_height + 8.0},
                             {c.x() + 5.0, double(bubble_height)},
                             {c.x() - 5.0, double(bubble_height)}};
    painter.drawPolygon(arrow, 3);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawText(bubble, Qt::AlignCenter, text);
}
