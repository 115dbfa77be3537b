#include "widgets/tabs/choice_bar.h"

#include "widgets/base/paint_kit.h"

#include <QMouseEvent>
#include <QPointer>

choice_bar_c::choice_bar_c(QWidget *parent, const QColor &background, const QColor &selected, int hover_alpha,
                           int normal_alpha)
    : QWidget(parent), m_background(background), m_selected_color(selected), m_hover_alpha(hover_alpha),
      m_normal_alpha(normal_alpha), m_hover_animation(kit::make_animation(this)),
      m_leave_animation(kit::make_animation(this, kit::quick_ms))
{
    setMouseTracking(true);
    m_items.resize(m_item_count);
    for (item &i : m_items)
        i.colour = QColor(255, 255, 255, normal_alpha);
    connect(m_hover_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(hover_Animation_valueChanged(QVariant)));
    connect(m_leave_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(leave_Animation_valueChanged(QVariant)));
}

choice_bar_c::~choice_bar_c()
{
    m_hover_animation->deleteLater();
    m_leave_animation->deleteLater();
}

void choice_bar_c::set_background_color(const QColor &colour)
{
    kit::store(this, m_background, colour);
}
void choice_bar_c::set_selected_color(const QColor &colour)
{
    kit::store(this, m_selected_color, colour);
}

QColor choice_bar_c::text_color() const
{
    return m_items.isEmpty() ? QColor() : m_items.first().colour;
}

void choice_bar_c::set_text_color(const QColor &colour)
{
    m_items.resize(m_item_count);
    for (item &i : m_items)
        i.colour = kit::with_alpha(colour, m_normal_alpha);
    kit::repaint_now(this);
}

void choice_bar_c::set_item_count(int count)
{
    m_item_count = qMax(0, count);
    relayout_and_repaint();
}

void choice_bar_c::set_selected_index(int index)
{
    m_selected = index;
    if (index >= 0 && index < m_items.size()) {
        m_items[index].hovering = false;
        m_selection = m_items[index].rect;
    }
    kit::repaint_now(this);
}

void choice_bar_c::set_item(int index, const QString &text, int value, bool flag)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index].text = text;
    m_items[index].value = value;
    m_items[index].flag = flag;
    kit::repaint_now(this);
}

void choice_bar_c::relayout_and_repaint()
{
    lay_out();
    kit::repaint_now(this);
}

void choice_bar_c::lay_out()
{
    const QColor base = m_items.isEmpty() ? QColor(255, 255, 255) : m_items.first().colour;
    m_items.resize(m_item_count);
    for (item &i : m_items) {
        i.colour = kit::with_alpha(base, m_normal_alpha);
        i.hovering = false;
    }
    m_panel = rect();
    if (!m_items.isEmpty())
        place_items(m_panel);
    if (m_selected >= 0 && m_selected < m_items.size())
        m_selection = m_items[m_selected].rect;
}

void choice_bar_c::resizeEvent(QResizeEvent *)
{
    relayout_and_repaint();
}

void choice_bar_c::enterEvent(QEnterEvent *)
{
    m_inside = true;
}
void choice_bar_c::leaveEvent(QEvent *)
{
    m_inside = false;
}

void choice_bar_c::mouseMoveEvent(QMouseEvent *event)
{
    if (m_moving)
        return;
    const QPoint at = event->position().toPoint();
    for (int index = 0; index < m_items.size(); ++index) {
        item &i = m_items[index];
        if (index == m_selected)
            continue;
        const bool inside = i.rect.contains(at, true);
        if (!inside && i.hovering && m_leaving == -1) {
            m_leaving = index;
            kit::run_fixed(m_leave_animation, m_hover_alpha, m_normal_alpha);
        } else if (inside && !i.hovering && can_hover(i)) {
            i.hovering = true;
            kit::run_fixed(m_hover_animation, m_normal_alpha, m_hover_alpha);
        }
    }
}

void choice_bar_c::hover_Animation_valueChanged(const QVariant &value)
{
    for (item &i : m_items) {
        if (i.hovering) {
            i.colour.setAlpha(value.toInt());
            break;
        }
    }
    kit::repaint_now(this);
}

void choice_bar_c::leave_Animation_valueChanged(const QVariant &value)
{
    if (m_leaving >= 0 && m_leaving < m_items.size()) {
        item &leaving = m_items[m_leaving];
        leaving.colour.setAlpha(value.toInt());
        if (leaving.colour.alpha() == m_normal_alpha) {
            leaving.hovering = false;
            m_leaving = -1;
            if (!m_inside) {
                for (int index = 0; index < m_items.size(); ++index) {
                    if (index == m_selected || !m_items[index].hovering)
                        continue;
                    m_items[index].hovering = false;
                    m_items[index].colour.setAlpha(m_normal_alpha);
                }
            }
        }
    }
    kit::repaint_now(this);
}

void choice_bar_c::mousePressEvent(QMouseEvent *event)
{
    if (m_moving)
        return;
    const QPoint at = event->position().toPoint();
    int candidate = -1;
    for (int index = 0; index < m_items.size(); ++index) {
        if (index != m_selected && m_items[index].rect.contains(at) && can_pick(m_items[index])) {
            candidate = index;
            break;
        }
    }
    if (candidate < 0)
        return;
    if (m_selected >= 0 && m_selected < m_items.size())
        m_items[m_selected].colour.setAlpha(m_normal_alpha);
    m_selected = candidate;
    // A receiver may delete the control.
    const QPointer<choice_bar_c> alive(this);
    Q_EMIT itemSelectedChanged(m_items[candidate].value);
    if (!alive)
        return;
    m_items[candidate].hovering = false;
    m_moving = true;
    auto *move = kit::make_animation(this);
    connect(move, SIGNAL(valueChanged(QVariant)), this, SLOT(press_Animation_valueChanged(QVariant)));
    connect(move, SIGNAL(finished()), this, SLOT(press_Animation_finished()));
    move->setStartValue(m_selection.topLeft());
    move->setEndValue(m_items[candidate].rect.topLeft());
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

void choice_bar_c::press_Animation_valueChanged(const QVariant &value)
{
    const QPoint corner = value.toPoint();
    m_selection.setLeft(corner.x());
    m_selection.setTop(corner.y());
    kit::repaint_now(this);
}

void choice_bar_c::press_Animation_finished()
{
    m_moving = false;
}
