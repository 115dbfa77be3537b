#include "platform/keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace platform {

namespace {

// X numbers keys as the input layer does, moved up by 8.
constexpr unsigned x_keycode_offset = 8;

class x_key_synthesizer : public key_synthesizer_i {
public:
    explicit x_key_synthesizer(Display *display) : m_display(display) {}
    ~x_key_synthesizer() override { XCloseDisplay(m_display); }

    bool send(std::uint16_t evdev_code, bool pressed) override
    {
        const unsigned keycode = evdev_code + x_keycode_offset;
        if (keycode > 255 || !XTestFakeKeyEvent(m_display, keycode, pressed ? True : False, CurrentTime))
            return false;
        // Delivered now, not with whatever this connection sends next.
        XFlush(m_display);
        return true;
    }

private:
    Display *m_display;
};

}

std::unique_ptr<key_synthesizer_i> key_synthesizer_i::open()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<x_key_synthesizer>(display);
}

}
