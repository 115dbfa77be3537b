// The library's boundary. Initialise and shut down on one thread, with no other call running;
// everything else may come from any thread.
#include "gameinput/controller_manager.h"
#include "gameinput/input_poller.h"

namespace {

std::unique_ptr<controller_manager> manager;
std::unique_ptr<InputPoller> poller;

} // namespace

controller_data_event_c::controller_data_event_c(QEvent::Type type) : QEvent(type) {}

controller_data_event_c::controller_data_event_c(const controller_data_event_c &other) = default;

controller_data_event_c &controller_data_event_c::operator=(const controller_data_event_c &other) = default;

extern "C" {

bool ControllerDll_Initialize()
{
    if (manager)
        return true;
    qRegisterMetaType<ControllerInputState>("ControllerInputState");
    auto created = std::make_unique<controller_manager>();
    if (!created->source().init())
        return false;
    manager = std::move(created);
    poller = std::make_unique<InputPoller>(manager.get());
    return true;
}

void ControllerDll_Shutdown()
{
    if (poller) {
        poller->stop();
        poller.reset();
    }
    if (manager) {
        manager->shutdown();
        manager.reset();
    }
}

int ControllerDll_RefreshControllerList()
{
    return manager ? manager->refresh() : 0;
}

int ControllerDll_GetControllerCount()
{
    return manager ? manager->count() : 0;
}

bool ControllerDll_GetControllerInfo(int index, ControllerInfo *info)
{
    return manager && manager->get_info(index, info);
}

bool ControllerDll_SelectController(const char *key)
{
    return manager && key && manager->select(QString::fromUtf8(key));
}

bool ControllerDll_SetInputCallback(void *callback, void *context)
{
    if (!poller)
        return false;
    poller->set_callback(callback, context);
    return true;
}

bool ControllerDll_SetRumble(const char *key, float low_frequency, float high_frequency, float left_trigger,
                             float right_trigger, std::uint32_t duration_ms)
{
    return manager && key &&
           manager->set_rumble(QString::fromUtf8(key), {low_frequency, high_frequency, left_trigger, right_trigger},
                               duration_ms);
}

bool ControllerDll_StartInput()
{
    if (!poller)
        return false;
    poller->start_polling();
    return true;
}

void ControllerDll_StopInput()
{
    if (poller)
        poller->stop();
}

// The exported signature takes the path by value; modules link against it.
void add_controller_data_event_receiver(QObject *receiver, QEvent::Type type,
                                        QString hid_path) // NOLINT(performance-unnecessary-value-param)
{
    if (manager && receiver)
        manager->add_receiver(receiver, type, hid_path);
}

void remove_controller_data_event_receiver(QObject *receiver)
{
    if (!manager || !receiver)
        return;
    manager->remove_receiver(receiver);
    // A cycle that took its copy of the receivers before the removal may still post to it.
    if (poller)
        poller->wait_for_cycle();
}
}
