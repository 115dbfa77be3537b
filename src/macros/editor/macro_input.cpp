#include "macros/editor/macro_input.h"

#include "macros/events/macro_recorder.h"
#include "platform/keyboard.h"
#include "platform/mouse_input.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <cmath>

namespace {

/// A point of the screen's own pixels in Qt's logical ones: a screen keeps its place and is
/// divided by its device pixel ratio from there. A logical pixel covers the screen's pixels
/// that divide down to it.
QPoint logical_point(QPoint pixels)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *on = QGuiApplication::primaryScreen();
    for (QScreen *screen : screens) {
        const QRect area = screen->geometry();
        if (QRect(area.topLeft(), (QSizeF(area.size()) * screen->devicePixelRatio()).toSize()).contains(pixels))
            on = screen;
    }
    if (!on)
        return pixels;
    const QPoint origin = on->geometry().topLeft();
    const qreal ratio = on->devicePixelRatio();
    const QPoint offset = pixels - origin;
    return origin + QPoint(int(std::floor(offset.x() / ratio)), int(std::floor(offset.y() / ratio)));
}

}

macro_input_c::backend macro_input_c::platform_backend()
{
    backend b;
    b.keyboard = [](bool take, const std::function<void(std::uint16_t, bool)> &on_key) -> std::shared_ptr<void> {
        auto handler = [on_key](const platform::key_event &e) { on_key(e.evdev_code, e.pressed); };
        if (take)
            return std::shared_ptr<platform::keyboard_capture_i>(platform::keyboard_capture_i::start(handler));
        return std::shared_ptr<platform::keyboard_watch_i>(platform::keyboard_watch_i::start(handler));
    };
    b.mouse = [](const std::function<void(int, bool, QPoint)> &on_button) -> std::shared_ptr<void> {
        return std::shared_ptr<platform::mouse_watch_i>(
            platform::mouse_watch_i::start([on_button](const platform::mouse_event &e) {
                // A wheel notch comes as the desktop's wheel button (4 away, 5 towards the user):
                // it is not recorded, but it ends a recording that is full.
                const int button = e.what == platform::mouse_event::kind::button ? e.button : e.button > 0 ? 4 : 5;
                on_button(button, e.pressed, QPoint(e.x, e.y));
            }));
    };
    return b;
}

macro_input_c::macro_input_c(backend hooks, sink on_event, QObject *parent)
    : QObject(parent), m_backend(std::move(hooks)), m_sink(std::move(on_event))
{}

macro_input_c::~macro_input_c()
{
    unhook_keyboard();
    unhook_mouse();
}

bool macro_input_c::hook_keyboard(bool take)
{
    if (m_keyboard)
        return true;
    // Names are asked of the desktop on the hook's thread, once per key.
    auto names = std::make_shared<QHash<std::uint16_t, QString>>();
    m_keyboard = m_backend.keyboard(take, [this, names](std::uint16_t code, bool pressed) {
        macro_input_event e;
        e.time_ms = macro_recorder_c::now_ms();
        e.code = code;
        e.pressed = pressed;
        auto name = names->find(code);
        if (name == names->end())
            name = names->insert(code, macro_recorder_c::recorded_key_name(code));
        e.name = *name;
        std::lock_guard guard(m_lock);
        queue(std::move(e));
    });
    return bool(m_keyboard);
}

bool macro_input_c::hook_mouse()
{
    if (m_mouse)
        return true;
    m_mouse = m_backend.mouse([this](int button, bool pressed, QPoint where) {
        macro_input_event e;
        e.time_ms = macro_recorder_c::now_ms();
        e.from = macro_input_event::source::button;
        e.code = std::uint16_t(button);
        e.pressed = pressed;
        // The screen's pixels for now: the drain makes them logical.
        e.where = where;
        std::lock_guard guard(m_lock);
        queue(std::move(e));
    });
    return bool(m_mouse);
}

void macro_input_c::unhook_keyboard()
{
    // The hook's thread ends with its handle, so nothing is queued for it afterwards.
    m_keyboard.reset();
}

void macro_input_c::unhook_mouse()
{
    m_mouse.reset();
}

void macro_input_c::queue(macro_input_event event)
{
    // Called with the lock held.
    m_queue.push_back(std::move(event));
    if (!m_drain_posted) {
        m_drain_posted = true;
        QMetaObject::invokeMethod(
            this, [this] { drain(); }, Qt::QueuedConnection);
    }
}

void macro_input_c::drain()
{
    std::vector<macro_input_event> events;
    {
        std::lock_guard guard(m_lock);
        events.swap(m_queue);
        m_drain_posted = false;
    }
    for (macro_input_event &e : events) {
        // Converted here, on the GUI thread, where the screens may be asked.
        if (e.from == macro_input_event::source::button)
            e.where = logical_point(e.where);
        // The sink may remove the hooks; what was heard before still counts.
        m_sink(e);
    }
}
