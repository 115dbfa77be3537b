#pragma once
// The overlay host over the main window's content, and the queue of overlays that wait for it.
#include "shared/framework.h"

class QWidget;
class queue_overlay_i;

/// The main window's overlay host: a stack of forms over a frozen, darkened picture of the
/// window's content, of which only the top one shows. Reached through the kernel's
/// `overlay_host`; never owns the forms.
class orvex_overlay_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xA9719436, 0x8448, 0x4B9A, 0x8FC59F7CF3E1B86D);

    /// Puts the form on top of the stack and shows it over a background of that opacity.
    virtual void show_form(QWidget *form, double opacity) = 0;
    /// Takes the form off the stack when it is the top form; anything else is ignored.
    virtual void close_form(QWidget *form) = 0;
    virtual ~orvex_overlay_i() = default;
};

/// Told by a queued overlay once it has closed.
class queue_overlay_owner_i {
public:
    virtual void on_overlay_closed(queue_overlay_i *overlay) = 0;

protected:
    ~queue_overlay_owner_i() = default;
};

/// An overlay that waits in the queue for its turn.
class queue_overlay_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x179A2201, 0x475A, 0x4D13, 0xB749E5A5B29D3D59);

    virtual void set_owner(queue_overlay_owner_i *owner) = 0;
    virtual void show_overlay() = 0;
    /// With its fade-out where the form has one.
    virtual void close_overlay() = 0;
    virtual bool is_showing() = 0;
    /// 0 the quick guide; 1 server notifications, activities and campaigns; 2 the legacy offer.
    /// The queue keeps its order regardless.
    virtual int priority() = 0;
    virtual ~queue_overlay_i() = default;
};

/// The one queue of overlays, first in first out, shown only while the main window is open.
class queue_overlay_mgr_i : public interface_i {
public:
    virtual void add_overlay(queue_overlay_i *overlay) = 0;
    virtual void show_next_overlay() = 0;
    virtual ~queue_overlay_mgr_i() = default;
};
