// The cipher against the standard's examples and against the openssl program.
#include "rig/program.h"
#include "server/common/aes_cipher.h"

#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

using aes = aes_cipher_c;

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

const QByteArray plain_block = hex("00112233445566778899aabbccddeeff");

struct standard_example {
    aes::level_e level;
    const char *key;
    const char *cipher_text;
};

// The examples of the standard's appendix C.
constexpr standard_example examples[] = {
    {aes::AES_128, "000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {aes::AES_192, "000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {aes::AES_256, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "8ea2b7ca516745bfeafc49904b496089"},
};

TEST(aes_cipher, enciphers_and_deciphers_the_standards_examples)
{
    for (const auto &example : examples) {
        SCOPED_TRACE(example.key);
        const QByteArray cipher_text =
            aes::encrypt_data(example.level, aes::ECB, plain_block, hex(example.key), {}, aes::ZERO);
        EXPECT_EQ(cipher_text.toHex(), QByteArray(example.cipher_text));
        EXPECT_EQ(aes::decrypt_data(example.level, aes::ECB, cipher_text, hex(example.key), {}, aes::ZERO),
                  plain_block);
    }
}

TEST(aes_cipher, expands_the_standards_key_to_its_last_round_key)
{
    // Appendix A.1: the last word of the expanded 128-bit key.
    const aes cipher(aes::AES_128, aes::ECB, aes::ZERO);
    const QByteArray round_keys = cipher.key_expansion(hex("2b7e151628aed2a6abf7158809cf4f3c"));
    ASSERT_EQ(round_keys.size(), 176);
    EXPECT_EQ(round_keys.right(4).toHex(), QByteArray("b6630ca6"));
    // Appendix A.3, with the extra substitution of a 256-bit key.
    const aes cipher_256(aes::AES_256, aes::ECB, aes::ZERO);
    const QByteArray long_keys =
        cipher_256.key_expansion(hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"));
    ASSERT_EQ(long_keys.size(), 240);
    EXPECT_EQ(long_keys.right(4).toHex(), QByteArray("706c631e"));
}

/// What `openssl enc` makes of the data; unless `padded`, it adds the PKCS#7 padding itself.
QByteArray openssl(const QString &cipher_name, const QByteArray &key, const QByteArray &iv, const QByteArray &data,
                   bool padded)
{
    QProcess process;
    QStringList arguments{QStringLiteral("enc"), QStringLiteral("-") + cipher_name, QStringLiteral("-K"),
                          QString::fromLatin1(key.toHex())};
    if (padded)
        arguments << QStringLiteral("-nopad");
    if (!iv.isEmpty())
        arguments << QStringLiteral("-iv") << QString::fromLatin1(iv.toHex());
    process.start(QStringLiteral("openssl"), arguments);
    process.waitForStarted();
    process.write(data);
    process.closeWriteChannel();
    process.waitForFinished();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QByteArray random_bytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return bytes;
}

struct mode_row {
    aes::level_e level;
    aes::mode_e mode;
    const char *openssl_name;
};

constexpr mode_row mode_rows[] = {
    {aes::AES_128, aes::ECB, "aes-128-ecb"}, {aes::AES_192, aes::CBC, "aes-192-cbc"},
    {aes::AES_256, aes::CBC, "aes-256-cbc"}, {aes::AES_256, aes::CFB, "aes-256-cfb"},
    {aes::AES_256, aes::OFB, "aes-256-ofb"}, {aes::AES_256, aes::ECB, "aes-256-ecb"},
};

TEST(aes_cipher, agrees_with_openssl_in_every_mode_and_key_size)
{
    const QByteArray iv = random_bytes(16);
    for (const auto &row : mode_rows) {
        const QByteArray key = random_bytes(32).left(16 + 8 * row.level);
        for (int length : {0, 1, 15, 16, 17, 100}) {
            SCOPED_TRACE(std::string(row.openssl_name) + " length " + std::to_string(length));
            const QByteArray plain = random_bytes(length);
            const QByteArray ours = aes::encrypt_data(row.level, row.mode, plain, key, iv, aes::PKCS7);
            const int n = 16 - length % 16;
            const QByteArray padded = plain + QByteArray(n, static_cast<char>(n));
            EXPECT_EQ(ours.toHex(), openssl(QLatin1String(row.openssl_name), key, iv, padded, true).toHex());
            const QByteArray back = aes::decrypt_data(row.level, row.mode, ours, key, iv, aes::PKCS7);
            EXPECT_EQ(aes::remove_padding(back, aes::PKCS7), plain);
        }
    }
}

TEST(aes_cipher, decrypts_what_openssl_encrypted)
{
    const QByteArray key = random_bytes(32);
    const QByteArray iv = random_bytes(16);
    const QByteArray plain = "{\"Software\":[],\"Products\":{}}";
    const QByteArray theirs = openssl(QStringLiteral("aes-256-cbc"), key, iv, plain, false);
    const QByteArray ours = aes::decrypt_data(aes::AES_256, aes::CBC, theirs, key, iv, aes::PKCS7);
    EXPECT_EQ(aes::remove_padding(ours, aes::PKCS7), plain);
}

TEST(aes_cipher, pads_as_each_scheme_says)
{
    const QByteArray key = random_bytes(32);
    struct row {
        aes::padding_e padding;
        int length;
        int padded;
    };
    for (const row &r : {row{aes::PKCS7, 16, 32}, row{aes::PKCS7, 0, 16}, row{aes::ZERO, 16, 16}, row{aes::ZERO, 3, 16},
                         row{aes::ISO, 16, 16}, row{aes::ISO, 17, 32}}) {
        SCOPED_TRACE(std::to_string(r.padding) + " " + std::to_string(r.length));
        const QByteArray plain(r.length, 'a');
        const QByteArray cipher_text = aes::encrypt_data(aes::AES_256, aes::ECB, plain, key, {}, r.padding);
        ASSERT_EQ(cipher_text.size(), r.padded);
        const QByteArray padded = aes::decrypt_data(aes::AES_256, aes::ECB, cipher_text, key, {}, r.padding);
        EXPECT_EQ(aes::remove_padding(padded, r.padding), plain);
    }
    // An empty PKCS#7 input is one block of sixteen 0x10 bytes.
    const QByteArray empty = aes::encrypt_data(aes::AES_256, aes::ECB, {}, key, {}, aes::PKCS7);
    EXPECT_EQ(aes::decrypt_data(aes::AES_256, aes::ECB, empty, key, {}, aes::ZERO), QByteArray(16, 0x10));
}

TEST(aes_cipher, removes_padding_only_where_it_is_plausible)
{
    struct row {
        const char *data;
        aes::padding_e padding;
        const char *expected;
    };
    for (const row &r : {
             row{"41420a0b03", aes::PKCS7, "4142"}, // the removed bytes need not all be 3
             row{"4142430102", aes::PKCS7, "414243"},
             row{"41424300", aes::PKCS7, "41424300"},
             row{"41424380", aes::PKCS7, "41424380"},
             row{"414209", aes::PKCS7, "414209"}, // longer than the data
             row{"41420000", aes::ZERO, "4142"},
             row{"0000", aes::ZERO, ""},
             row{"4142800000", aes::ISO, "4142"},
             row{"4142810000", aes::ISO, "4142810000"},
             row{"0000", aes::ISO, "0000"},
             row{"", aes::PKCS7, ""},
         }) {
        SCOPED_TRACE(r.data);
        EXPECT_EQ(aes::remove_padding(hex(r.data), r.padding).toHex(), QByteArray(r.expected));
    }
}

TEST(aes_cipher, uses_only_the_first_key_bytes_of_its_level)
{
    QByteArray long_key = random_bytes(256);
    QByteArray other = long_key;
    other[100] = static_cast<char>(other[100] ^ 0xff);
    const QByteArray iv = random_bytes(16);
    EXPECT_EQ(aes::encrypt_data(aes::AES_256, aes::CBC, "text", long_key, iv, aes::PKCS7),
              aes::encrypt_data(aes::AES_256, aes::CBC, "text", other, iv, aes::PKCS7));
    EXPECT_EQ(aes::encrypt_data(aes::AES_256, aes::CBC, "text", long_key, iv, aes::PKCS7),
              aes::encrypt_data(aes::AES_256, aes::CBC, "text", long_key.left(32), iv, aes::PKCS7));
}

TEST(aes_cipher, refuses_short_keys_bad_ivs_and_partial_blocks_but_in_cfb)
{
    const QByteArray key = random_bytes(32);
    const QByteArray iv = random_bytes(16);
    EXPECT_TRUE(aes::encrypt_data(aes::AES_256, aes::CBC, "text", key.left(31), iv, aes::PKCS7).isEmpty());
    EXPECT_TRUE(aes::decrypt_data(aes::AES_256, aes::CBC, QByteArray(16, 'x'), key.left(16), iv, aes::PKCS7).isEmpty());
    EXPECT_TRUE(aes::encrypt_data(aes::AES_256, aes::CBC, "text", key, iv.left(15), aes::PKCS7).isEmpty());
    EXPECT_TRUE(aes::encrypt_data(aes::AES_256, aes::CFB, "text", key, {}, aes::PKCS7).isEmpty());
    EXPECT_EQ(aes::encrypt_data(aes::AES_256, aes::ECB, "text", key, iv.left(15), aes::PKCS7).size(), 16);

    const QByteArray cipher_text = aes::encrypt_data(aes::AES_256, aes::CBC, QByteArray(40, 'a'), key, iv, aes::PKCS7);
    ASSERT_EQ(cipher_text.size(), 48);
    EXPECT_TRUE(aes::decrypt_data(aes::AES_256, aes::CBC, cipher_text.left(40), key, iv, aes::PKCS7).isEmpty());
    EXPECT_TRUE(aes::decrypt_data(aes::AES_256, aes::ECB, cipher_text.left(40), key, {}, aes::PKCS7).isEmpty());
    // CFB takes a trailing partial block over its length.
    const QByteArray plain = random_bytes(40);
    const QByteArray fed_back = aes::encrypt_data(aes::AES_256, aes::CFB, plain, key, iv, aes::ZERO);
    ASSERT_EQ(fed_back.size(), 48);
    for (int length : {40, 33, 17, 5})
        EXPECT_EQ(aes::decrypt_data(aes::AES_256, aes::CFB, fed_back.left(length), key, iv, aes::PKCS7).toHex(),
                  plain.left(length).toHex())
            << length;
}

} // namespace
