#include "macros/library/macro_stream.h"

#include "shared/byte_reader.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <cstring>

namespace {

std::optional<macro_record> read_record(byte_reader &in)
{
    auto bytes = in.bytes();
    if (!bytes)
        return std::nullopt;
    return macro_record_from(*bytes);
}

std::optional<macro_group> read_group(byte_reader &in)
{
    auto name = in.string();
    if (!name)
        return std::nullopt;
    auto macros = in.list(read_record);
    if (!macros)
        return std::nullopt;
    return macro_group{*name, std::move(*macros)};
}

void write_groups(QDataStream &out, const macro_group_list &groups)
{
    out << qint32(groups.size());
    for (const macro_group &group : groups) {
        out << group.name << qint32(group.macros.size());
        for (const macro_record &record : group.macros)
            out.writeBytes(reinterpret_cast<const char *>(record.bytes.data()), macro_record::size);
    }
}

}

macro_record macro_record_from(QByteArrayView bytes)
{
    macro_record record = macro_record::blank();
    // A null array (length 0xFFFFFFFF in the stream) has no bytes to copy, nor an address.
    if (!bytes.isEmpty())
        std::memcpy(record.bytes.data(), bytes.data(), std::min<qsizetype>(bytes.size(), macro_record::size));
    return record;
}

QByteArray macro_record_bytes(const macro_record &record)
{
    return QByteArray(reinterpret_cast<const char *>(record.bytes.data()), macro_record::size);
}

std::optional<macro_group_list> read_macro_groups(QByteArrayView body)
{
    byte_reader in(body);
    return in.list(read_group);
}

QByteArray write_macro_groups(const macro_group_list &groups)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    write_groups(out, groups);
    return bytes;
}

QByteArray with_macro_magic(const QByteArray &body)
{
    QByteArray bytes;
    bytes.reserve(8 + body.size());
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << MACRO_FILE_MAGIC;
    bytes.append(body);
    return bytes;
}

QByteArray write_macro_file(const macro_group_list &groups)
{
    return with_macro_magic(write_macro_groups(groups));
}

QString macro_library_digest(const macro_group_list &groups)
{
    return QString::fromLatin1(QCryptographicHash::hash(write_macro_groups(groups), QCryptographicHash::Md5).toHex());
}
