#include "sample_device_link.h"

#include "shared/custom_event.h"
#include "shared/log.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr unsigned short vendor_page = 0xFF00;
constexpr unsigned short vendor_usage = 1;
constexpr unsigned char event_report = 0x10;
constexpr unsigned char command_report = 0x11;
constexpr unsigned char state_report = 0x12;
constexpr unsigned char battery_event = 0x01;
constexpr unsigned char dpi_event = 0x02;
constexpr unsigned char layer_event = 0x03;
constexpr unsigned char quickdeck_event = 0x04;
/// The byte of the state report that is set on a device that the previous suite drives.
constexpr std::size_t previous_suite_flag = 3;
/// How long a closing link waits for its reader to end before it stops the read again: a stop
/// that came before the reader entered its read reached nothing.
constexpr auto stop_repeat = std::chrono::milliseconds(20);

} // namespace

sample_device_link_c::sample_device_link_c(QObject *receiver, QString name)
    : m_receiver(receiver), m_name(std::move(name))
{}

bool sample_device_link_c::open(u16 vendor_id, u16 product_id)
{
    if (m_device)
        return true;
    // Each handle is used by one thread alone.
    m_device = hid_open(vendor_id, product_id, nullptr, vendor_page, vendor_usage, -1);
    m_commands = m_device ? hid_open(vendor_id, product_id, nullptr, vendor_page, vendor_usage, -1) : nullptr;
    if (!m_commands) {
        log_line(QStringLiteral("The %1 can't be opened.").arg(m_name), true);
        if (m_device)
            hid_close(std::exchange(m_device, nullptr));
        return false;
    }
    unsigned char state[report_size] = {state_report};
    if (hid_get_feature_report(m_commands, state, sizeof state) == 1) {
        m_battery = state[1];
        m_previous_suite = state[previous_suite_flag] != 0;
        post_custom_event(m_receiver, battery_changed);
    }
    m_reader_done = false;
    m_closing = false;
    m_reader = std::thread([this] { read_reports(); });
    return true;
}

void sample_device_link_c::close()
{
    if (!m_device)
        return;
    m_closing = true;
    {
        std::unique_lock lock(m_reader_end_lock);
        while (!m_reader_done) {
            hid_stop_read(m_device);
            m_reader_ended.wait_for(lock, stop_repeat, [this] { return m_reader_done.load(); });
        }
    }
    m_reader.join();
    hid_close(std::exchange(m_device, nullptr));
    hid_close(std::exchange(m_commands, nullptr));
}

bool sample_device_link_c::write(const unsigned char *report, std::size_t size)
{
    return m_commands && hid_write(m_commands, report, size) >= 0;
}

bool sample_device_link_c::command(unsigned char command, std::initializer_list<unsigned char> arguments)
{
    unsigned char report[report_size] = {command_report, command};
    std::copy_n(arguments.begin(), std::min(arguments.size(), report_size - 2), report + 2);
    return write(report, sizeof report);
}

void sample_device_link_c::read_reports()
{
    unsigned char report[report_size];
    while (!m_closing) {
        const int size = hid_read(m_device, report, sizeof report);
        if (size < 0)
            break;
        if (size < 3 || report[0] != event_report)
            continue;
        switch (report[1]) {
        case battery_event:
            m_battery = report[2];
            post_custom_event(m_receiver, battery_changed);
            break;
        case dpi_event:
            post_custom_event_int(m_receiver, dpi_changed, report[2]);
            break;
        case layer_event:
            post_custom_event_int(m_receiver, layer_shifted, report[2]);
            break;
        case quickdeck_event:
            post_custom_event_int(m_receiver, quickdeck_pressed, report[2]);
            break;
        default:
            break;
        }
    }
    {
        const std::lock_guard lock(m_reader_end_lock);
        m_reader_done = true;
    }
    m_reader_ended.notify_all();
    post_custom_event(m_receiver, reader_ended);
}
