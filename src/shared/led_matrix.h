#pragma once
// The LED grid that device modules describe their zones with and that the light-effect library
// sends back to them, and its byte form. The byte form is the contract with the device modules.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <cstdint>

/// One LED: 19 bytes, packed. Byte 0 LED id, byte 1 8-bit alpha, bytes 2..17 the colour in the
/// memory layout of a colour object (i32 spec, u16 alpha, red, green, blue, pad, two padding
/// bytes; little-endian), byte 18 selected.
struct led_record {
    static constexpr int size = 19;
    std::uint8_t bytes[size] = {1};

    std::uint8_t led_id() const { return bytes[0]; }
    void set_led_id(std::uint8_t id) { bytes[0] = id; }
    std::uint8_t alpha() const { return bytes[1]; }
    void set_alpha(std::uint8_t alpha) { bytes[1] = alpha; }
    bool selected() const { return bytes[18] != 0; }
    void set_selected(bool on) { bytes[18] = on ? 1 : 0; }

    /// Invalid unless the stored colour is an RGB one.
    QColor colour() const;
    /// Writes the colour's RGB form field by field; an invalid colour writes spec 0.
    void set_colour(const QColor &colour);
    /// Bytes 2..17 of another record.
    void copy_colour(const led_record &from);
};
static_assert(sizeof(led_record) == led_record::size, "LED records are packed");

/// Columns (x) of rows (y); columns may differ in length.
using led_column = QList<led_record>;
using led_matrix = QList<led_column>;

/// Appends the matrix to a data stream of the default version: qint32 columns, then per column
/// qint32 rows and each record as a 19-byte array.
void write_led_matrix(QDataStream &stream, const led_matrix &matrix);
/// Reads a matrix from bytes; counts are bounded by the bytes left. A short record keeps the rest
/// of its defaults; a stream that ends early empties the column being read and ends the matrix.
led_matrix read_led_matrix(class byte_reader &reader);

/// A device frame (the matrix alone) and a zone frame (qint32 zone, then the matrix).
QByteArray encode_device_frame(const led_matrix &matrix);
QByteArray encode_zone_frame(qint32 zone, const led_matrix &matrix);
led_matrix decode_device_frame(const QByteArray &bytes);
/// The zone is -1 when the frame is too short to hold it.
led_matrix decode_zone_frame(const QByteArray &bytes, qint32 &zone);

/// Number of selected records.
int selected_count(const led_matrix &matrix);
