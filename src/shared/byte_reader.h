#pragma once
// The one reader for bytes from outside: big-endian data-stream fields, stopping at the end of
// its data and trusting no count. After a short read every further read fails too.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <type_traits>

class byte_reader {
public:
    explicit byte_reader(QByteArrayView data) : m_data(data) {}

    std::optional<qint16> i16();
    std::optional<quint16> u16();
    std::optional<qint32> i32();
    std::optional<quint32> u32();
    std::optional<qint64> i64();
    std::optional<quint64> u64();
    /// Raw bytes of a given count.
    std::optional<QByteArray> raw(qsizetype count);
    /// A data-stream byte array: a 32-bit length (all ones: null), then the bytes.
    std::optional<QByteArray> bytes();
    /// A data-stream string: a 32-bit byte length (all ones: null), then UTF-16 code units.
    std::optional<QString> string();

    /// A data-stream list: a 32-bit count, then that many elements, each read by `element`
    /// (which answers an optional). Elements are taken one by one and nothing is reserved, so a
    /// claimed count can't make the reader take more memory than the data holds.
    template <class F>
    auto list(F &&element) -> std::optional<QList<typename std::invoke_result_t<F &, byte_reader &>::value_type>>
    {
        using T = typename std::invoke_result_t<F &, byte_reader &>::value_type;
        auto count = u32();
        if (!count)
            return std::nullopt;
        QList<T> out;
        for (quint32 i = 0; i < *count; ++i) {
            auto one = element(*this);
            if (!one || !m_ok) {
                m_ok = false;
                return std::nullopt;
            }
            out.append(std::move(*one));
        }
        return out;
    }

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
