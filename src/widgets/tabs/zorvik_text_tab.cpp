#include "widgets/tabs/zorvik_text_tab.h"

#include <QAbstractAnimation>

#include "widgets/base/paint_kit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QVariantAnimation>

namespace {
const QColor ramp_start{0x4F, 0x6A, 0xFF, 255};
constexpr int fallback_bar = 10;
constexpr int horizontal_bar_thickness = 2;
}

zorvik_text_tab_c::zorvik_text_tab_c(QWidget *parent) : tab_bar_c(parent, ramp_start) {}

void zorvik_text_tab_c::relayout_and_repaint()
{
    lay_out();
    kit::repaint_now(this);
}

void zorvik_text_tab_c::set_tab_count(int count)
{
    m_tab_count = qMax(0, count);
    m_captions.resize(m_tab_count);
    m_icons.resize(m_tab_count);
    m_rects.resize(m_tab_count);
    relayout_and_repaint();
}

void zorvik_text_tab_c::set_tab_interval(int interval)
{
    m_interval = interval;
    relayout_and_repaint();
}

void zorvik_text_tab_c::set_edge(int edge)
{
    kit::store(this, m_edge, edge);
}

void zorvik_text_tab_c::set_bar_width(int width)
{
    m_bar_width = width;
    relayout_and_repaint();
}

void zorvik_text_tab_c::set_mask_visible(bool visible)
{
    kit::store(this, m_mask_visible, visible);
}

void zorvik_text_tab_c::set_tab_text(int index, unsigned short id, const QString &text, const QString &icon_path)
{
    if (index < 0 || index >= m_captions.size())
        return;
    m_ids[index] = id;
    m_captions[index] = text;
    m_icons[index] = icon_path;
    relayout_and_repaint();
}

void zorvik_text_tab_c::lay_out()
{
    const int n = m_captions.size();
    const int I = m_interval;
    if (n == 0)
        return;
    // A move that is under way heads for where the tab was; the new layout puts the bar in place.
    if (m_move)
        m_move->stop();
    if (vertical()) {
        const int tab_height = (height() - (n + 1) * I) / n;
        int y = I;
        for (int i = 0; i < n; ++i) {
            m_rects[i] = QRect(0, y, width(), tab_height);
            y += tab_height + I;
        }
        if (m_current >= 0 && m_current < n)
            m_bar_position = m_rects[m_current].top();
    } else if (horizontal()) {
        int x = 0;
        for (int i = 0; i < n; ++i) {
            int w = fontMetrics().horizontalAdvance(m_captions[i]) + 2 * I;
            const QPixmap icon = kit::picture(m_icons[i]);
            if (!icon.isNull())
                w += kit::shown_size(icon).width() + I;
            m_rects[i] = QRect(x, 0, w, height());
            x += w;
        }
        const int shift = (width() - x) / 2;
        for (QRect &r : m_rects)
            r.translate(shift, 0);
        if (m_current >= 0 && m_current < n) {
            m_bar_position = m_rects[m_current].left();
            m_bar_length = m_rects[m_current].width();
        }
    }
}

void zorvik_text_tab_c::resizeEvent(QResizeEvent *event)
{
    lay_out();
    QWidget::resizeEvent(event);
}

void zorvik_text_tab_c::move_bar_to(int index)
{
    if (index < 0 || index >= m_rects.size())
        return;
    const QRect target = m_rects[index];
    auto *group = new QParallelAnimationGroup(this);
    auto *position = new QVariantAnimation(group);
    position->setDuration(kit::duration_ms);
    position->setEasingCurve(QEasingCurve::Linear);
    position->setStartValue(m_bar_position);
    position->setEndValue(horizontal() ? target.left() : target.top());
    connect(position, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (!isVisible())
            return;
        m_bar_position = value.toInt();
        repaint();
    });
    group->addAnimation(position);
    if (horizontal()) {
        auto *length = new QVariantAnimation(group);
        length->setStartValue(m_bar_length);
        length->setEndValue(target.width());
        connect(length, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            if (!isVisible())
                return;
            m_bar_length = value.toInt();
            repaint();
        });
        group->addAnimation(length);
    }
    m_move = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void zorvik_text_tab_c::set_current_tab(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    move_bar_to(index);
}

int zorvik_text_tab_c::hit_test(const QPoint &point) const
{
    for (int i = 0; i < m_rects.size(); ++i)
        if (m_rects[i].contains(point))
            return i;
    return -1;
}

void zorvik_text_tab_c::select_by_user(int index)
{
    m_current = index;
    move_bar_to(index);
    kit::repaint_now(this);
}

void zorvik_text_tab_c::paintEvent(QPaintEvent *)
{
    if (m_rects.isEmpty() || (!vertical() && !horizontal()))
        return;
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const bool fallback = m_current < 0 || m_current >= m_rects.size();
    const QRect C = fallback ? m_rects.first() : m_rects[m_current];
    const int p = m_bar_position;
    const int L = m_bar_length;
    const int I = m_interval;
    painter.setPen(Qt::NoPen);
    if (m_mask_visible) {
        const bool near_start = m_edge == 0 || m_edge == 1;
        QLinearGradient mask(QPointF(0, 0), horizontal() ? QPointF(0, C.height()) : QPointF(C.width(), 0));
        mask.setColorAt(0, near_start ? mask_start_color() : mask_end_color());
        mask.setColorAt(1, near_start ? mask_end_color() : mask_start_color());
        painter.fillRect(horizontal() ? QRect(p, C.top(), L, C.height()) : QRect(C.left(), p, C.width(), C.height()),
                         mask);
    }
    if (horizontal()) {
        const int x = I / 2 + p;
        const int length = fallback ? fallback_bar : L - I;
        paint_bar(painter, QRect(x, m_edge == 0 ? 0 : height() - 2, length, horizontal_bar_thickness), QPointF(x, 0),
                  QPointF(x + length, 0), ramp_start);
    } else {
        const int length = fallback ? fallback_bar : C.height();
        paint_bar(painter, QRect(m_edge == 1 ? 0 : width() - m_bar_width, p, m_bar_width, length),
                  QPointF(0, p + length), QPointF(0, p), ramp_start);
    }
    painter.setFont(font());
    for (int i = 0; i < m_rects.size(); ++i) {
        QRect R = m_rects[i];
        const QColor colour = tab_color(i);
        const bool hover_shift = vertical() && i == hover_index() && i != m_current;
        const QPixmap icon = kit::tinted(kit::picture(m_icons.value(i)), colour);
        const QString &caption = m_captions[i];
        const QSize shown = kit::shown_size(icon);
        if (!icon.isNull()) {
            const int y = R.top() + (R.height() - shown.height()) / 2;
            if (caption.isEmpty())
                painter.drawPixmap(R.left() + (R.width() - shown.width()) / 2, y, icon);
            else
                painter.drawPixmap(horizontal() ? R.left() + I : R.left() + 9, y, icon);
        }
        if (caption.isEmpty())
            continue;
        painter.setPen(colour);
        if (icon.isNull()) {
            if (hover_shift)
                R.setLeft(R.left() + 2);
            painter.drawText(R, Qt::AlignCenter, caption);
        } else {
            R.setLeft(horizontal() ? R.left() + shown.width() + I : 21 + shown.width() + (hover_shift ? 2 : 0));
            painter.drawText(R, Qt::AlignLeft | Qt::AlignVCenter, caption);
        }
    }
    painter.restore();
}
