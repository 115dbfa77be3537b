#include "server/common/aes_cipher.h"

namespace {

// clang-format off
constexpr quint8 sbox[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76,
    0xca, 0x82, 0xc9, 0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0,
    0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f, 0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15,
    0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07, 0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75,
    0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3, 0x29, 0xe3, 0x2f, 0x84,
    0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58, 0xcf,
    0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8,
    0x51, 0xa3, 0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2,
    0xcd, 0x0c, 0x13, 0xec, 0x5f, 0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73,
    0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88, 0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb,
    0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac, 0x62, 0x91, 0x95, 0xe4, 0x79,
    0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a, 0xae, 0x08,
    0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a,
    0x70, 0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e,
    0xe1, 0xf8, 0x98, 0x11, 0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf,
    0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42, 0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16,
};
// clang-format on

constexpr std::array<quint8, 256> make_inverse_sbox()
{
    std::array<quint8, 256> inverse{};
    for (int i = 0; i < 256; ++i)
        inverse[sbox[i]] = static_cast<quint8>(i);
    return inverse;
}
constexpr std::array<quint8, 256> inv_sbox = make_inverse_sbox();

/// Round constants, indexed from 1.
constexpr quint8 rcon[11] = {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1b, 0x36};

struct level_row {
    int nk;
    int key_length;
    int nr;
};
constexpr level_row level_rows[] = {{4, 16, 10}, {6, 24, 12}, {8, 32, 14}};

constexpr quint8 xtime(quint8 x)
{
    return static_cast<quint8>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

constexpr quint8 multiply(quint8 x, quint8 y)
{
    quint8 product = 0;
    for (; y; y >>= 1, x = xtime(x))
        if (y & 1)
            product ^= x;
    return product;
}

template <class Block>
void add_round_key(Block &state, const QByteArray &round_keys, int round)
{
    const char *key = round_keys.constData() + round * aes_cipher_c::block_length;
    for (int i = 0; i < aes_cipher_c::block_length; ++i)
        state[i] ^= static_cast<quint8>(key[i]);
}

template <class Block, class Table>
void substitute(Block &state, const Table &table)
{
    for (auto &byte : state)
        byte = table[byte];
}

// Byte k of the block is row k mod 4 of column k div 4; row r moves r columns to the left.
template <class Block>
void shift_rows(Block &state, bool inverse)
{
    Block old = state;
    for (int column = 0; column < 4; ++column)
        for (int row = 1; row < 4; ++row) {
            const int from = inverse ? (column - row + 4) % 4 : (column + row) % 4;
            state[column * 4 + row] = old[from * 4 + row];
        }
}

template <class Block>
void mix_columns(Block &state, bool inverse)
{
    static constexpr quint8 forward[4] = {2, 3, 1, 1};
    static constexpr quint8 backward[4] = {14, 11, 13, 9};
    const quint8 *factors = inverse ? backward : forward;
    for (int column = 0; column < 4; ++column) {
        quint8 *c = &state[column * 4];
        const quint8 a[4] = {c[0], c[1], c[2], c[3]};
        for (int row = 0; row < 4; ++row) {
            quint8 sum = 0;
            for (int i = 0; i < 4; ++i)
                sum ^= multiply(a[i], factors[(i - row + 4) % 4]);
            c[row] = sum;
        }
    }
}

QByteArray xor_bytes(const QByteArray &a, const QByteArray &b, qsizetype length)
{
    QByteArray out(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        out[i] = static_cast<char>(a[i] ^ b[i]);
    return out;
}

} // namespace

aes_cipher_c::aes_cipher_c(level_e level, mode_e mode, padding_e padding) : m_mode(mode), m_padding(padding)
{
    const level_row &row = (level >= AES_128 && level <= AES_256) ? level_rows[level] : level_rows[AES_128];
    m_nk = row.nk;
    m_key_length = row.key_length;
    m_nr = row.nr;
}

QByteArray aes_cipher_c::key_expansion(const QByteArray &key) const
{
    if (key.size() < m_key_length)
        return {};
    const int words = 4 * (m_nr + 1);
    QByteArray expanded(words * 4, Qt::Uninitialized);
    auto *w = reinterpret_cast<quint8 *>(expanded.data());
    for (int i = 0; i < m_key_length; ++i)
        w[i] = static_cast<quint8>(key[i]);
    for (int i = m_nk; i < words; ++i) {
        quint8 temp[4] = {w[(i - 1) * 4], w[(i - 1) * 4 + 1], w[(i - 1) * 4 + 2], w[(i - 1) * 4 + 3]};
        if (i % m_nk == 0) {
            const quint8 first = temp[0];
            temp[0] = static_cast<quint8>(sbox[temp[1]] ^ rcon[i / m_nk]);
            temp[1] = sbox[temp[2]];
            temp[2] = sbox[temp[3]];
            temp[3] = sbox[first];
        } else if (m_nk > 6 && i % m_nk == 4) {
            for (quint8 &byte : temp)
                byte = sbox[byte];
        }
        for (int j = 0; j < 4; ++j)
            w[i * 4 + j] = w[(i - m_nk) * 4 + j] ^ temp[j];
    }
    return expanded;
}

void aes_cipher_c::encipher(const QByteArray &round_keys, block &state) const
{
    add_round_key(state, round_keys, 0);
    for (int round = 1; round < m_nr; ++round) {
        substitute(state, sbox);
        shift_rows(state, false);
        mix_columns(state, false);
        add_round_key(state, round_keys, round);
    }
    substitute(state, sbox);
    shift_rows(state, false);
    add_round_key(state, round_keys, m_nr);
}

void aes_cipher_c::decipher(const QByteArray &round_keys, block &state) const
{
    add_round_key(state, round_keys, m_nr);
    for (int round = m_nr - 1; round >= 1; --round) {
        shift_rows(state, true);
        substitute(state, inv_sbox);
        add_round_key(state, round_keys, round);
        mix_columns(state, true);
    }
    shift_rows(state, true);
    substitute(state, inv_sbox);
    add_round_key(state, round_keys, 0);
}

namespace {

template <class Block>
Block to_block(const QByteArray &bytes, qsizetype offset = 0)
{
    Block state{};
    for (int i = 0; i < aes_cipher_c::block_length; ++i)
        state[i] = static_cast<quint8>(bytes[offset + i]);
    return state;
}

template <class Block>
QByteArray from_block(const Block &state)
{
    return QByteArray(reinterpret_cast<const char *>(state.data()), aes_cipher_c::block_length);
}

} // namespace

QByteArray aes_cipher_c::cipher(const QByteArray &round_keys, const QByteArray &block_bytes) const
{
    if (round_keys.size() < (m_nr + 1) * block_length || block_bytes.size() < block_length)
        return {};
    block state = to_block<block>(block_bytes);
    encipher(round_keys, state);
    return from_block(state);
}

QByteArray aes_cipher_c::inv_cipher(const QByteArray &round_keys, const QByteArray &block_bytes) const
{
    if (round_keys.size() < (m_nr + 1) * block_length || block_bytes.size() < block_length)
        return {};
    block state = to_block<block>(block_bytes);
    decipher(round_keys, state);
    return from_block(state);
}

QByteArray aes_cipher_c::pad(const QByteArray &plain) const
{
    int n = (block_length - plain.size() % block_length) % block_length;
    switch (m_padding) {
    case ZERO:
        return plain + QByteArray(n, '\0');
    case PKCS7:
        if (n == 0)
            n = block_length;
        return plain + QByteArray(n, static_cast<char>(n));
    case ISO:
        if (n == 0)
            return plain;
        return plain + char(0x80) + QByteArray(n - 1, '\0');
    }
    return plain;
}

QByteArray aes_cipher_c::key_stream(const QByteArray &round_keys, const QByteArray &iv, qsizetype length) const
{
    QByteArray stream;
    QByteArray feedback = iv;
    while (stream.size() < length) {
        feedback = cipher(round_keys, feedback);
        stream += feedback;
    }
    return stream;
}

bool aes_cipher_c::iv_usable(const QByteArray &iv) const
{
    return m_mode == ECB || iv.size() == block_length;
}

QByteArray aes_cipher_c::encrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &iv) const
{
    const QByteArray round_keys = key_expansion(key);
    if (round_keys.isEmpty() || !iv_usable(iv))
        return {};
    const QByteArray data = pad(plain);
    QByteArray out;
    out.reserve(data.size());
    if (m_mode == OFB)
        return xor_bytes(data, key_stream(round_keys, iv, data.size()), data.size());
    QByteArray feedback = iv;
    for (qsizetype offset = 0; offset + block_length <= data.size(); offset += block_length) {
        const QByteArray chunk = data.mid(offset, block_length);
        QByteArray output;
        switch (m_mode) {
        case ECB:
            output = cipher(round_keys, chunk);
            break;
        case CBC:
            output = cipher(round_keys, xor_bytes(chunk, feedback, block_length));
            break;
        default: // CFB, with the whole block fed back
            output = xor_bytes(chunk, cipher(round_keys, feedback), block_length);
            break;
        }
        feedback = output;
        out += output;
    }
    return out;
}

QByteArray aes_cipher_c::decrypt(const QByteArray &cipher_text, const QByteArray &key, const QByteArray &iv) const
{
    const QByteArray round_keys = key_expansion(key);
    if (round_keys.isEmpty() || !iv_usable(iv))
        return {};
    if (m_mode == OFB)
        return xor_bytes(cipher_text, key_stream(round_keys, iv, cipher_text.size()), cipher_text.size());
    // A trailing partial block is no block for a block cipher: the whole text is refused. CFB
    // feeds the cipher blocks back and takes a short last one over its length.
    if (m_mode != CFB && cipher_text.size() % block_length != 0)
        return {};
    QByteArray out;
    out.reserve(cipher_text.size());
    QByteArray feedback = iv;
    for (qsizetype offset = 0; offset < cipher_text.size(); offset += block_length) {
        const QByteArray chunk = cipher_text.mid(offset, block_length);
        switch (m_mode) {
        case ECB:
            out += inv_cipher(round_keys, chunk);
            break;
        case CBC:
            out += xor_bytes(inv_cipher(round_keys, chunk), feedback, block_length);
            break;
        default:
            out += xor_bytes(chunk, cipher(round_keys, feedback), chunk.size());
            break;
        }
        feedback = chunk;
    }
    return out;
}

QByteArray aes_cipher_c::encrypt_data(level_e level, mode_e mode, const QByteArray &plain, const QByteArray &key,
                                      const QByteArray &iv, padding_e padding)
{
    return aes_cipher_c(level, mode, padding).encrypt(plain, key, iv);
}

QByteArray aes_cipher_c::decrypt_data(level_e level, mode_e mode, const QByteArray &cipher_text, const QByteArray &key,
                                      const QByteArray &iv, padding_e padding)
{
    return aes_cipher_c(level, mode, padding).decrypt(cipher_text, key, iv);
}

QByteArray aes_cipher_c::remove_padding(const QByteArray &data, padding_e padding)
{
    if (data.isEmpty())
        return data;
    switch (padding) {
    case ZERO: {
        qsizetype end = data.size();
        while (end > 0 && data[end - 1] == '\0')
            --end;
        return data.left(end);
    }
    case PKCS7: {
        const int n = static_cast<quint8>(data.back());
        if (n >= 1 && n <= 127 && n <= data.size())
            return data.left(data.size() - n);
        return data;
    }
    case ISO: {
        qsizetype last = data.size() - 1;
        while (last >= 0 && data[last] == '\0')
            --last;
        if (last >= 0 && static_cast<quint8>(data[last]) == 0x80)
            return data.left(last);
        return data;
    }
    }
    return data;
}
