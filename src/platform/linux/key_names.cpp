#include "platform/keyboard.h"

#include <cstring>
#include <memory>
#include <xcb/xcb.h>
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

}

std::string key_name(std::uint16_t evdev_code)
{
    std::unique_ptr<xcb_connection_t, xcb_closer> connection(xcb_connect(nullptr, nullptr));
    if (!connection || xcb_connection_has_error(connection.get()))
        return {};
    if (!xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return {};
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
    std::unique_ptr<xkb_context, context_closer> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (device < 0 || !context)
        return {};
    std::unique_ptr<xkb_keymap, keymap_closer> keymap(
        xkb_x11_keymap_new_from_device(context.get(), connection.get(), device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return {};
    // A fresh state: the name is that of the key alone, whatever modifiers are held.
    std::unique_ptr<xkb_state, state_closer> state(xkb_state_new(keymap.get()));
    if (!state)
        return {};
    const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state.get(), evdev_code + x_keycode_offset);
    return keysym == XKB_KEY_NoSymbol ? std::string() : name_of(keysym);
}

}
