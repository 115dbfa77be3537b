#include "quickdeck/effects/quickdeck_effect_mgr.h"

#include "shared/log.h"

quickdeck_effect_mgr_c::~quickdeck_effect_mgr_c()
{
    stop_all();
    m_threads.clear();
}

quickdeck_effect_c *quickdeck_effect_mgr_c::thread(int effect_type) const
{
    auto found = m_threads.find(effect_type);
    return found == m_threads.end() ? nullptr : found->second.get();
}

quickdeck_effect_c *quickdeck_effect_mgr_c::thread_for(int effect_type)
{
    if (auto *existing = thread(effect_type))
        return existing;
    if (effect_type != quickdeck_effect::fully_lit && effect_type != quickdeck_effect::blink &&
        effect_type != quickdeck_effect::breathe) {
        log_line(QStringLiteral("Can't find quickdeck effect : %1").arg(effect_type));
        return nullptr;
    }
    auto &slot = m_threads[effect_type];
    slot = std::make_unique<quickdeck_effect_c>(effect_type);
    return slot.get();
}

void quickdeck_effect_mgr_c::start_effect(quickdeck_function_i *function)
{
    if (!function)
        return;
    // Every key of the type joins its thread, the second and later ones too.
    if (auto *effect = thread_for(function->effect())) {
        if (!effect->holds_function(function))
            effect->add_function(function);
        effect->run_thread();
    }
}

void quickdeck_effect_mgr_c::update_effect(quickdeck_function_i *function)
{
    if (!function)
        return;
    const int type = function->effect();
    for (auto &[other_type, effect] : m_threads)
        if (other_type != type)
            effect->remove_function(function);
    auto *effect = thread_for(type);
    if (!effect)
        return;
    if (effect->holds_function(function))
        effect->update_function(function);
    else
        effect->add_function(function);
    effect->run_thread();
}

void quickdeck_effect_mgr_c::remove_effect(quickdeck_function_i *function)
{
    if (!function)
        return;
    // The function's effect may have changed since it joined: every thread is searched.
    for (auto &[type, effect] : m_threads)
        effect->remove_function(function);
}

void quickdeck_effect_mgr_c::stop_all()
{
    for (auto &[type, effect] : m_threads)
        effect->request_stop();
    for (auto &[type, effect] : m_threads)
        effect->wait();
}
