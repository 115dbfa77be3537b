#pragma once
// The desktop's mouse buttons and wheel, watched without taking them from anyone.
#include <functional>
#include <memory>

namespace platform {

struct mouse_event {
    enum class kind { button, wheel };
    kind what = kind::button;
    /// Buttons: 1 left, 2 middle, 3 right. The wheel: 1 a notch away from the user, -1 towards.
    int button = 0;
    /// Buttons: pressed or released; a wheel notch is always a press.
    bool pressed = true;
    /// Where the pointer was, in the desktop's coordinates: the screen's own pixels.
    int x = 0;
    int y = 0;
};

/// Reports every press and release of the left, middle and right buttons and every wheel notch
/// of the desktop's pointer for as long as it lives; other buttons and moves are left out. The
/// handler runs on a thread of the watch's own.
class mouse_watch_i {
public:
    using handler = std::function<void(const mouse_event &)>;

    /// Null when the desktop offers no global input.
    static std::unique_ptr<mouse_watch_i> start(handler on_event);

    virtual ~mouse_watch_i() = default;
};

}
