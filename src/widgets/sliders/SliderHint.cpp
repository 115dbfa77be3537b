#include "widgets/sliders/SliderHint.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <cmath>

namespace {
constexpr int hint_height = 44;
constexpr int surface_inset = 5;
constexpr int text_padding = 10;
}

SliderHint::SliderHint(QWidget *parent)
    : QWidget(parent), m_surface(new QWidget(this)), m_fade_in(kit::make_animation(this, kit::hint_fade_ms)),
      m_fade_out(kit::make_animation(this, kit::hint_fade_ms))
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedHeight(hint_height);
    auto *shadow = new QGraphicsDropShadowEffect(m_surface);
    shadow->setColor(QColor(0, 0, 0, 128));
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(25);
    m_surface->setGraphicsEffect(shadow);
    m_surface->installEventFilter(this);
    connect(m_fade_in, SIGNAL(valueChanged(QVariant)), this, SLOT(animationValueChanged(QVariant)));
    connect(m_fade_out, SIGNAL(valueChanged(QVariant)), this, SLOT(animationValueChanged(QVariant)));
    connect(m_fade_out, &QVariantAnimation::finished, this, &QWidget::close);
}

SliderHint::~SliderHint()
{
    m_fade_in->deleteLater();
    m_fade_out->deleteLater();
}

void SliderHint::set_text(const QString &text)
{
    m_text = text;
    kit::repaint_now(this);
}

void SliderHint::set_show(bool show)
{
    m_show = show;
    kit::repaint_now(this);
}

QString SliderHint::value_text(double value)
{
    return QString::number(value, 'g', value == std::trunc(value) ? 6 : 3);
}

int SliderHint::width_for(const QString &text) const
{
    return fontMetrics().horizontalAdvance(text) + 2 * text_padding + 2 * surface_inset;
}

void SliderHint::place(const QPoint &global, const QString &text)
{
    setFixedWidth(width_for(text));
    move(global);
    set_text(text);
}

void SliderHint::fadeInAnimation()
{
    if (m_text.isEmpty())
        return;
    if (isHidden())
        show();
    if (m_fade_out->state() == QAbstractAnimation::Running)
        m_fade_out->stop();
    run_value_animation(m_fade_in, m_opacity, 1.0);
}

void SliderHint::fadeOutAnimation()
{
    if (m_fade_in->state() == QAbstractAnimation::Running)
        m_fade_in->stop();
    run_value_animation(m_fade_out, m_opacity, 0.0);
}

void SliderHint::animationValueChanged(const QVariant &value)
{
    m_opacity = value.toDouble();
    kit::repaint_now(this);
}

void SliderHint::fade_out_with_window_of(QWidget *owner)
{
    m_owner = owner;
    owner->installEventFilter(this);
}

bool SliderHint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && event->type() == QEvent::WindowDeactivate && isVisible())
        fadeOutAnimation();
    if (watched == m_surface && event->type() == QEvent::Paint && m_show) {
        QPainter painter(m_surface);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(m_opacity);
        painter.setBrush(m_background);
        painter.setPen(m_text_color);
        painter.drawRoundedRect(m_surface->rect(), 3, 3);
        painter.setFont(font());
        painter.drawText(m_surface->rect(), Qt::AlignCenter, m_text);
    }
    return QWidget::eventFilter(watched, event);
}

void SliderHint::resizeEvent(QResizeEvent *)
{
    m_surface->setGeometry(surface_inset, surface_inset, width() - 2 * surface_inset, height() - 2 * surface_inset);
    kit::repaint_now(this);
}
