#include "volume_source.h"

#include "quickdeck_func_base.h"
#include "shared/custom_event.h"

#include <QDataStream>

system_volume_monitor_i *volume_monitor()
{
    return service<system_volume_monitor_i>();
}

void watch_volume_monitor(listener_i *listener, bool watch)
{
    auto *list = query<listener_mgr_i>(volume_monitor());
    if (!list)
        return;
    if (watch)
        list->add_listener(listener);
    else
        list->remove_listener(listener);
}

QByteArray volume_notice::encode() const
{
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << qint32(what) << qint32(kind) << qint32(value);
    return bytes;
}

volume_notice volume_notice::decode(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    qint32 what = 0, kind = 0, value = 0;
    stream >> what >> kind >> value;
    return {kind_of(what), kind, value};
}

void post_volume_notice(QObject *receiver, const volume_notice &notice)
{
    post_custom_event_bytes(receiver, quickdeck_event_type::value_changed, notice.encode());
}
