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

std::vector<released_ptr<third_party_app_function_i>> make_load_apps()
{
    std::vector<released_ptr<third_party_app_function_i>> apps;
    apps.emplace_back(new processor_load_app_c);
    apps.emplace_back(new memory_load_app_c);
    return apps;
}
