#pragma once
// AES (FIPS-197) with 128, 192 and 256-bit keys in ECB, CBC, CFB and OFB, with zero, PKCS#7 or
// ISO padding. Keys, IVs and data are byte arrays; every result is a new one.
#include <QByteArray>
#include <QObject>
#include <array>

class aes_cipher_c : public QObject {
public:
    enum level_e { AES_128 = 0, AES_192 = 1, AES_256 = 2 };
    enum mode_e { ECB = 0, CBC = 1, CFB = 2, OFB = 3 };
    enum padding_e { ZERO = 0, PKCS7 = 1, ISO = 2 };

    aes_cipher_c(level_e level, mode_e mode, padding_e padding);

    /// Pads, then runs the mode. Empty when the key is shorter than the level's key length, or
    /// when a chained mode has no 16-byte IV. Only the first key-length bytes of the key count.
    QByteArray encrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &iv = {}) const;
    /// The padding stays. Empty, as above, and also when ECB or CBC meet a partial block.
    QByteArray decrypt(const QByteArray &cipher_text, const QByteArray &key, const QByteArray &iv = {}) const;

    /// (Nr + 1) x 16 bytes of round keys; empty for a short key.
    QByteArray key_expansion(const QByteArray &key) const;
    QByteArray cipher(const QByteArray &round_keys, const QByteArray &block) const;
    QByteArray inv_cipher(const QByteArray &round_keys, const QByteArray &block) const;

    static QByteArray encrypt_data(level_e level, mode_e mode, const QByteArray &plain, const QByteArray &key,
                                   const QByteArray &iv, padding_e padding);
    static QByteArray decrypt_data(level_e level, mode_e mode, const QByteArray &cipher_text, const QByteArray &key,
                                   const QByteArray &iv, padding_e padding);
    static QByteArray remove_padding(const QByteArray &data, padding_e padding);

    static constexpr int block_length = 16;

private:
    using block = std::array<quint8, block_length>;

    QByteArray pad(const QByteArray &plain) const;
    void encipher(const QByteArray &round_keys, block &state) const;
    void decipher(const QByteArray &round_keys, block &state) const;
    bool iv_usable(const QByteArray &iv) const;
    /// OFB: the IV enciphered again and again, at least `length` bytes.
    QByteArray key_stream(const QByteArray &round_keys, const QByteArray &iv, qsizetype length) const;

    const mode_e m_mode;
    const padding_e m_padding;
    int m_nk; ///< key words
    int m_key_length;
    int m_nr; ///< rounds
};
