// Feeds arbitrary bytes to the readers of the content server's replies: the envelope's
// decryption and padding, the campaign list and its cache, and the notifications' flag payload.
// The first byte chooses the cipher's level, mode and padding.
#include "server/campaigns/campaign_info.h"
#include "server/common/aes_cipher.h"
#include "server/notifications/notification_info.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const auto level = aes_cipher_c::level_e(choice % 3);
    const auto mode = aes_cipher_c::mode_e(choice / 3 % 4);
    const auto padding = aes_cipher_c::padding_e(choice / 12 % 3);
    const QByteArray key(16 + 8 * (choice % 3), 'k');
    const QByteArray iv(16, 'i');
    aes_cipher_c::decrypt_data(level, mode, bytes, key, iv, padding);
    aes_cipher_c::remove_padding(bytes, padding);

    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QList<campaign_info> campaigns = parse_campaigns_json(document);
    for (const campaign_info &campaign : campaigns) {
        campaign_page_picture(campaign);
        campaign_from_cache_json(campaign_to_cache_json(campaign));
    }
    for (const QJsonValue &entry : document.array())
        campaign_from_cache_json(entry.toObject());

    qint16 type = 0;
    read_flag_map_payload(bytes, &type);
    return 0;
}
