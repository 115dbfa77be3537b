#pragma once
// What the device service reports while a device's page is shown: the processor's temperature,
// read again each second, and for a headset the formats of its playback and microphone endpoints.
#include "shared/framework.h"

#include <QByteArray>
#include <QStringList>
#include <QTimer>
#include <functional>

class sample_service_reports_c {
public:
    /// `refresh` runs at each new temperature reading and at each new format.
    sample_service_reports_c(QString device_name, bool headset, std::function<void()> refresh);
    ~sample_service_reports_c() { stop(); }

    sample_service_reports_c(const sample_service_reports_c &) = delete;
    sample_service_reports_c &operator=(const sample_service_reports_c &) = delete;

    void start();
    void stop();
    /// A format report of the service, of the microphone or of the playback; one for an endpoint of
    /// another device is passed over.
    void take_format(u32 msg_id, const QByteArray &payload);
    /// The page's lines of what the service reported, "–" for what it hasn't.
    QStringList rows() const;

private:
    void send(u16 command, u16 argument, const QByteArray &data = {});

    const QString m_name;
    const bool m_headset;
    const std::function<void()> m_refresh;
    bool m_reporting = false;
    QTimer m_temperature_timer;
    QString m_playback_format;
    QString m_microphone_format;
};
