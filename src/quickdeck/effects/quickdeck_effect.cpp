#include "quickdeck/effects/quickdeck_effect.h"

#include "quickdeck/core/quickdeck_func_base.h"
#include "shared/custom_event.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

// A steady key is shown at once and its colour repeated once a second, for a device that missed
// it; the repetition costs no more than a slow blinking key.
constexpr int fully_lit_period_ms = 1000;
constexpr int default_speed_blink_ms = 500;
constexpr int default_speed_breathe_ms = 55;
constexpr double breathe_step_share = 0.05;
// A colour that found the one before it still undelivered is offered again this soon, not only
// at the key's next step.
constexpr qint64 retry_ms = 10;

/// The first point of the period's grid on the thread's clock after `after`: the keys of one
/// period step together, so that the thread and the GUI thread wake once for all of them.
qint64 next_on_grid(qint64 after, int period)
{
    return period > 0 ? (after / period + 1) * period : after;
}

/// The colours of one pass of the thread, posted as one event to the thread object on the GUI
/// thread, which hands each to its function: the GUI thread wakes once for all of them. Each
/// key's colour counts as delivered once the batch is gone, delivered or dropped.
class colour_batch_c final : public QEvent {
public:
    struct colour {
        QPointer<QObject> target;
        int event_type = 0;
        QByteArray bytes;
        std::shared_ptr<std::atomic<bool>> in_flight;
    };

    static QEvent::Type type()
    {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }

    explicit colour_batch_c(std::vector<colour> colours) : QEvent(type()), m_colours(std::move(colours)) {}
    ~colour_batch_c() override
    {
        for (const colour &c : m_colours)
            c.in_flight->store(false);
    }

    void deliver() const
    {
        for (const colour &c : m_colours) {
            custom_event_c event(c.event_type, QVariant(c.bytes));
            if (QObject *target = c.target.data())
                QCoreApplication::sendEvent(target, &event);
        }
    }

private:
    std::vector<colour> m_colours;
};

} // namespace

quickdeck_effect_c::quickdeck_effect_c(int effect_type) : m_type(effect_type)
{
    m_clock.start();
}

quickdeck_effect_c::~quickdeck_effect_c()
{
    request_stop();
    wait();
}

void quickdeck_effect_c::run_thread()
{
    if (isRunning())
        return;
    {
        QMutexLocker held(&m_lock);
        m_stop = false;
    }
    start(QThread::InheritPriority);
}

void quickdeck_effect_c::request_stop()
{
    requestInterruption();
    QMutexLocker held(&m_lock);
    m_stop = true;
    m_wake.wakeAll();
}

int quickdeck_effect_c::period_for(int effect_type, int speed)
{
    const bool known = speed >= 1 && speed <= 10;
    switch (effect_type) {
    case quickdeck_effect::blink:
        return known ? 1100 - 100 * speed : default_speed_blink_ms;
    case quickdeck_effect::breathe:
        return known ? 80 - 5 * speed : default_speed_breathe_ms;
    default:
        return fully_lit_period_ms;
    }
}

void quickdeck_effect_c::step(int effect_type, entry &e)
{
    switch (effect_type) {
    case quickdeck_effect::blink:
        e.level = e.phase == 0 ? e.brightness : 0;
        e.phase = e.phase == 0 ? 1 : 0;
        break;
    case quickdeck_effect::breathe: {
        // At least one level a step, so that a dim key still breathes.
        const double step = e.brightness > 0 ? std::max(1.0, e.brightness * breathe_step_share) : 0.0;
        if (e.phase == 0) {
            e.level = int(e.level + step);
            if (e.level > e.brightness) {
                e.level = e.brightness;
                e.phase = 1;
            }
        } else {
            e.level = int(e.level - step);
            if (e.level <= 0) {
                e.level = 0;
                e.phase = 0;
            }
        }
        break;
    }
    default:
        e.level = e.brightness;
        break;
    }
    e.level = std::clamp(e.level, 0, 255);
    e.color.setAlpha(e.level);
}

