#pragma once
// One macro as every library sees it: its fixed-size record and the object that holds it. The
// record travels byte for byte (library file, exported files, plug-in data, change notices), so
// its multi-byte fields are little-endian whatever the host.
#include "shared/framework.h"

#include <QList>
#include <QString>
#include <array>

struct macro_record {
    static constexpr int size = 16471;
    static constexpr int max_entries = 2048;
    static constexpr int name_size = 80;

    // clang-format off
    static constexpr int off_version      = 0;
    static constexpr int off_trigger_mode = 1;
    static constexpr int off_repeat_count = 3;
    static constexpr int off_name         = 5;
    static constexpr int off_entry_count  = 85;
    static constexpr int off_entries      = 87;
    static constexpr int entry_size       = 8;
    // clang-format on

    std::array<unsigned char, size> bytes{};

    /// Version 1, repeated once, everything else zero: a record before its content is known.
    static macro_record blank()
    {
        macro_record r;
        r.bytes[off_version] = 1;
        r.bytes[off_repeat_count] = 1;
        return r;
    }

    bool operator==(const macro_record &) const = default;
};
static_assert(macro_record::off_entries + macro_record::max_entries * macro_record::entry_size == macro_record::size);

/// How a macro starts.
enum macro_trigger_mode : u16 { MACRO_ON_PRESS = 0, MACRO_ON_HOLD = 1, MACRO_TOGGLE = 2 };

/// Entry codes besides the HID keyboard usages.
inline constexpr u8 MACRO_CODE_DELAY = 0;
inline constexpr u8 MACRO_CODE_LEFT_BUTTON = 240;
inline constexpr u8 MACRO_CODE_RIGHT_BUTTON = 241;
inline constexpr u8 MACRO_CODE_MIDDLE_BUTTON = 242;
/// Entry kinds; `entry_kind` answers MACRO_ENTRY_DELAY for a delay entry.
inline constexpr int MACRO_ENTRY_PRESS = 1;
inline constexpr int MACRO_ENTRY_RELEASE = 2;
inline constexpr int MACRO_ENTRY_DELAY = 3;

/// The groups of a library, in the user's order, each with its macros in order.
struct macro_group {
    QString name;
    QList<macro_record> macros;
};
using macro_group_list = QList<macro_group>;

/// A macro of the library. Borrowed from the macro manager, which alone creates and releases it.
class macro_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xE4BA7251, 0xAC73, 0x4EB5, 0xA65FDE3D61534E67);

    virtual void get_record(macro_record &out) = 0;      // 3
    virtual void set_record(const macro_record &in) = 0; // 4
    virtual QString group_name() = 0;                    // 5
    /// The stored name, up to its first NUL and never beyond the field.
    virtual QString name() = 0;     // 6
    virtual u16 trigger_mode() = 0; // 7
    virtual u16 repeat_count() = 0; // 8
    /// At most 2048, whatever the record claims.
    virtual u16 entry_count() = 0; // 9
    /// 1 press, 2 release, 3 delay; 0 outside the used entries.
    virtual int entry_kind(int i) = 0;     // 10
    virtual QString entry_text(int i) = 0; // 11
    virtual u32 entry_delay(int i) = 0;    // 12
    /// The entry's 8 bytes as one little-endian value: code, kind, two zero bytes, delay.
    virtual quint64 entry(int i) = 0; // 13
    /// Drawn for each object; not kept in any file. 0 is never a valid id. (`id` is the
    /// interface id.)
    virtual u32 macro_id() = 0;                           // 14
    virtual void set_group_name(const QString &name) = 0; // 15
    /// Stores at most 79 bytes of UTF-8, cut between characters.
    virtual void set_name(const QString &name) = 0; // 16
    virtual void set_trigger_mode(u16 mode) = 0;    // 17
    virtual void set_repeat_count(u16 count) = 0;   // 18
    /// Keeps the first 2048 values and clears the rest of the entries.
    virtual void set_entries(const QList<quint64> &entries) = 0; // 19
    virtual ~macro_i() = default;                                // 20
};

/// The macro library of the suite, held by the built-in macro plug-in (plug-in 2). Names of groups
/// and macros are compared exactly, letter case included. The library changes only through the
/// manager's own requests, which run later on the GUI thread.
class macro_mgr_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x9C18391F, 0x4E65, 0x4205, 0x9279093A4BCED118);

    /// Loads the library; called once, right after construction.
    virtual void init() = 0;                      // 3
    virtual bool is_ready() = 0;                  // 4
    virtual int group_count() = 0;                // 5
    virtual QList<QString> get_group_names() = 0; // 6
    /// The macros' names of the first group of that name; empty for an unknown group.
    virtual QList<QString> get_member_names(QString group) = 0; // 7
    /// The manager's own macros, borrowed.
    virtual QList<macro_i *> get_group_members(QString group) = 0; // 8
    virtual macro_i *find_macro_by_id(u32 macro_id) = 0;           // 9
    /// Of several groups of that name holding the macro, the last one's.
    virtual macro_i *find_macro(QString group, QString name) = 0; // 10
    virtual void show_macro_page() = 0;                           // 11
    /// The page in its recording view, for a macro asked for from outside.
    virtual void show_new_macro_page() = 0; // 12
    virtual ~macro_mgr_i() = default;
};

/// Told of each change of the macro library while it is carried out: the menus already show it,
/// the file is not yet written. A listener registers through the manager's `listener_mgr_i` and
/// is asked for this interface at every change. An edited or imported record reaches others
/// only through the library-change message.
class macro_mgr_listener_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x18A05C6E, 0x7AE2, 0x4598, 0xB332935487A21983);

    virtual void on_macros_imported() = 0;                                                // 3
    virtual void on_group_renamed(QString old_name, QString new_name) = 0;                // 4
    virtual void on_macro_renamed(QString group, QString old_name, QString new_name) = 0; // 5
    virtual void on_group_added(QString group) = 0;                                       // 6
    virtual void on_group_removed(QString group) = 0;                                     // 7
    virtual void on_macro_added(QString group, QString name) = 0;                         // 8
    virtual void on_macro_removed(QString group, QString name) = 0;                       // 9
    virtual ~macro_mgr_listener_i() = default;
};
