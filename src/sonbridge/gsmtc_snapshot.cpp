#include "sonbridge/gsmtc_snapshot.h"

#include <QJsonValue>
#include <cmath>
#include <cstdint>

namespace KV_SB {

GsmtcSnapshot parse_session(const QJsonObject &o)
{
    GsmtcSnapshot s;
    s.aumid = o.value(u"aumid").toString();
    s.app_name = o.value(u"app_name").toString();
    const QJsonObject info = o.value(u"media_info").toObject();
    s.media_info = {info.value(u"session_id").toString(), info.value(u"source_app_id").toString(),
                    info.value(u"app_name").toString(),   info.value(u"title").toString(),
                    info.value(u"artist").toString(),     info.value(u"album_title").toString()};
    const QJsonObject p = o.value(u"playback_properties").toObject();
    playback_properties &r = s.playback_properties;
    for (const auto &[name, member] : playback_flags)
        r.*member = p.value(QLatin1String(name.data(), qsizetype(name.size()))).toBool(false);
    const auto int32 = [&](const char16_t *name) {
        const QJsonValue v = p.value(QStringView(name));
        const double d = v.toDouble();
        return v.isDouble() && d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX ? qint32(d) : 0;
    };
    const auto int64 = [&](const char16_t *name) {
        const QJsonValue v = p.value(QStringView(name));
        const double d = v.isDouble() ? std::trunc(v.toDouble()) : 0.0;
        return std::isfinite(d) && std::fabs(d) < 9.2e18 ? qint64(d) : qint64(0);
    };
    r.auto_repeat_mode = int32(u"auto_repeat_mode");
    r.playback_status = int32(u"playback_status");
    const QJsonValue rate = p.value(u"playback_rate");
    r.playback_rate = rate.isDouble() ? rate.toDouble() : 1.0;
    r.playback_position = int64(u"playback_position");
    r.playback_duration = int64(u"playback_duration");
    return s;
}

}
