// Feeds arbitrary lines to both ends of the media pipe: the helper's scanner of request members and
// the plug-in's reading of response and event lines.
#include "sonbridge/gsmtc_snapshot.h"
#include "tools/mediahelper/media_protocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

namespace {

void scan_request(std::string_view line)
{
    std::string text;
    bool flag = false;
    std::int32_t number = 0;
    std::int64_t wide = 0;
    double real = 0;
    for (std::string_view key : {"type", "command", "aumid"})
        json_read_string(line, key, text);
    json_read_bool(line, "shuffle", flag);
    try {
        json_read_int(line, "mode", number);
        json_read_int64(line, "value_ms", wide);
        json_read_double(line, "rate", real);
    } catch (const request_error &) {
        // a member that is no number, answered with an error line
    }
}

void read_reply(const QByteArray &line)
{
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    KV_SB::parse_session(object.value(u"session").toObject());
    for (const QJsonValue &session : object.value(u"sessions").toArray())
        KV_SB::parse_session(session.toObject());
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char *>(data), size);
    scan_request(line);
    read_reply(QByteArray(line.data(), qsizetype(line.size())));
    return 0;
}
