#include "quickdeck/apps/instant_call_func.h"

#include "shared/kernel_access.h"

#include <QDataStream>

namespace {
constexpr int communication = quickdeck_app_id::communication;
constexpr u32 call_name = 291;
constexpr int hang_up_ms = 3000;

const level_keys &call_keys()
{
    static const level_keys keys{QStringLiteral("Usage"),      QString(),
                                 QStringLiteral("Effect"),     QStringLiteral("Speed"),
                                 QStringLiteral("Brightness"), QStringLiteral("Color")};
    return keys;
}
} // namespace

level_table instant_call_func_c::default_lights()
{
    return {{
        {true, 0, quickdeck_effect::blink, 5, 255, QColor(255, 255, 255, 255)},
        {true, 0, quickdeck_effect::fully_lit, 5, 255, QColor(81, 255, 0, 255)},
        {true, 0, quickdeck_effect::fully_lit, 5, 255, QColor(244, 0, 0, 255)},
    }};
}

instant_call_func_c::instant_call_func_c()
    : app_func_c(QStringLiteral("InstantCall_"),
                 {QStringLiteral("Calls_Incoming"), QStringLiteral("Calls_Answer"), QStringLiteral("Calls_Decline")},
                 default_lights(), default_lights(), {communication, communication, false}, call_keys())
{
    m_deferred_edits = deferred_edits::all;
    m_hang_up_timer = new QTimer(this);
    m_hang_up_timer->setSingleShot(true);
    connect(m_hang_up_timer, &QTimer::timeout, this, &instant_call_func_c::hand_up_call_timer_triggered);
}

instant_call_func_c::~instant_call_func_c()
{
    m_hang_up_timer->stop();
    leave_effect();
}

QString instant_call_func_c::name()
{
    return get_translated_text(call_name);
}

void instant_call_func_c::on_app_connected(QDataStream &rest)
{
    bool declined = false;
    rest >> declined;
    auto *calls = app_interface<communication_app_i>(true);
    if (!calls)
        return;
    // A new state ends the declined call's showing: a call that begins within its time stays.
    m_hang_up_timer->stop();
    if (calls->has_incoming_call())
        m_call_state = incoming;
    else if (calls->is_call_active())
        m_call_state = answer;
    else if (declined)
        m_call_state = decline;
    else
        m_call_state = none;
    show_light(shown_light());
    if (m_call_state == decline && lights().shows(decline))
        m_hang_up_timer->start(hang_up_ms);
}

void instant_call_func_c::hand_up_call_timer_triggered()
{
    if (!lights().shows(decline))
        return;
    m_call_state = none;
    show_light(-1);
}

void instant_call_func_c::do_action(int value, quickdeck_key_listener_i *listener)
{
    app_func_c::do_action(value, listener);
    if (!is_running())
        return;
    auto *calls = app_interface<communication_app_i>(true);
    if (!calls || value != 0)
        return;
    if (m_call_state == answer) {
        if (lights().shows(decline))
            calls->hang_up_call();
    } else if (m_call_state == incoming || m_call_state == decline) {
        if (lights().shows(answer))
            calls->answer_call();
    }
}
