#pragma once
// Moves work to a receiver's thread: a Qt event with a type private to the receiving class.
#include <QEvent>
#include <QVariant>

class QObject;

class custom_event_c : public QEvent {
public:
    explicit custom_event_c(int type, QVariant payload = {})
        : QEvent(static_cast<QEvent::Type>(type)), m_payload(std::move(payload))
    {}

    const QVariant &payload() const { return m_payload; }

private:
    QVariant m_payload;
};

/// Posts a `custom_event_c` to the receiver at normal priority; any thread may call these.
void post_custom_event(QObject *receiver, int type);
void post_custom_event_bytes(QObject *receiver, int type, const QByteArray &data);
void post_custom_event_int(QObject *receiver, int type, int value);
void post_custom_event_value(QObject *receiver, int type, QVariant value);
