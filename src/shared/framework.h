#pragma once
// The component framework: the factory, listener lists, message observers and named values.
#include "shared/interface.h"

#include <QByteArray>
#include <QString>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

/// A factory registered under a component type: makes a new object, or null.
using comp_factory = interface_i *(*)();

/// Its root is a virtual base, as every library of the suite declares it; the library that
/// creates the factory and those that call it use this one declaration.
class comp_creator_i : public virtual interface_i {
public:
    static constexpr iid id = make_iid(0x5B2F00DA, 0xA843, 0x49DD, 0xABD9C106AE1931DC);

    virtual void set_owner(interface_i *owner) = 0;
    /// The kernel's root interface, or null.
    virtual interface_i *owner() = 0;
    /// Replaces an earlier factory of the same type.
    virtual void register_creator(comp_factory factory, u16 type) = 0;
    virtual void unregister_creator(u16 type) = 0;
    /// A new object of the type as the asked interface; null when the type is unknown or the
    /// object does not answer the id (it is released then).
    virtual void *create(u16 type, const iid &asked) = 0;
    virtual ~comp_creator_i() = default;
};

/// The component factory of this library or program: the kernel's in the main program, the one
/// handed to `init_module` or `create_plugin` in a library.
comp_creator_i *comp_creator();
void set_comp_creator(comp_creator_i *factory);

/// Creates a component of `type` as interface `I`; null when that fails.
template <class I>
I *create_component(u16 type)
{
    auto *factory = comp_creator();
    return factory ? static_cast<I *>(factory->create(type, I::id)) : nullptr;
}

class listener_mgr_i;

class listener_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x6026A654, 0x3A3C, 0x4C6A, 0x9F0E93927DE0D13C);

    /// The list that held this listener goes away; forget it.
    virtual void on_listener_mgr_destroyed(listener_mgr_i *mgr) = 0;
    virtual ~listener_i() = default;
};

class listener_mgr_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x6FD16F73, 0x26E6, 0x4534, 0xAA4AC68176A6549F);

    virtual void add_listener(listener_i *listener) = 0;
    virtual void remove_listener(listener_i *listener) = 0;
    virtual ~listener_mgr_i() = default;
};

class language_listener_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xB6147E46, 0x8555, 0x4443, 0x9EE50073A1BB6EC5);

    virtual void on_language_changed() = 0;
    virtual ~language_listener_i() = default;
};

class msg_observer_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x4F158AA6, 0x3E7D, 0x4227, 0xA9185B8F674879D5);

    virtual void on_msg_notify(u32 msg_id, QByteArray payload) = 0;
    virtual ~msg_observer_i() = default;
};

/// Values by name, as data-stream bytes.
class generic_usage_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x5DF67F59, 0xF239, 0x495F, 0xBBF22B1448EB6830);

    virtual bool get(QString key, QByteArray &out) = 0;
    virtual bool set(QString key, QByteArray value) = 0;
    virtual bool trigger(QString key, QByteArray data) = 0;
    virtual ~generic_usage_i() = default;
};

class plugin_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xC07B67C1, 0xF609, 0x442A, 0x964C87CD9BAEB58D);

    virtual void init() = 0;
    virtual u16 plugin_id() = 0;
    virtual int reserved() { return 0; }
    virtual void show_page() = 0;
    virtual void close_page() = 0;
    virtual bool get(QString key, QByteArray &out) = 0;
    virtual bool set(QString key, QByteArray data) = 0;
    virtual bool trigger(QString key, QByteArray data) = 0;
    virtual ~plugin_i() = default;
};
