// The exported HID access API over the platform's HID devices.
#include "shared/hid_api.h"

#include "devices/hid/hid_path.h"
#include "platform/hid_devices.h"

#include <QString>
#include <climits>
#include <cstdlib>
#include <cstring>

struct hid_device_ {
    std::unique_ptr<platform::hid_connection_i> connection;
    platform::hid_collection record;
    bool blocking = true;
    std::size_t input_report_length = 0;
    /// Kept for the caller's benefit; nothing here uses it.
    std::size_t feature_report_length = 0;
    wchar_t *last_error = nullptr;
};

namespace {

platform::hid_devices_i &devices()
{
    return platform::hid_devices_i::instance();
}

char *copy_text(const std::string &text)
{
    auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

wchar_t *copy_wide(const std::string &utf8)
{
    if (utf8.empty())
        return nullptr;
    const std::wstring wide = QString::fromStdString(utf8).toStdWString();
    auto *copy = static_cast<wchar_t *>(std::malloc((wide.size() + 1) * sizeof(wchar_t)));
    std::wmemcpy(copy, wide.c_str(), wide.size() + 1);
    return copy;
}

void record_error(hid_device *device, const std::string &text)
{
    std::free(device->last_error);
    device->last_error = copy_wide(text.empty() ? std::string("Unknown failure") : text);
}

int failed(hid_device *device, int result = -1)
{
    record_error(device, device->connection->error());
    return result;
}

bool valid_length(std::size_t length)
{
    return length > 0 && length <= INT_MAX;
}

/// Appends a zero-filled record at the list's end.
hid_device_info *append(hid_device_info *&head, hid_device_info *&tail)
{
    auto *record = static_cast<hid_device_info *>(std::calloc(1, sizeof(hid_device_info)));
    (tail ? tail->next : head) = record;
    tail = record;
    return record;
}

hid_device_info *enumerate_class(platform::device_class kind, unsigned short vendor_id, unsigned short product_id)
{
    hid_device_info *head = nullptr, *tail = nullptr;
    for (const auto &entry : devices().devices(kind)) {
        const bool wanted = (vendor_id == 0 && product_id == 0) ||
                            (entry.vendor_id == vendor_id && (product_id == 0 || entry.product_id == product_id));
        if (!wanted)
            continue;
        auto *record = append(head, tail);
        record->path = copy_text(entry.path);
        record->vendor_id = entry.vendor_id;
        record->product_id = entry.product_id;
        record->interface_number = hid_path::interface_number(entry.path);
    }
    return head;
}

struct criteria {
    unsigned short vendor_id, product_id;
    const wchar_t *serial;
    unsigned short usage_page, usage;
    int interface_number;
    const char *path = nullptr;
    const char *container_id = nullptr;
    bool by_container = false;
    int collection_id = -1;
};

bool matches(const hid_device_info &record, const criteria &wanted)
{
    if (record.vendor_id != wanted.vendor_id || record.product_id != wanted.product_id ||
        record.usage_page != wanted.usage_page || record.usage != wanted.usage)
        return false;
    if (wanted.interface_number != -1 && record.interface_number != wanted.interface_number)
        return false;
    if (wanted.serial && (!record.serial_number || std::wcscmp(wanted.serial, record.serial_number) != 0))
        return false;
    if (wanted.path && std::strcmp(wanted.path, record.path) != 0)
        return false;
    if (wanted.by_container && wanted.container_id &&
        (!record.container_id || qstricmp(wanted.container_id, record.container_id) != 0))
        return false;
    return wanted.collection_id == -1 || record.collection_id == wanted.collection_id;
}

hid_device *open_first(const criteria &wanted)
{
    hid_device_info *list = hid_enumerate(wanted.vendor_id, wanted.product_id);
    hid_device *device = nullptr;
    for (auto *record = list; record; record = record->next)
        if (matches(*record, wanted)) {
            device = hid_open_path(record->path);
            break;
        }
    hid_free_enumeration(list);
    return device;
}

hid_device *open_device(const char *path, int read_size)
{
    if (!path)
        return nullptr;
    for (auto &record : devices().collections()) {
        if (record.path != path)
            continue;
        std::string error;
        auto connection = devices().open(path, error);
        if (!connection)
            return nullptr;
        auto *device = new hid_device_;
        device->connection = std::move(connection);
        device->input_report_length = read_size > 0 ? std::size_t(read_size) : record.input_report_length;
        device->feature_report_length = record.feature_report_length;
        device->record = std::move(record);
        return device;
    }
    return nullptr;
}

int copy_string(hid_device *device, const std::string &text, const char *what, wchar_t *buffer, std::size_t max_chars)
{
    if (!device || !buffer || max_chars == 0)
        return -1;
    if (text.empty()) {
        record_error(device, std::string("The device has no ") + what);
        return -1;
    }
    const std::wstring wide = QString::fromStdString(text).toStdWString();
    const std::size_t count = std::min(wide.size(), max_chars - 1);
    std::wmemcpy(buffer, wide.c_str(), count);
    buffer[count] = L'\0';
    return 0;
}

} // namespace

int hid_init()
{
    return 0;
}

int hid_exit()
{
    return 0;
}

hid_device_info *hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    hid_device_info *head = nullptr, *tail = nullptr;
    for (const auto &collection : devices().collections()) {
        if (!collection.accessible || (vendor_id != 0 && collection.vendor_id != vendor_id) ||
            (product_id != 0 && collection.product_id != product_id))
            continue;
        auto *record = append(head, tail);
        record->path = copy_text(collection.path);
        record->vendor_id = collection.vendor_id;
        record->product_id = collection.product_id;
        record->serial_number = copy_wide(collection.serial_number);
        record->release_number = collection.release_number;
        record->manufacturer_string = copy_wide(collection.manufacturer);
        record->product_string = copy_wide(collection.product);
        record->usage_page = collection.usage_page;
        record->usage = collection.usage;
        record->interface_number = hid_path::interface_number(collection.path);
        record->collection_id = hid_path::collection_id(collection.path);
        record->container_id = collection.container_id.size() == 36 ? copy_text(collection.container_id) : nullptr;
    }
    return head;
}

