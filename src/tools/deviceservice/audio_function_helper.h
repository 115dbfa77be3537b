#pragma once
// Reads and changes the formats of the sound server's endpoints for the main program, and tells
// it of every new format that an endpoint takes. It lives on a thread of its own, where it may
// wait for the sound server; its reports go to the service on the service's thread.
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <mutex>

#include "platform/endpoint_formats.h"

class device_service_c;

class audio_function_helper_c : public QObject {
public:
    /// Each change of format waits no longer than `answer_limit` for each answer of the sound server.
    explicit audio_function_helper_c(
        device_service_c *window, std::chrono::milliseconds answer_limit = platform::endpoint_formats_i::answer_limit);
    ~audio_function_helper_c() override;

    /// Connects to the sound server and listens for format changes for as long as it lives.
    void connect_to_sound_server();
    /// From the service's thread, as it ends: the wait for the sound server under way, and every
    /// later one, gives up at once.
    void stop_waiting();

    /// The render report, then the capture report, of the endpoints that the payload names.
    void report_high_band_width(const QByteArray &payload);
    void report_high_band_width_audio(const QByteArray &payload);
    void report_high_band_width_mic(const QByteArray &payload);
    void set_high_band_width_audio(const QByteArray &payload);
    void set_high_band_width_mic(const QByteArray &payload);

    /// The endpoint's own part of its name: what its first parentheses hold, else all of it
    /// ("Speakers (USB Headset)" is "USB Headset").
    static QString short_name(const QString &name);

protected:
    void customEvent(QEvent *event) override;

private:
    struct endpoint_format_entry {
        QString name;
        quint32 rate = 0;
        quint16 bits = 0;
        platform::endpoint_flow flow = platform::endpoint_flow::render;
    };

    /// The format payload of the first endpoint whose name holds the payload's name, without
    /// regard to case; null when there is none.
    QByteArray read_high_band_width(platform::endpoint_flow flow, const QByteArray &payload);
    void set_high_band_width(platform::endpoint_flow flow, const QByteArray &payload);
    void listen_high_band_width_change(const platform::sound_endpoint &endpoint);
    void remember_format(const QString &name, quint32 rate, quint16 bits, platform::endpoint_flow flow);
    void send(platform::endpoint_flow flow, const QByteArray &payload);

    device_service_c *m_window;
    std::chrono::milliseconds m_answer_limit;
    QList<endpoint_format_entry> m_known;
    std::unique_ptr<platform::endpoint_formats_i> m_formats;
    /// Held to let go of the connection, and to stop its waits from the service's thread.
    std::mutex m_formats_lock;
    bool m_stopped = false; ///< `m_formats_lock` held
};
