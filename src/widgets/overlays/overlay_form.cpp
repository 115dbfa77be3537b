#include "widgets/overlays/overlay_form.h"

#include "shared/kernel_interfaces.h"
#include "shared/overlay_interfaces.h"
#include "widgets/overlays/overlay_owner.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <algorithm>

overlay_owner_c::~overlay_owner_c()
{
    for (auto *overlay : m_overlays)
        overlay->m_owner = nullptr;
}

overlay_form_c::overlay_form_c(overlay_owner_c *owner, QWidget *parent) : QWidget(parent), m_owner(owner)
{
    if (m_owner)
        m_owner->m_overlays.push_back(this);
}

overlay_form_c::~overlay_form_c()
{
    if (m_fade) {
        m_fade->disconnect(this);
        m_fade->stop();
        // An owner that deletes the form from its callback does so while the animation still
        // reports its end.
        if (m_in_fade_report)
            m_fade.release()->deleteLater();
    }
    // A form that dies while shown leaves the host; one that is not its top form is ignored there.
    close_in_host();
    if (m_owner)
        std::erase(m_owner->m_overlays, this);
}

orvex_overlay_i *overlay_form_c::host(bool create)
{
    auto *kernel = kernel_part<orvex_kernel_i>();
    return kernel ? kernel->overlay_host(create) : nullptr;
}

bool overlay_form_c::is_fading_out() const
{
    return m_fade && m_fade->direction() == QAbstractAnimation::Backward &&
           m_fade->state() == QAbstractAnimation::Running;
}

void overlay_form_c::install_fade(QWidget *target)
{
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(0.0);
    (target ? target : this)->setGraphicsEffect(m_effect);
    m_fade = std::make_unique<QPropertyAnimation>(m_effect, "opacity");
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(fade_ms);
    connect(m_fade.get(), &QAbstractAnimation::finished, this, &overlay_form_c::fade_animation_finished);
}

void overlay_form_c::show_in_host(double opacity)
{
    enter_host(opacity);
    fade_in();
}

void overlay_form_c::enter_host(double opacity)
{
    if (auto *overlay_host = host(true))
        overlay_host->show_form(this, opacity);
}

void overlay_form_c::forget_fade()
{
    m_effect = nullptr;
    if (!m_fade)
        return;
    m_fade->disconnect(this);
    m_fade->stop();
    // This may run while the animation reports its end.
    m_fade.release()->deleteLater();
}

void overlay_form_c::fade_in()
{
    if (!m_fade)
        return;
    m_fade->setDirection(QAbstractAnimation::Forward);
    m_fade->start();
}

void overlay_form_c::fade_out()
{
    if (!m_fade)
        return;
    // Reversing a running fade-in goes back from the opacity it has reached.
    m_fade->setDirection(QAbstractAnimation::Backward);
    if (m_fade->state() != QAbstractAnimation::Running)
        m_fade->start();
}

void overlay_form_c::close_in_host()
{
    if (auto *overlay_host = host(false))
        overlay_host->close_form(this);
}

bool overlay_form_c::tell_owner()
{
    if (!m_owner)
        return true;
    QPointer<overlay_form_c> alive(this);
    report_close();
    return !alive.isNull();
}

void overlay_form_c::on_faded_out()
{
    if (tell_owner())
        close_in_host();
}

void overlay_form_c::fade_animation_finished()
{
    m_in_fade_report = true;
    QPointer<overlay_form_c> alive(this);
    if (m_fade && m_fade->direction() == QAbstractAnimation::Backward)
        on_faded_out();
    else
        on_faded_in();
    if (alive)
        m_in_fade_report = false;
}
