#include "quickdeck/levels/load_func.h"

#include "shared/custom_event.h"
#include "shared/kernel_access.h"

#include <QDataStream>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace {

constexpr int poll_ms = 1000;
constexpr u32 cpu_name = 296, ram_name = 297;

} // namespace

level_table load_func_c::default_levels()
{
    return {{
        {true, 0, 1, 5, 255, QColor(81, 255, 0, 255)},
        {true, 50, 1, 5, 255, QColor(246, 255, 57, 255)},
        {true, 85, 1, 5, 255, QColor(244, 0, 0, 255)},
    }};
}

load_func_c::load_func_c(QString group, QString prefix)
    : load_func_c(std::move(group), std::move(prefix), {default_levels()})
{}

load_func_c::load_func_c(QString group, QString prefix, const QList<level_table> &rows)
    : level_func_c(rows, level_table::bound::exclusive), m_group(std::move(group)), m_prefix(std::move(prefix))
{
    m_poll_timer = new QTimer(this);
    connect(m_poll_timer, &QTimer::timeout, this, &load_func_c::timer_triggered);
}

load_func_c::~load_func_c()
{
    m_poll_timer->stop();
    // A preparation calls into its app, which outlives the plug-in, not into the function; it
    // ends before the plug-in is gone.
    for (auto *watcher : std::as_const(m_preparations))
        watcher->waitForFinished();
}

QString load_func_c::level_name(int level)
{
    const char *names[] = {"_Low_Usage", "_Mid_Usage", "_High_Usage"};
    return m_prefix + QLatin1String(names[level == 0 ? 0 : level == 1 ? 1 : 2]);
}

bool load_func_c::do_start()
{
    if (!mgr())
        return false;
    const int start = ++m_start_count;
    std::function<void()> prepare = preparation();
    if (!prepare) {
        begin_polling();
        return true;
    }
    auto *watcher = new QFutureWatcher<void>(this);
    m_preparations.append(watcher);
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, start] {
        m_preparations.removeOne(watcher);
        watcher->deleteLater();
        if (is_running() && start == m_start_count)
            begin_polling();
    });
    watcher->setFuture(QtConcurrent::run(std::move(prepare)));
    return true;
}

void load_func_c::do_stop()
{
    if (!mgr())
        return;
    ++m_start_count;
    m_poll_timer->stop();
    leave_effect();
}

void load_func_c::begin_polling()
{
    if (!m_poll_timer->isActive())
        m_poll_timer->start(poll_ms);
    show_current_level();
}

void load_func_c::timer_triggered()
{
    if (const std::optional<double> load = read_load())
        take_load(*load);
}

void load_func_c::read_now()
{
    if (polling())
        timer_triggered();
}

void load_func_c::take_load(double load)
{
    take_value(int(std::trunc(load)));
}

cpu_func_c::cpu_func_c() : load_func_c(QStringLiteral("CPU_USAGE"), QStringLiteral("CPU"))
{
    m_floor_when_all_off = true;
}

QString cpu_func_c::name()
{
    return get_translated_text(cpu_name);
}

std::optional<double> cpu_func_c::read_load()
{
    auto *source = app_source<cpu_usage_source_i>(quickdeck_app_id::processor_load);
    return source ? std::optional<double>(source->current_usage()) : std::nullopt;
}

int cpu_func_c::brightness()
{
    return current_level() < 0 ? table().levels.value(0).brightness : load_func_c::brightness();
}

std::function<void()> cpu_func_c::preparation()
{
    // Found here, on the function's thread: the other thread only calls the source.
    auto *source = app_source<cpu_usage_source_i>(quickdeck_app_id::processor_load);
    if (!source)
        return {};
    return [source] { source->prepare(); };
}

void cpu_func_c::customEvent(QEvent *event)
{
    if (int(event->type()) != quickdeck_event_type::value_changed) {
        load_func_c::customEvent(event);
        return;
    }
    const QVariant payload = static_cast<custom_event_c *>(event)->payload();
    QDataStream stream(payload.toByteArray());
    double load = 0;
    stream >> load;
    if (stream.status() == QDataStream::Ok && is_running())
        take_load(load);
}

ram_func_c::ram_func_c() : load_func_c(QStringLiteral("RAM_USAGE"), QStringLiteral("RAM"))
{
    m_floor_when_all_off = true;
    m_effect_always_applies = true;
}

QString ram_func_c::name()
{
    return get_translated_text(ram_name);
}

std::optional<double> ram_func_c::read_load()
{
    // Unlike the processor key, which skips the tick, the memory key shows no load without its app.
    auto *source = app_source<ram_usage_source_i>(quickdeck_app_id::memory_load);
    return source ? source->current_usage() : 0.0;
}
