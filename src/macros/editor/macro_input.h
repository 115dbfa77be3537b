#pragma once
// The desktop's keys and mouse buttons while a macro is recorded. The keyboard is either taken
// (no other program gets the keys) or only watched; the mouse is only watched. Input arrives on
// the platform's threads, is stamped there and waits in a queue until the GUI thread drains it.
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct macro_input_event {
    enum class source { key, button } from = source::key;
    /// A key of the input layer, or the mouse button (1 left, 2 middle, 3 right).
    std::uint16_t code = 0;
    bool pressed = false;
    /// On the recorder's steady clock.
    double time_ms = 0;
    /// Keys: the desktop's name of the key.
    QString name;
    /// Buttons: where the pointer was on the desktop, in Qt's logical pixels as `mapToGlobal` gives them.
    QPoint where;
};

class macro_input_c : public QObject {
    Q_OBJECT
public:
    using sink = std::function<void(const macro_input_event &)>;

    /// What starts the platform's hooks; tests put their own in its place.
    struct backend {
        /// Returns a handle whose destruction stops it, or null when it failed.
        std::function<std::shared_ptr<void>(bool take, std::function<void(std::uint16_t, bool)>)> keyboard;
        /// The pointer's place comes in the screen's own pixels.
        std::function<std::shared_ptr<void>(std::function<void(int, bool, QPoint)>)> mouse;
    };
    static backend platform_backend();

    macro_input_c(backend hooks, sink on_event, QObject *parent);
    ~macro_input_c() override;

    /// False when the desktop refused.
    bool hook_keyboard(bool take);
    bool hook_mouse();
    void unhook_keyboard();
    void unhook_mouse();
    bool keyboard_hooked() const { return bool(m_keyboard); }
    bool mouse_hooked() const { return bool(m_mouse); }

    /// Hands every queued event to the sink at once.
    void drain();

private:
    void queue(macro_input_event event);

    backend m_backend;
    sink m_sink;
    std::shared_ptr<void> m_keyboard;
    std::shared_ptr<void> m_mouse;
    std::mutex m_lock;
    std::vector<macro_input_event> m_queue;
    bool m_drain_posted = false;
};
