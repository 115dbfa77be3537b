#pragma once
// Key functions and the menus that offer them. The slot order is the contract with device modules
// and plug-ins, which read and change the same menu objects.
#include "shared/framework.h"

#include <QPoint>

/// What a key or button does: the high byte is the function group, the low byte the number in it.
using key_function_id = u16;

// clang-format off
enum key_function_group : u8 {
    FUNC_GROUP_NONE      = 0x00,
    FUNC_GROUP_MOUSE     = 0x01,
    FUNC_GROUP_DPI       = 0x02,
    FUNC_GROUP_MEDIA     = 0x03,
    FUNC_GROUP_KEY       = 0x04,
    FUNC_GROUP_POWER     = 0x05,
    FUNC_GROUP_HOTKEY    = 0x06,
    /// Every macro item; its data holds the macro's id as one data-stream qint32.
    FUNC_GROUP_MACRO     = 0x07,
    FUNC_GROUP_PROFILE   = 0x08,
    FUNC_GROUP_TAMSEL    = 0x09,
    FUNC_GROUP_DRAVEL    = 0x0A,
    FUNC_GROUP_OS        = 0x0B,
    /// 0x0Cuu remaps to the key of HID keyboard usage uu.
    FUNC_GROUP_REMAP     = 0x0C,
    FUNC_GROUP_QUICKDECK = 0x0D,
    FUNC_GROUP_HEADSET   = 0xFD,
    FUNC_GROUP_ACTION    = 0xFE,
    /// Menu categories; never assigned to a key.
    FUNC_GROUP_CATEGORY  = 0xFF,
};

enum key_function_category : key_function_id {
    FUNC_CATEGORY_STANDARD              = 0xFF00,
    /// Also the id of every macro group's category.
    FUNC_CATEGORY_MACROS                = 0xFF01,
    FUNC_CATEGORY_DPI                   = 0xFF02,
    FUNC_CATEGORY_DRAVEL                = 0xFF03,
    FUNC_CATEGORY_PROFILE               = 0xFF04,
    FUNC_CATEGORY_ILLUMINATION          = 0xFF05,
    FUNC_CATEGORY_SYSTEM_OS             = 0xFF06,
    FUNC_CATEGORY_WINDOWS_FUNCTIONS     = 0xFF07,
    FUNC_CATEGORY_BROWSER               = 0xFF08,
    FUNC_CATEGORY_MULTIMEDIA            = 0xFF09,
    FUNC_CATEGORY_TIMER                 = 0xFF0A,
    FUNC_CATEGORY_OPEN                  = 0xFF0B,
    FUNC_CATEGORY_OPEN_FOLDER_PRESETS   = 0xFF0C,
    FUNC_CATEGORY_OPEN_SOFTWARE_PRESETS = 0xFF0D,
    FUNC_CATEGORY_QUICKDECK             = 0xFF11,
    FUNC_CATEGORY_SURFACE_DIAL          = 0xFF15,
};
// clang-format on

/// The function id of every macro item.
inline constexpr key_function_id KEY_FUNCTION_MACRO = 0x0700;
/// The plug-in that holds the macro library.
inline constexpr u16 PLUGIN_ID_MACRO_MGR = 2;

class key_menu_i;
class key_menu_item_client_i;

/// A node of a key menu: an item that stands for one function, or a category (`key_menu_i`).
/// Released only by the category that holds it, or by the owner of a root.
class key_menu_item_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xD66E738D, 0xC660, 0x41C5, 0x8FFDBFFDF15D656B);

    virtual void set_owner(key_menu_item_client_i *owner) = 0; // 3
    virtual key_menu_item_client_i *owner() = 0;               // 4
    virtual key_menu_i *parent() = 0;                          // 5
    virtual QString name() = 0;                                // 6
    virtual QString extra_text() = 0;                          // 7
    /// The function the node stands for; a category's own category id. (`id` is the interface id.)
    virtual key_function_id function_id() = 0; // 8
    virtual QString icon() = 0;                // 9
    virtual QByteArray data() = 0;             // 10
    /// A category is enabled when it is always enabled or any child is.
    virtual bool is_enabled() = 0;                   // 11
    virtual bool category_mark() = 0;                // 12
    virtual bool is_selected() = 0;                  // 13
    virtual bool is_searchable() = 0;                // 14
    virtual bool has_context_menu() = 0;             // 15
    virtual void set_parent(key_menu_i *parent) = 0; // 16
    virtual void set_tag(quint64 tag) = 0;           // 17
    /// Tells the listeners when the name changes.
    virtual void set_name(QString name) = 0;       // 18
    virtual void set_extra_text(QString text) = 0; // 19
    virtual void set_id(key_function_id id) = 0;   // 20
    virtual void set_icon(QString icon) = 0;       // 21
    virtual void set_data(QByteArray data) = 0;    // 22
    virtual void set_enabled(bool on) = 0;         // 23
    virtual void set_category_mark(bool on) = 0;   // 24
    /// Tells the listeners when the flag changes.
    virtual void set_selected(bool on) = 0;     // 25
    virtual void set_searchable(bool on) = 0;   // 26
    virtual void set_context_menu(bool on) = 0; // 27
    /// An item compares its own id; a category asks the nodes below it.
    virtual bool has_id(key_function_id function) = 0; // 28
    virtual ~key_menu_item_i() = default;
};

