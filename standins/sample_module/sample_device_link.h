#pragma once
// A simulated device's vendor collection: one handle that a thread of its own reads, one for the
// commands of the GUI thread. The reader's reports reach the receiver as custom events.
#include "shared/framework.h"
#include "shared/hid_api.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <thread>

class sample_device_link_c {
public:
    /// The custom events that the reader posts: a battery level, the end of the reader, and the
    /// device's DPI stage, layer shift and Quickdeck key presses, each with its value.
    static constexpr int battery_changed = 1000;
    static constexpr int reader_ended = 1001;
    static constexpr int dpi_changed = 1002;
    static constexpr int layer_shifted = 1003;
    static constexpr int quickdeck_pressed = 1004;
    static constexpr std::size_t report_size = 32;

    sample_device_link_c(QObject *receiver, QString name);
    ~sample_device_link_c() { close(); }

    sample_device_link_c(const sample_device_link_c &) = delete;
    sample_device_link_c &operator=(const sample_device_link_c &) = delete;

    /// Opens both handles, reads the device's state and starts the reader; false when the device
    /// can't be opened.
    bool open(u16 vendor_id, u16 product_id);
    /// Stops the reader, waits for its end and closes both handles.
    void close();
    bool is_open() const { return m_device != nullptr; }
    /// The reader has ended: stopped, or the device went away.
    bool reader_done() const { return m_reader_done; }

    int battery() const { return m_battery; }
    /// The device says that the previous suite drives it.
    bool previous_suite() const { return m_previous_suite; }

    /// A whole output report, on the command handle.
    bool write(const unsigned char *report, std::size_t size);
    /// A command report: the command and its arguments, padded to the report's size.
    bool command(unsigned char command, std::initializer_list<unsigned char> arguments);

private:
    void read_reports();

    QObject *const m_receiver;
    const QString m_name;
    hid_device *m_device = nullptr;   ///< read by the reader thread
    hid_device *m_commands = nullptr; ///< written by the GUI thread
    std::thread m_reader;
    std::atomic<bool> m_reader_done{true};
    /// Set before the reader is stopped: a stop reaches only a read in progress, so one that comes
    /// while the reader is between two reads is repeated until the reader has seen this and ended.
    std::atomic<bool> m_closing{false};
    std::mutex m_reader_end_lock;
    std::condition_variable m_reader_ended;
    std::atomic<int> m_battery{0};
    bool m_previous_suite = false;
};
