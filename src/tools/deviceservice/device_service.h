#pragma once
// The device service's host: it connects to the main program's local server, answers its
// commands and writes the frames of the temperature, format and mouse helpers.
#include "tools/deviceservice/outbox.h"
#include "tools/deviceservice/service_frames.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

class QLocalSocket;
class audio_function_helper_c;
class cpu_function_helper_c;
class mouse_hooker_c;

class device_service_c : public QObject {
public:
    device_service_c();
    ~device_service_c() override;

    void send_cpu_temperature(int degrees);
    void send_high_band_width_audio_data(const QByteArray &payload);
    void send_high_band_width_mic_data(const QByteArray &payload);
    /// One mouse record's 32 bytes.
    void send_input_record(const QByteArray &record);

private:
    void connect_to_server();
    void socket_connected();
    void socket_disconnected();
    void socket_failed();
    void socket_read_data();
    void bytesWritten(qint64 bytes);
    void dispatch(const service_frame::device_service_command &command);
    bool connected() const;
    /// Runs `work` on the sound thread, after what was asked of it before.
    void on_sound_thread(std::function<void(audio_function_helper_c *)> work);
    /// False when the frame was dropped.
    bool send_frame(outbox_c::kind kind, QByteArray frame);
    /// Writes waiting frames for as long as the socket takes them at once.
    void write_waiting();

    /// The sound server is asked on a thread of its own, so that a server that is slow to answer
    /// holds up no mouse record and no temperature.
    QThread m_sound_thread;
    audio_function_helper_c *m_audio = nullptr; ///< lives on the sound thread, which deletes it
    std::unique_ptr<mouse_hooker_c> m_hooker;
    std::unique_ptr<cpu_function_helper_c> m_cpu;
    QLocalSocket *m_socket = nullptr;
    service_frame::command_reader m_reader;
    outbox_c m_outbox;
    bool m_was_connected = false;
    bool m_writing = false;
    bool m_quitting = false;
};