hid_device_info *hid_enumerate2(unsigned short vendor_id, unsigned short product_id)
{
    return enumerate_class(platform::device_class::hid, vendor_id, product_id);
}

hid_device_info *hid_enumerate3(unsigned short vendor_id, unsigned short product_id)
{
    return enumerate_class(platform::device_class::usb_device, vendor_id, product_id);
}

hid_device_info *hid_enumerate_com_device(unsigned short vendor_id, unsigned short product_id)
{
    return enumerate_class(platform::device_class::serial_port, vendor_id, product_id);
}

hid_device_info *hid_enumerate_device_by_guid(unsigned short vendor_id, unsigned short product_id, iid interface)
{
    if (interface == interface_class::hid)
        return hid_enumerate2(vendor_id, product_id);
    if (interface == interface_class::usb_device)
        return hid_enumerate3(vendor_id, product_id);
    if (interface == interface_class::com_port)
        return hid_enumerate_com_device(vendor_id, product_id);
    return nullptr;
}

void hid_free_enumeration(hid_device_info *devices)
{
    while (devices) {
        hid_device_info *next = devices->next;
        std::free(devices->path);
        std::free(devices->serial_number);
        std::free(devices->manufacturer_string);
        std::free(devices->product_string);
        std::free(devices->container_id);
        std::free(devices);
        devices = next;
    }
}

hid_device *hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t *serial,
                     unsigned short usage_page, unsigned short usage, int interface_number)
{
    return open_first({vendor_id, product_id, serial, usage_page, usage, interface_number});
}

hid_device *hid_open_id_and_path(unsigned short vendor_id, unsigned short product_id, const wchar_t *serial,
                                 unsigned short usage_page, unsigned short usage, int interface_number,
                                 const char *path)
{
    return open_first({vendor_id, product_id, serial, usage_page, usage, interface_number, path});
}

hid_device *hid_open_with_container_id(unsigned short vendor_id, unsigned short product_id, const wchar_t *serial,
                                       unsigned short usage_page, unsigned short usage, int interface_number,
                                       const char *container_id)
{
    return open_first(
        {vendor_id, product_id, serial, usage_page, usage, interface_number, nullptr, container_id, true});
}

