// The keys from the X server's raw input events, which every client may watch without a grab.
#include "platform/keyboard.h"
#include "platform/linux/raw_input_watch.h"

namespace platform {

namespace {

// X's key codes are the input layer's, moved up by 8.
constexpr int x_keycode_offset = 8;

class x_keyboard_watch : public keyboard_watch_i {
public:
    explicit x_keyboard_watch(std::unique_ptr<linux_impl::raw_input_watch> watch) : m_watch(std::move(watch)) {}

private:
    std::unique_ptr<linux_impl::raw_input_watch> m_watch;
};

}

std::unique_ptr<keyboard_watch_i> keyboard_watch_i::start(handler on_key)
{
    auto watch = linux_impl::raw_input_watch::start(
        {XI_RawKeyPress, XI_RawKeyRelease}, [on_key = std::move(on_key)](Display *, int evtype, const XIRawEvent &raw) {
            const bool pressed = evtype == XI_RawKeyPress;
            if (raw.detail >= x_keycode_offset && !(pressed && (raw.flags & XIKeyRepeat)))
                on_key(key_event{std::uint16_t(raw.detail - x_keycode_offset), pressed});
        });
    if (!watch)
        return nullptr;
    return std::make_unique<x_keyboard_watch>(std::move(watch));
}

}
