#include "shared/byte_reader.h"

#include <QtEndian>

bool byte_reader::take(qsizetype count, const char *&out)
{
    if (!m_ok || count < 0 || count > m_data.size() - m_pos) {
        m_ok = false;
        return false;
    }
    out = m_data.data() + m_pos;
    m_pos += count;
    return true;
}

std::optional<quint16> byte_reader::u16()
{
    const char *p = nullptr;
    if (!take(2, p))
        return std::nullopt;
    return qFromBigEndian<quint16>(p);
}

std::optional<qint16> byte_reader::i16()
{
    auto v = u16();
    return v ? std::optional<qint16>(static_cast<qint16>(*v)) : std::nullopt;
}

std::optional<quint32> byte_reader::u32()
{
    const char *p = nullptr;
    if (!take(4, p))
        return std::nullopt;
    return qFromBigEndian<quint32>(p);
}

std::optional<qint32> byte_reader::i32()
{
    auto v = u32();
    return v ? std::optional<qint32>(static_cast<qint32>(*v)) : std::nullopt;
}

std::optional<quint64> byte_reader::u64()
{
    const char *p = nullptr;
    if (!take(8, p))
        return std::nullopt;
    return qFromBigEndian<quint64>(p);
}

std::optional<qint64> byte_reader::i64()
{
    auto v = u64();
    return v ? std::optional<qint64>(static_cast<qint64>(*v)) : std::nullopt;
}

std::optional<QByteArray> byte_reader::raw(qsizetype count)
{
    const char *p = nullptr;
    if (!take(count, p))
        return std::nullopt;
    return QByteArray(p, count);
}

std::optional<QByteArray> byte_reader::bytes()
{
    auto length = u32();
    if (!length)
        return std::nullopt;
    if (*length == 0xFFFFFFFFu)
        return QByteArray();
    return raw(static_cast<qsizetype>(*length));
}

std::optional<QString> byte_reader::string()
{
    auto length = u32();
    if (!length)
        return std::nullopt;
    if (*length == 0xFFFFFFFFu)
        return QString();
    if (*length % 2 != 0) {
        m_ok = false;
        return std::nullopt;
    }
    auto units = raw(static_cast<qsizetype>(*length));
    if (!units)
        return std::nullopt;
    QString text(units->size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromBigEndian<quint16>(units->constData() + 2 * i));
    return text;
}
