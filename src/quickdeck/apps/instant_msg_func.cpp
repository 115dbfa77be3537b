#include "quickdeck/apps/instant_msg_func.h"

#include "quickdeck/core/light_setting.h"
#include "shared/kernel_access.h"

#include <cstdlib>

namespace {
constexpr int communication = quickdeck_app_id::communication;
constexpr u32 message_name = 292;
constexpr int old_seconds = 130, reset_old_seconds = 120;
constexpr int clear_after_ms = 120000;
/// A timer that fires at an age finds it reached though the app counts up to this much less.
constexpr int age_slack_ms = 50;
} // namespace

level_table instant_msg_func_c::default_lights()
{
    return {{
        {true, 5, quickdeck_effect::fully_lit, 5, 255, QColor(81, 255, 0, 255)},
        {true, 20, quickdeck_effect::fully_lit, 5, 255, QColor(246, 255, 57, 255)},
        {true, old_seconds, quickdeck_effect::fully_lit, 5, 255, QColor(244, 0, 0, 255)},
    }};
}

level_table instant_msg_func_c::reset_lights()
{
    level_table lights = default_lights();
    lights.levels[2].threshold = reset_old_seconds;
    return lights;
}

instant_msg_func_c::instant_msg_func_c()
    : app_func_c(QStringLiteral("InstantMsg_"),
                 {QStringLiteral("Messages_New"), QStringLiteral("Messages_Recent"), QStringLiteral("Messages_Old")},
                 default_lights(), reset_lights(), {communication, communication, false}, plain_level_keys())
{
    for (QTimer **timer : {&m_new_timer, &m_recent_timer, &m_old_timer, &m_reset_timer}) {
        *timer = new QTimer(this);
        (*timer)->setSingleShot(true);
    }
    connect(m_new_timer, &QTimer::timeout, this, &instant_msg_func_c::new_timer_triggered);
    connect(m_recent_timer, &QTimer::timeout, this, &instant_msg_func_c::recent_timer_triggered);
    connect(m_old_timer, &QTimer::timeout, this, &instant_msg_func_c::old_timer_triggered);
    connect(m_reset_timer, &QTimer::timeout, this, &instant_msg_func_c::reset_timer_triggered);
}

instant_msg_func_c::~instant_msg_func_c()
{
    stop_timers();
    leave_effect();
}

QString instant_msg_func_c::name()
{
    return get_translated_text(message_name);
}

int instant_msg_func_c::current_level()
{
    auto *messages = app_interface<communication_app_i>(false);
    if (!messages)
        return 0;
    if (!messages->has_unread_messages())
        return -1;
    const qint64 age = messages->unread_age_ms();
    int level = 0;
    for (int i = 0; i < lights().levels.size(); ++i)
        if (age + age_slack_ms >= qint64(threshold_ms(i)))
            level = i + 1;
    return level;
}

int instant_msg_func_c::shown_light()
{
    // Older than the old state's age, the key keeps the old light.
    const int level = current_level();
    return level < 0 ? -1 : std::min(level, int(lights().levels.size()) - 1);
}

bool instant_msg_func_c::stepping() const
{
    return m_new_timer->isActive() || m_recent_timer->isActive() || m_old_timer->isActive() ||
           m_reset_timer->isActive();
}

void instant_msg_func_c::stop_timers()
{
    for (QTimer *timer : {m_new_timer, m_recent_timer, m_old_timer, m_reset_timer})
        timer->stop();
}

void instant_msg_func_c::on_app_connected(QDataStream &)
{
    auto *messages = app_interface<communication_app_i>(true);
    if (!messages)
        return;
    stop_timers();
    if (!messages->has_unread_messages()) {
        show_light(-1);
        return;
    }
    show_light(0);
    m_new_timer->start(threshold_ms(0));
}

void instant_msg_func_c::new_timer_triggered()
{
    if (!lights().shows(1) && !lights().shows(2)) {
        show_light(-1);
        return;
    }
    show_light(1);
    m_recent_timer->start(std::abs(threshold_ms(1) - threshold_ms(0)));
}

void instant_msg_func_c::recent_timer_triggered()
{
    if (!lights().shows(2)) {
        show_light(-1);
        return;
    }
    show_light(2);
    m_old_timer->start(std::abs(threshold_ms(2) - threshold_ms(1)));
}

void instant_msg_func_c::old_timer_triggered()
{
    request_effect_update();
    m_reset_timer->start(clear_after_ms);
}

void instant_msg_func_c::reset_timer_triggered()
{
    if (auto *messages = app_interface<communication_app_i>(false))
        messages->clear_unread();
}

void instant_msg_func_c::set_threshold(int state, int seconds)
{
    change<int>(state, &level_look::threshold, seconds);
}

void instant_msg_func_c::light_edited(int state)
{
    if (state == 0 && !m_new_timer->isActive())
        m_new_timer->setInterval(threshold_ms(0));
}

void instant_msg_func_c::after_load()
{
    edit_lights().levels[2].threshold = old_seconds;
}

void instant_msg_func_c::do_action(int value, quickdeck_key_listener_i *listener)
{
    app_func_c::do_action(value, listener);
    if (!is_running() || value != 0)
        return;
    if (auto *messages = app_interface<communication_app_i>(false))
        messages->clear_unread();
}

void instant_msg_func_c::do_stop()
{
    stop_timers();
    app_func_c::do_stop();
}
