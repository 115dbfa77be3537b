#include "shared/led_matrix.h"

#include "shared/byte_reader.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <cstring>

namespace {

constexpr int colour_offset = 2;
constexpr int colour_size = 16;
constexpr std::int32_t spec_rgb = 1;
// The smallest stream forms of a column and of a record (its length alone): no count exceeds
// what the bytes left can hold.
constexpr qsizetype column_header_size = 4;
constexpr qsizetype record_stream_size = 4;

void put_u16(std::uint8_t *at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t get_u16(const std::uint8_t *at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

} // namespace

QColor led_record::colour() const
{
    const std::uint8_t *field = bytes + colour_offset;
    const std::int32_t spec = field[0] | field[1] << 8 | field[2] << 16 | field[3] << 24;
    if (spec != spec_rgb)
        return {};
    return QColor(get_u16(field + 6) / 257, get_u16(field + 8) / 257, get_u16(field + 10) / 257,
                  get_u16(field + 4) / 257);
}

void led_record::set_colour(const QColor &colour)
{
    std::uint8_t *field = bytes + colour_offset;
    std::memset(field, 0, colour_size);
    if (!colour.isValid())
        return;
    const QColor rgb = colour.toRgb();
    field[0] = spec_rgb;
    put_u16(field + 4, static_cast<std::uint16_t>(rgb.alpha() * 257));
    put_u16(field + 6, static_cast<std::uint16_t>(rgb.red() * 257));
    put_u16(field + 8, static_cast<std::uint16_t>(rgb.green() * 257));
    put_u16(field + 10, static_cast<std::uint16_t>(rgb.blue() * 257));
}

void led_record::copy_colour(const led_record &from)
{
    std::memcpy(bytes + colour_offset, from.bytes + colour_offset, colour_size);
}

void write_led_matrix(QDataStream &stream, const led_matrix &matrix)
{
    stream << qint32(matrix.size());
    for (const led_column &column : matrix) {
        stream << qint32(column.size());
        for (const led_record &record : column)
            stream << QByteArray(reinterpret_cast<const char *>(record.bytes), led_record::size);
    }
}

led_matrix read_led_matrix(byte_reader &reader)
{
    led_matrix matrix;
    const auto columns = reader.i32();
    if (!columns)
        return matrix;
    const qint32 column_count = std::clamp<qint32>(*columns, 0, reader.remaining() / column_header_size);
    matrix.reserve(column_count);
    for (qint32 i = 0; i < column_count; ++i) {
        led_column column;
        const auto rows = reader.i32();
        bool failed = !rows;
        const qint32 row_count = rows ? std::clamp<qint32>(*rows, 0, reader.remaining() / record_stream_size) : 0;
        failed = failed || (rows && *rows > row_count);
        column.reserve(row_count);
        for (qint32 k = 0; k < row_count && !failed; ++k) {
            const auto bytes = reader.bytes();
            if (!bytes) {
                failed = true;
                break;
            }
            led_record record;
            std::memcpy(record.bytes, bytes->constData(), std::min<qsizetype>(bytes->size(), led_record::size));
            column.append(record);
        }
        if (failed) {
            matrix.append(led_column());
            break;
        }
        matrix.append(std::move(column));
    }
    return matrix;
}

QByteArray encode_device_frame(const led_matrix &matrix)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::ReadWrite);
    write_led_matrix(stream, matrix);
    return bytes;
}

QByteArray encode_zone_frame(qint32 zone, const led_matrix &matrix)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::ReadWrite);
    stream << zone;
    write_led_matrix(stream, matrix);
    return bytes;
}

led_matrix decode_device_frame(const QByteArray &bytes)
{
    byte_reader reader(bytes);
    return read_led_matrix(reader);
}

led_matrix decode_zone_frame(const QByteArray &bytes, qint32 &zone)
{
    byte_reader reader(bytes);
    zone = reader.i32().value_or(-1);
    return read_led_matrix(reader);
}

int selected_count(const led_matrix &matrix)
{
    int count = 0;
    for (const led_column &column : matrix)
        count += static_cast<int>(
            std::count_if(column.begin(), column.end(), [](const led_record &r) { return r.selected(); }));
    return count;
}