/// A category: owns its children, and releases them when they are removed, cleared or it goes.
class key_menu_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x92DF3425, 0x87B5, 0x4C53, 0xA7021C41AF7A235D);

    /// Null and nodes that already are children are ignored.
    virtual void add(key_menu_item_i *item) = 0; // 3
    /// Appends when the reference is null or no child.
    virtual void insert_before(key_menu_item_i *item, key_menu_item_i *reference) = 0; // 4
    virtual void insert_after(key_menu_item_i *item, key_menu_item_i *reference) = 0;  // 5
    virtual bool is_menu() = 0;                                                        // 6
    virtual void clear() = 0;                                                          // 7
    /// Releases a child; anything else is left alone.
    virtual void remove(key_menu_item_i *item) = 0;   // 8
    virtual int count() = 0;                          // 9
    virtual key_menu_item_i *child_at(int index) = 0; // 10
    /// The first direct child with the id; no recursion.
    virtual key_menu_item_i *find_child(key_function_id function) = 0; // 11
    virtual int index_of(key_menu_item_i *item) = 0;                   // 12
    /// Anywhere in the subtree.
    virtual bool contains(key_menu_item_i *item) = 0;         // 13
    virtual void set_always_enabled(bool on) = 0;             // 14
    virtual void set_enabled_all(bool on) = 0;                // 15
    virtual bool is_id_enabled(key_function_id function) = 0; // 16
    /// Whether any item of the subtree has the id.
    virtual bool set_id_enabled(key_function_id function, bool on) = 0; // 17
    /// Selects the item and the categories on its path; clears every other node.
    virtual void select_item(key_menu_item_i *item) = 0;  // 18
    virtual void select_id(key_function_id function) = 0; // 19
    virtual ~key_menu_i() = default;
};

/// Hears a node's changes; added through the node's `listener_mgr_i`.
class key_menu_item_listener_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xE2C253B9, 0x24E5, 0x42BB, 0xA3187D63B4F7F409);

    virtual void on_item_name_changed(key_menu_item_i *item) = 0;
    virtual void on_item_selected_changed(key_menu_item_i *item) = 0;
    virtual ~key_menu_item_listener_i() = default;
};

/// The page that hosts a menu: hears clicks and context-menu requests on its nodes.
class key_menu_item_client_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x47847725, 0xB0E5, 0x4363, 0xA2BE61C7951DB0E3);

    virtual void on_item_clicked(key_menu_item_i *item) = 0;
    virtual void on_item_context_menu(key_menu_item_i *item, QPoint global_position) = 0;
    virtual ~key_menu_item_client_i() = default;
};

/// Holds the root of the menu tree that every device page shares. Nobody else releases it.
class root_key_menu_owner_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x3BB203D3, 0x5E7B, 0x404F, 0xA4117CAAABF374F6);

    /// Builds the default tree again when none is held.
    virtual key_menu_i *get() = 0;
    /// Releases the held root unless it is the new one; null is allowed.
    virtual void replace(key_menu_i *root) = 0;
    virtual ~root_key_menu_owner_i() = default;
};

/// The kernel's data that lives for the whole run; answers `root_key_menu_owner_i`.
class static_data_mgr_i : public interface_i {
public:
    virtual ~static_data_mgr_i() = default;
};
