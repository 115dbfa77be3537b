#include "load_apps.h"

processor_load_app_c::processor_load_app_c(std::string root)
    : load_app_c(quickdeck_function_id::cpu_load), m_load(std::move(root))
{}

double processor_load_app_c::current_usage()
{
    std::lock_guard lock(m_mutex);
    if (const std::optional<double> load = m_load.sample())
        m_last = *load;
    return m_last;
}

void processor_load_app_c::prepare()
{
    std::lock_guard lock(m_mutex);
    m_load.sample();
}

memory_load_app_c::memory_load_app_c(std::string root)
    : load_app_c(quickdeck_function_id::memory_load), m_root(std::move(root))
{}

double memory_load_app_c::current_usage()
{
    return platform::memory_load(m_root).value_or(0.0);
}

gpu_app_c::gpu_app_c(std::string root) : load_app_c(quickdeck_function_id::gpu), m_root(std::move(root)) {}

void gpu_app_c::select_monitor_type(int type)
{
    std::lock_guard lock(m_mutex);
    m_type = type == 1 ? 1 : 0;
}

int gpu_app_c::current_value()
{
    std::lock_guard lock(m_mutex);
    if (!m_sensors)
        m_sensors = platform::gpu_sensors::find(m_root);
    if (const std::optional<int> value = m_type == 0 ? m_sensors->load() : m_sensors->temperature())
        m_last[m_type] = *value;
    return m_last[m_type];
}

void gpu_app_c::prepare()
{
    platform::gpu_sensors found = platform::gpu_sensors::find(m_root);
    std::lock_guard lock(m_mutex);
    m_sensors = std::move(found);
}

void gpu_app_c::finish()
{
    std::lock_guard lock(m_mutex);
    m_sensors.reset();
}

std::vector<released_ptr<third_party_app_function_i>> make_load_apps()
{
    std::vector<released_ptr<third_party_app_function_i>> apps;
    namespace f = quickdeck_function_id;
    apps.emplace_back(new absent_app_c(quickdeck_app_id::communication, QStringLiteral("Communication"),
                                       {f::instant_call, f::instant_message}));
    apps.emplace_back(new absent_app_c(quickdeck_app_id::broadcaster, QStringLiteral("OBS"), {f::streaming}));
    apps.emplace_back(new absent_app_c(quickdeck_app_id::stream_studio, QStringLiteral("Streamlabs"), {f::streaming}));
    apps.emplace_back(new gpu_app_c);
    apps.emplace_back(new processor_load_app_c);
    apps.emplace_back(new memory_load_app_c);
    return apps;
}