hid_device *hid_open_with_container_id_collection_id(unsigned short vendor_id, unsigned short product_id,
                                                     const wchar_t *serial, unsigned short usage_page,
                                                     unsigned short usage, int interface_number,
                                                     const char *container_id, int collection_id)
{
    return open_first({vendor_id, product_id, serial, usage_page, usage, interface_number, nullptr, container_id, true,
                       collection_id});
}

hid_device *hid_open_path(const char *path)
{
    return open_device(path, 0);
}

hid_device *gip_open_path(const char *path, int read_size)
{
    // The controller's driver needs no start request here: the interface reports once opened.
    return read_size > 0 ? open_device(path, read_size) : nullptr;
}

int hid_read_timeout(hid_device *device, unsigned char *data, std::size_t length, int milliseconds)
{
    if (!device || !data || !valid_length(length))
        return -1;
    const int got = device->connection->read(data, length, milliseconds);
    return got < 0 ? failed(device) : got;
}

int hid_read(hid_device *device, unsigned char *data, std::size_t length)
{
    return device ? hid_read_timeout(device, data, length, device->blocking ? -1 : 0) : -1;
}

void hid_stop_read(hid_device *device)
{
    if (device)
        device->connection->stop_read();
}

int hid_write(hid_device *device, const unsigned char *data, std::size_t length)
{
    if (!device || !data || !valid_length(length))
        return -1;
    const int written = device->connection->write(data, length);
    return written < 0 ? failed(device) : written;
}

int hid_send_feature_report(hid_device *device, const unsigned char *data, std::size_t length)
{
    if (!device || !data || !valid_length(length))
        return -1;
    return device->connection->send_feature(data, length) < 0 ? failed(device) : static_cast<int>(length);
}

int hid_get_feature_report(hid_device *device, unsigned char *data, std::size_t length)
{
    if (!device || !data || !valid_length(length))
        return 0;
    return device->connection->get_feature(data, length) ? 1 : failed(device, 0);
}

int hid_get_manufacturer_string(hid_device *device, wchar_t *buffer, std::size_t max_chars)
{
    return copy_string(device, device ? device->record.manufacturer : std::string(), "manufacturer string", buffer,
                       max_chars);
}

int hid_get_product_string(hid_device *device, wchar_t *buffer, std::size_t max_chars)
{
    return copy_string(device, device ? device->record.product : std::string(), "product string", buffer, max_chars);
}

int hid_get_serial_number_string(hid_device *device, wchar_t *buffer, std::size_t max_chars)
{
    return copy_string(device, device ? device->record.serial_number : std::string(), "serial number", buffer,
                       max_chars);
}

int hid_get_indexed_string(hid_device *device, int string_index, wchar_t *buffer, std::size_t max_chars)
{
    if (!device || !buffer || max_chars == 0)
        return -1;
    std::string text;
    if (!device->connection->indexed_string(string_index, text))
        return failed(device);
    return copy_string(device, text, "such string", buffer, max_chars);
}

int hid_set_nonblocking(hid_device *device, int nonblock)
{
    if (device)
        device->blocking = nonblock == 0;
    return 0;
}

const wchar_t *hid_error(hid_device *device)
{
    return device ? device->last_error : nullptr;
}

void hid_close(hid_device *device)
{
    if (!device)
        return;
    std::free(device->last_error);
    delete device;
}

int hid_CheckComPort(unsigned short vendor_id, unsigned short product_id)
{
    for (const auto &port : devices().devices(platform::device_class::serial_port))
        if (port.vendor_id == vendor_id && port.product_id == product_id)
            return 1;
    return 0;
}

int hid_Enum_ComPortName(unsigned short vendor_id, unsigned short product_id, char *port_name)
{
    constexpr std::size_t port_name_size = 20;
    if (!port_name)
        return -1;
    for (const auto &port : devices().devices(platform::device_class::serial_port))
        if (port.vendor_id == vendor_id && port.product_id == product_id) {
            const std::size_t count = std::min(port.port_name.size(), port_name_size - 1);
            std::memcpy(port_name, port.port_name.data(), count);
            port_name[count] = '\0';
            break;
        }
    return 0;
}
