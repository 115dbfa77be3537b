// The pointer's buttons from the X server's raw input events, which every client may watch
// without a grab. They carry no position: the pointer is asked where it is.
#include "platform/linux/raw_input_watch.h"
#include "platform/mouse_input.h"

namespace platform {

namespace {

// X's button numbers: 4 and 5 are the wheel's notches away from and towards the user.
constexpr int wheel_away = 4;
constexpr int wheel_towards = 5;

class x_mouse_watch : public mouse_watch_i {
public:
    explicit x_mouse_watch(std::unique_ptr<linux_impl::raw_input_watch> watch) : m_watch(std::move(watch)) {}

private:
    std::unique_ptr<linux_impl::raw_input_watch> m_watch;
};

void handle(Display *display, int button, bool pressed, const mouse_watch_i::handler &on_event)
{
    mouse_event event;
    if (button >= 1 && button <= 3) {
        event.button = button;
        event.pressed = pressed;
    } else if ((button == wheel_away || button == wheel_towards) && pressed) {
        event.what = mouse_event::kind::wheel;
        event.button = button == wheel_away ? 1 : -1;
    } else {
        return;
    }
    Window root = 0, child = 0;
    int window_x = 0, window_y = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &event.x, &event.y, &window_x, &window_y, &mask);
    on_event(event);
}

}

std::unique_ptr<mouse_watch_i> mouse_watch_i::start(handler on_event)
{
    auto watch = linux_impl::raw_input_watch::start(
        {XI_RawButtonPress, XI_RawButtonRelease},
        [on_event = std::move(on_event)](Display *display, int evtype, const XIRawEvent &raw) {
            handle(display, raw.detail, evtype == XI_RawButtonPress, on_event);
        });
    if (!watch)
        return nullptr;
    return std::make_unique<x_mouse_watch>(std::move(watch));
}

}
