#include "gameinput/input_poller.h"

#include "gameinput/controller_manager.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

namespace {

constexpr std::chrono::milliseconds poll_period{4};

} // namespace

InputPoller::InputPoller(controller_manager *manager) : m_manager(manager)
{
    // The thread's name, where the system shows threads.
    setObjectName(QStringLiteral("gamepad input"));
}

InputPoller::~InputPoller()
{
    stop();
}

void InputPoller::start_polling()
{
    if (isRunning())
        return;
    m_stop_requested = false;
    start(QThread::InheritPriority);
}

void InputPoller::stop()
{
    m_stop_requested = true;
    wait();
}

void InputPoller::set_callback(void *callback, void *context)
{
    std::lock_guard lock(m_callback_lock);
    m_callback = callback;
    m_callback_context = context;
}

void InputPoller::wait_for_cycle()
{
    if (QThread::currentThread() == this)
        return;
    std::lock_guard cycle(m_cycle_lock);
}

void InputPoller::run()
{
    // Each cycle starts one period after the last one started, or at once when it is late; a late
    // cycle is not made up for.
    auto next = std::chrono::steady_clock::now();
    while (!m_stop_requested) {
        {
            std::lock_guard cycle(m_cycle_lock);
            poll();
        }
        next += poll_period;
        const auto now = std::chrono::steady_clock::now();
        if (next < now)
            next = now;
        std::this_thread::sleep_until(next);
    }
}

void InputPoller::poll()
{
    for (const auto &registration : m_manager->receivers_snapshot()) {
        if (!registration.receiver || !registration.device)
            continue;
        ControllerInputState state;
        platform::gamepad_state reading;
        if (m_manager->source().read_gamepad(registration.device, reading, state.timestamp)) {
            state.buttons = reading.buttons;
            state.left_thumb_x = reading.left_x;
            state.left_thumb_y = reading.left_y;
            state.right_thumb_x = reading.right_x;
            state.right_thumb_y = reading.right_y;
            state.left_trigger = reading.left_trigger;
            state.right_trigger = reading.right_trigger;
            state.valid = true;
        }
        auto *event = new controller_data_event_c(registration.event_type);
        event->state = QVariant::fromValue(state);
        event->hid_path = registration.hid_path;
        event->container_id = registration.container_id;
        QCoreApplication::postEvent(registration.receiver.data(), event, Qt::NormalEventPriority);
    }
    m_manager->expire_rumble();
}