QColor quickdeck_effect_c::shown_color(const QColor &color)
{
    const double a = color.alpha() / 255.0;
    return QColor(int(color.red() * a), int(color.green() * a), int(color.blue() * a), 255);
}

void quickdeck_effect_c::add_function(quickdeck_function_i *function)
{
    if (!function)
        return;
    if (holds_function(function)) {
        update_function(function);
        return;
    }
    entry e;
    e.target = function->as_qobject();
    e.event_type = function->color_event_type();
    e.period = period_for(m_type, function->speed());
    e.brightness = std::clamp(function->brightness(), 0, 255);
    e.color = function->color();
    QMutexLocker held(&m_lock);
    e.due = next_on_grid(m_clock.elapsed() + e.period - 1, e.period);
    if (m_type == quickdeck_effect::fully_lit) {
        // Shown at once, and at its brightness from the first colour on.
        e.level = e.brightness;
        e.color.setAlpha(e.brightness);
        e.changed = true;
    }
    m_entries[function] = std::move(e);
    m_wake.wakeAll();
}

void quickdeck_effect_c::remove_function(quickdeck_function_i *function)
{
    QMutexLocker held(&m_lock);
    if (m_entries.erase(function))
        m_wake.wakeAll();
}

void quickdeck_effect_c::update_function(quickdeck_function_i *function)
{
    if (!function || !holds_function(function))
        return;
    const int period = period_for(m_type, function->speed());
    const int brightness = std::clamp(function->brightness(), 0, 255);
    QColor color = function->color();
    QObject *target = function->as_qobject();
    const int event_type = function->color_event_type();
    QMutexLocker held(&m_lock);
    auto found = m_entries.find(function);
    if (found == m_entries.end())
        return;
    entry &e = found->second;
    e.brightness = brightness;
    e.level = 0;
    e.color = color;
    if (m_type == quickdeck_effect::fully_lit) {
        e.target = target;
        e.event_type = event_type;
        e.period = period;
        e.due = next_on_grid(m_clock.elapsed() + period - 1, period);
        e.level = brightness;
        e.color.setAlpha(brightness);
        e.changed = true;
    } else if (period != e.period) {
        e.period = period;
        e.due = next_on_grid(m_clock.elapsed() + period - 1, period);
        e.phase = 0;
    }
    m_wake.wakeAll();
}

bool quickdeck_effect_c::holds_function(quickdeck_function_i *function)
{
    QMutexLocker held(&m_lock);
    return m_entries.count(function) != 0;
}

void quickdeck_effect_c::customEvent(QEvent *event)
{
    if (event->type() == colour_batch_c::type())
        static_cast<colour_batch_c *>(event)->deliver();
    else
        QThread::customEvent(event);
}

void quickdeck_effect_c::run()
{
    QMutexLocker held(&m_lock);
    while (!m_stop) {
        const qint64 now = m_clock.elapsed();
        qint64 next = -1;
        std::vector<colour_batch_c::colour> colours;
        for (auto &[function, e] : m_entries) {
            if (now >= e.due) {
                step(m_type, e);
                ++m_steps;
                e.changed = true;
                e.due += e.period;
                // A late thread steps once and keeps its grid from now on, without bursts.
                if (e.due <= now)
                    e.due = next_on_grid(now, e.period);
            }
            // Without a receiver there is nothing to offer again; a key whose last colour is
            // still undelivered gets none more.
            if (e.changed && !e.target)
                e.changed = false;
            if (e.changed && !e.in_flight->load()) {
                e.in_flight->store(true);
                e.changed = false;
                colours.push_back({e.target, e.event_type, color_payload(shown_color(e.color)), e.in_flight});
            }
            const qint64 wake_at = e.changed ? std::min(e.due, now + retry_ms) : e.due;
            next = next < 0 ? wake_at : std::min(next, wake_at);
        }
        if (!colours.empty())
            QCoreApplication::postEvent(this, new colour_batch_c(std::move(colours)));
        if (m_stop)
            break;
        if (next < 0)
            m_wake.wait(&m_lock);
        else
            m_wake.wait(&m_lock, QDeadlineTimer(std::max<qint64>(next - m_clock.elapsed(), 0)));
    }
}
