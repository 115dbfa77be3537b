#pragma once
// The library file's bytes, which exported macro files share: a big-endian data stream of the
// magic, then the groups, each a name and a list of records as byte arrays (the records' own
// fields stay little-endian).
#include "shared/macro_interfaces.h"

#include <QByteArray>
#include <optional>

/// "ZORVIK01" read as one big-endian 64-bit number.
inline constexpr qint64 MACRO_FILE_MAGIC = 0x5A4F5256494B3031;

/// A record from its bytes: a shorter array fills the start of a blank record, a longer one gives
/// its first 16471 bytes.
macro_record macro_record_from(QByteArrayView bytes);
/// The record's 16471 bytes.
QByteArray macro_record_bytes(const macro_record &record);

/// The groups after the magic; none when the data is damaged or cut short. A byte array shorter
/// than a record fills the start of a blank one, a longer one gives its first 16471 bytes.
std::optional<macro_group_list> read_macro_groups(QByteArrayView body);
/// The groups as the file holds them after the magic.
QByteArray write_macro_groups(const macro_group_list &groups);
/// The magic followed by `body`, the groups as `write_macro_groups` gives them.
QByteArray with_macro_magic(const QByteArray &body);
/// A whole file: the magic, then the groups.
QByteArray write_macro_file(const macro_group_list &groups);
/// The MD5 of what `write_macro_groups` gives, as 32 lower-case hexadecimal digits.
QString macro_library_digest(const macro_group_list &groups);
