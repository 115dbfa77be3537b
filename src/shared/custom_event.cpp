#include "shared/custom_event.h"

#include <QCoreApplication>

void post_custom_event_value(QObject *receiver, int type, QVariant value)
{
    QCoreApplication::postEvent(receiver, new custom_event_c(type, std::move(value)));
}

void post_custom_event(QObject *receiver, int type)
{
    post_custom_event_value(receiver, type, QVariant::fromValue(nullptr));
}

void post_custom_event_bytes(QObject *receiver, int type, const QByteArray &data)
{
    post_custom_event_value(receiver, type, QVariant(data));
}

void post_custom_event_int(QObject *receiver, int type, int value)
{
    post_custom_event_value(receiver, type, value);
}
