#pragma once
// The one reader for bytes from outside: big-endian data-stream fields, stopping at the end of
// its data and trusting no count. After a short read every further read fails too.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

class byte_reader {
public:
    explicit byte_reader(QByteArrayView data) : m_data(data) {}

    std::optional<qint16> i16();
    std::optional<quint16> u16();
    std::optional<qint32> i32();
    std::optional<quint32> u32();
    /// Raw bytes of a given count.
    std::optional<QByteArray> raw(qsizetype count);
    /// A data-stream byte array: a 32-bit length (all ones: null), then the bytes.
    std::optional<QByteArray> bytes();
    /// A data-stream string: a 32-bit byte length (all ones: null), then UTF-16 code units.
    std::optional<QString> string();

    bool ok() const { return m_ok; }
    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_ok ? m_data.size() - m_pos : 0; }
    bool at_end() const { return remaining() == 0; }

private:
    bool take(qsizetype count, const char *&out);

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
};
