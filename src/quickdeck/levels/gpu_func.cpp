#include "quickdeck/levels/gpu_func.h"

#include "shared/kernel_access.h"
#include "shared/settings_file.h"

namespace {

constexpr u32 gpu_name = 298, gpu_description = 299;
const QString monitor_type_key = QStringLiteral("MonitorType");

} // namespace

QList<level_table> gpu_func_c::default_rows()
{
    const level_table temperatures{{
        {true, 50, 1, 5, 255, QColor(81, 255, 0, 255)},
        {true, 80, 1, 5, 255, QColor(246, 255, 57, 255)},
        {true, 88, 1, 5, 255, QColor(244, 0, 0, 255)},
        {true, 90, quickdeck_effect::blink, 5, 255, QColor(255, 35, 95, 255)},
    }};
    return {default_levels(), temperatures};
}

gpu_func_c::gpu_func_c() : load_func_c(QStringLiteral("GPU_USAGE"), QStringLiteral("GPU"), default_rows())
{
    // A change from a panel that is hidden or gone is dropped.
    m_changes_need_shown_panel = true;
}

QString gpu_func_c::name()
{
    return get_translated_text(gpu_name);
}

QString gpu_func_c::description()
{
    return QStringLiteral(" (") +
           get_translated_text(gpu_description).arg(QStringLiteral("AMD"), QStringLiteral("Nvidia")) +
           QStringLiteral(")");
}

QString gpu_func_c::level_name(int level)
{
    const QString names[] = {QStringLiteral("Low"), QStringLiteral("Mid"), QStringLiteral("High")};
    const QString pattern = row() == temperature ? QStringLiteral("_%1_Temp") : QStringLiteral("_%1_Usage");
    return prefix() + pattern.arg(names[level == 0 ? 0 : level == 1 ? 1 : 2]);
}

const level_keys &gpu_func_c::row_keys(int row) const
{
    static const level_keys usage_keys{QStringLiteral("UsageEnable"),     QStringLiteral("UsageThreshold"),
                                       QStringLiteral("UsageEffect"),     QStringLiteral("UsageSpeed"),
                                       QStringLiteral("UsageBrightness"), QStringLiteral("UsageColor")};
    static const level_keys temperature_keys{
        QStringLiteral("TemperatureEnable"),     QStringLiteral("TemperatureThreshold"),
        QStringLiteral("TemperatureEffect"),     QStringLiteral("TemperatureSpeed"),
        QStringLiteral("TemperatureBrightness"), QStringLiteral("TemperatureColor")};
    return row == temperature ? temperature_keys : usage_keys;
}

void gpu_func_c::load_more(const settings_file &file, const QString &group)
{
    // A measure that the function doesn't know reads as the load.
    select_row(file.value(group, monitor_type_key, 0).toInt());
}

void gpu_func_c::save_more(settings_file &file, const QString &group) const
{
    file.set_value(group, monitor_type_key, row());
}

void gpu_func_c::reset()
{
    const int before = row();
    load_func_c::reset();
    if (row() != before)
        follow_monitor_type();
}

void gpu_func_c::set_monitor_type(int type)
{
    if (!takes_changes() || type == row() || (type != usage && type != temperature))
        return;
    select_row(type);
    mark_changed();
    follow_monitor_type();
}

void gpu_func_c::follow_monitor_type()
{
    if (m_source)
        m_source->select_monitor_type(row());
    // The value in hand is the other measure's: the key shows the new one's at once.
    store_value(value());
    if (polling() && m_source)
        read_now();
    else
        show_value();
}

std::optional<double> gpu_func_c::read_load()
{
    return m_source ? std::optional<double>(m_source->current_value()) : std::nullopt;
}

std::function<void()> gpu_func_c::preparation()
{
    // Found here, on the function's thread: the other thread only calls the source.
    if (!m_source)
        m_source = app_source<gpu_usage_source_i>(quickdeck_app_id::gpu);
    if (!m_source)
        return {};
    return [source = m_source, type = row()] {
        source->select_monitor_type(type);
        source->prepare();
    };
}

void gpu_func_c::do_stop()
{
    load_func_c::do_stop();
    if (mgr() && m_source)
        m_source->finish();
}
