#pragma once
// The HID access API that the main program exports to device modules. Strings of characters
// are wchar_t: size their buffers with sizeof. Every function may be called from any thread;
// one device is used by one thread at a time, except `hid_stop_read`.
#include "shared/interface.h"

#include <cstddef>
#include <cwchar>

#define ORVEX_HID_API extern "C" __attribute__((visibility("default")))

/// One record of an enumeration. Its layout is shared with device modules.
extern "C" struct hid_device_info {
    char *path;
    unsigned short vendor_id;
    unsigned short product_id;
    wchar_t *serial_number;
    unsigned short release_number;
    wchar_t *manufacturer_string;
    wchar_t *product_string;
    unsigned short usage_page;
    unsigned short usage;
    int interface_number; ///< from "&mi_" in the path, -1 when absent
    int collection_id;    ///< from "&col" in the path, -1 when absent; 0 in path-only lists
    char *container_id;   ///< 36 lower-case characters, or null
    struct hid_device_info *next;
};

static_assert(offsetof(hid_device_info, serial_number) == 16 && offsetof(hid_device_info, release_number) == 24 &&
                  offsetof(hid_device_info, usage_page) == 48 && offsetof(hid_device_info, interface_number) == 52 &&
                  offsetof(hid_device_info, container_id) == 64 && sizeof(hid_device_info) == 80,
              "device modules read hid_device_info directly");

/// An opened device; owned by the caller until `hid_close`.
extern "C" struct hid_device_;
using hid_device = hid_device_;

/// 0.
ORVEX_HID_API int hid_init();
/// 0; devices opened by anyone stay usable.
ORVEX_HID_API int hid_exit();
/// Present HID collections that can be opened; 0 matches any id. Null when there are none.
ORVEX_HID_API hid_device_info *hid_enumerate(unsigned short vendor_id, unsigned short product_id);
/// Path-only lists of HID collections, USB devices, serial ports and any interface class. They
/// hold what matches when both ids are 0, or the vendor id and a product id of 0 or equal.
ORVEX_HID_API hid_device_info *hid_enumerate2(unsigned short vendor_id, unsigned short product_id);
ORVEX_HID_API hid_device_info *hid_enumerate3(unsigned short vendor_id, unsigned short product_id);
ORVEX_HID_API hid_device_info *hid_enumerate_com_device(unsigned short vendor_id, unsigned short product_id);
ORVEX_HID_API hid_device_info *hid_enumerate_device_by_guid(unsigned short vendor_id, unsigned short product_id,
                                                            iid interface_class);
ORVEX_HID_API void hid_free_enumeration(hid_device_info *devices);

/// The first collection that matches every criterion (ids, usage page and usage always; the
/// interface unless -1; the serial, path and container id unless null; the collection unless
/// -1), or null.
ORVEX_HID_API hid_device *hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t *serial,
                                   unsigned short usage_page, unsigned short usage, int interface_number);
ORVEX_HID_API hid_device *hid_open_id_and_path(unsigned short vendor_id, unsigned short product_id,
                                               const wchar_t *serial, unsigned short usage_page, unsigned short usage,
                                               int interface_number, const char *path);
ORVEX_HID_API hid_device *hid_open_with_container_id(unsigned short vendor_id, unsigned short product_id,
                                                     const wchar_t *serial, unsigned short usage_page,
                                                     unsigned short usage, int interface_number,
                                                     const char *container_id);
ORVEX_HID_API hid_device *hid_open_with_container_id_collection_id(unsigned short vendor_id, unsigned short product_id,
                                                                   const wchar_t *serial, unsigned short usage_page,
                                                                   unsigned short usage, int interface_number,
                                                                   const char *container_id, int collection_id);
/// Null when the path names no present collection or its report descriptor is malformed.
ORVEX_HID_API hid_device *hid_open_path(const char *path);
/// A game-controller interface whose reads are `read_size` bytes long.
ORVEX_HID_API hid_device *gip_open_path(const char *path, int read_size);

/// Bytes of one input report (no leading byte is added or removed), 0 when none came in time
/// (-1: wait), -1 on failure, when the device is gone or the read was stopped.
ORVEX_HID_API int hid_read_timeout(hid_device *device, unsigned char *data, std::size_t length, int milliseconds);
/// Waits while the device is blocking.
ORVEX_HID_API int hid_read(hid_device *device, unsigned char *data, std::size_t length);
/// Ends a read blocked in another thread.
ORVEX_HID_API void hid_stop_read(hid_device *device);
/// The report id comes first; nothing is padded. Bytes written or -1.
ORVEX_HID_API int hid_write(hid_device *device, const unsigned char *data, std::size_t length);
/// The length or -1.
ORVEX_HID_API int hid_send_feature_report(hid_device *device, const unsigned char *data, std::size_t length);
/// `data[0]` is the report id. 1 when the report was read, else 0: not a byte count.
ORVEX_HID_API int hid_get_feature_report(hid_device *device, unsigned char *data, std::size_t length);
/// 0, with a terminated string in the buffer, or -1.
ORVEX_HID_API int hid_get_manufacturer_string(hid_device *device, wchar_t *buffer, std::size_t max_chars);
ORVEX_HID_API int hid_get_product_string(hid_device *device, wchar_t *buffer, std::size_t max_chars);
ORVEX_HID_API int hid_get_serial_number_string(hid_device *device, wchar_t *buffer, std::size_t max_chars);
ORVEX_HID_API int hid_get_indexed_string(hid_device *device, int string_index, wchar_t *buffer, std::size_t max_chars);
ORVEX_HID_API int hid_set_nonblocking(hid_device *device, int nonblock);
/// The text of the last failure, valid until the next one or `hid_close`; null before any.
ORVEX_HID_API const wchar_t *hid_error(hid_device *device);
ORVEX_HID_API void hid_close(hid_device *device);

/// 1 when a present serial port has exactly these ids, else 0.
ORVEX_HID_API int hid_CheckComPort(unsigned short vendor_id, unsigned short product_id);
/// Copies the node of the first serial port with these ids into `port_name` (at least 20
/// bytes, always terminated); 0 whether or not one was found.
ORVEX_HID_API int hid_Enum_ComPortName(unsigned short vendor_id, unsigned short product_id, char *port_name);

/// Interface classes that `hid_enumerate_device_by_guid` knows.
namespace interface_class {
constexpr iid hid = make_iid(0x4D1E55B2, 0xF16F, 0x11CF, 0x88CB001111000030);
constexpr iid usb_device = make_iid(0xA5DCBF10, 0x6530, 0x11D2, 0x901F00C04FB951ED);
constexpr iid com_port = make_iid(0x86E0D1E0, 0x8089, 0x11D0, 0x9CE408003E301F73);
}
