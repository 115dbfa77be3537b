#include "platform/keyboard.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <xcb/xcb.h>
// The header names a field "explicit"; it is never used here.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace platform {

namespace {

constexpr std::uint32_t x_keycode_offset = 8;

struct named_keysym {
    xkb_keysym_t keysym;
    const char *name;
};

// Keys whose symbol names read poorly.
constexpr named_keysym spoken_names[] = {
    {XKB_KEY_Return, "Enter"},
    {XKB_KEY_BackSpace, "Backspace"},
    {XKB_KEY_Escape, "Esc"},
    {XKB_KEY_Prior, "Page Up"},
    {XKB_KEY_Next, "Page Down"},
    {XKB_KEY_Print, "Print"},
    {XKB_KEY_Shift_L, "Shift"},
    {XKB_KEY_Shift_R, "Right Shift"},
    {XKB_KEY_Control_L, "Ctrl"},
    {XKB_KEY_Control_R, "Right Ctrl"},
    {XKB_KEY_Alt_L, "Alt"},
    {XKB_KEY_Alt_R, "Right Alt"},
    {XKB_KEY_ISO_Level3_Shift, "AltGr"},
    {XKB_KEY_Super_L, "Super"},
    {XKB_KEY_Super_R, "Right Super"},
    {XKB_KEY_Caps_Lock, "Caps Lock"},
    {XKB_KEY_Num_Lock, "Num Lock"},
    {XKB_KEY_Scroll_Lock, "Scroll Lock"},
    {XKB_KEY_Menu, "Menu"},
    {XKB_KEY_ISO_Left_Tab, "Tab"},
    {XKB_KEY_space, "Space"},
    {XKB_KEY_KP_Enter, "Num Enter"},
    {XKB_KEY_KP_Decimal, "Num Del"},
    {XKB_KEY_KP_Delete, "Num Del"},
};

struct xcb_closer {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
struct keymap_closer {
    void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
};
struct state_closer {
    void operator()(xkb_state *state) const { xkb_state_unref(state); }
};
struct context_closer {
    void operator()(xkb_context *context) const { xkb_context_unref(context); }
};

std::string name_of(xkb_keysym_t keysym)
{
    for (const auto &entry : spoken_names)
        if (entry.keysym == keysym)
            return entry.name;
    char text[64] = {};
    if (xkb_keysym_to_utf8(xkb_keysym_to_upper(keysym), text, sizeof text) > 1 &&
        static_cast<unsigned char>(text[0]) > ' ')
        return text;
    if (xkb_keysym_get_name(keysym, text, sizeof text) <= 0)
        return {};
    std::string name = text;
    if (name.starts_with("KP_"))
        name = "Num " + name.substr(3);
    for (auto &c : name)
        if (c == '_')
            c = ' ';
    return name;
}

/// One connection to the desktop and its keyboard layout, kept between names: the layout is read again
/// only when the desktop announces a new one, and the connection is made again for another display.
class layout_cache {
public:
    /// The key's symbol alone, whatever modifiers are held; NoSymbol without a layout.
    xkb_keysym_t symbol(std::uint16_t evdev_code)
    {
        std::lock_guard lock(m_mutex);
        if (!current())
            return XKB_KEY_NoSymbol;
        return xkb_state_key_get_one_sym(m_state.get(), evdev_code + x_keycode_offset);
    }

private:
    bool current()
    {
        const char *display = std::getenv("DISPLAY");
        const std::string name = display ? display : "";
        if (m_connection && name == m_display) {
            // Any keyboard notice of the desktop (a new layout, a new keyboard) makes the layout read again.
            bool changed = false;
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection.get())) {
                changed |= (event->response_type & 0x7f) == m_xkb_event;
                free(event);
            }
            // A connection found broken on the way (its server went) is made again, below.
            if (!xcb_connection_has_error(m_connection.get())) {
                if (changed || !m_state)
                    load_layout();
                return m_state != nullptr;
            }
        }
        reset();
        m_display = name;
        if (!connect())
            return false;
        load_layout();
        return m_state != nullptr;
    }

    bool connect()
    {
        m_connection.reset(xcb_connect(nullptr, nullptr));
        if (!m_connection || xcb_connection_has_error(m_connection.get()))
            return false;
        if (!xkb_x11_setup_xkb_extension(m_connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION,
                                         XKB_X11_MIN_MINOR_XKB_VERSION, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr,
                                         nullptr, &m_xkb_event, nullptr))
            return false;
        m_device = xkb_x11_get_core_keyboard_device_id(m_connection.get());
        m_context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
        if (m_device < 0 || !m_context)
            return false;
        const std::uint16_t notices = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
        xcb_xkb_select_events(m_connection.get(), XCB_XKB_ID_USE_CORE_KBD, notices, 0, notices, 0xff, 0xff, nullptr);
        xcb_flush(m_connection.get());
        return true;
    }

    void load_layout()
    {
        m_state.reset();
        m_keymap.reset();
        if (!m_context)
            return;
        m_keymap.reset(
            xkb_x11_keymap_new_from_device(m_context.get(), m_connection.get(), m_device, XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (m_keymap)
            m_state.reset(xkb_state_new(m_keymap.get()));
    }

    void reset()
    {
        m_state.reset();
        m_keymap.reset();
        m_context.reset();
        m_connection.reset();
    }

    std::mutex m_mutex;
    std::string m_display;
    std::unique_ptr<xcb_connection_t, xcb_closer> m_connection;
    std::unique_ptr<xkb_context, context_closer> m_context;
    std::unique_ptr<xkb_keymap, keymap_closer> m_keymap;
    std::unique_ptr<xkb_state, state_closer> m_state;
    std::int32_t m_device = -1;
    std::uint8_t m_xkb_event = 0;
};

}

std::string key_name(std::uint16_t evdev_code)
{
    static layout_cache layouts;
    const xkb_keysym_t keysym = layouts.symbol(evdev_code);
    return keysym == XKB_KEY_NoSymbol ? std::string() : name_of(keysym);
}

}
