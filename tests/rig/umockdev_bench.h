#pragma once
// The standard models as the system's back end sees them: USB devices with HID interfaces,
// hidraw nodes and serial ports in a umockdev test bed. Only a program that runs under
// umockdev's preload library (umockdev-wrapper) can use it.
//
// A gamepad's event node is served the same way: readings are queued input events, and the
// rumble effect that it uploads and plays is kept.
//
// Each hidraw node is a raw pseudo-terminal of the bench's own that holds one byte for each
// report waiting, so that `poll` sees it; reads, writes and feature requests on the node are
// answered by handlers on a thread of the bench's own.
#include "rig/device_bench.h"

#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// umockdev's header uses the word that Qt reserves.
#undef signals
#include <umockdev.h>

namespace rig {

class umockdev_bench final : public device_bench {
public:
    umockdev_bench();
    ~umockdev_bench() override;

    umockdev_bench(const umockdev_bench &) = delete;
    umockdev_bench &operator=(const umockdev_bench &) = delete;

    /// The preload library is there and the test bed was made.
    bool ready() const { return m_ready; }

    bool plug(const std::string &name, std::uint16_t hub_vendor_id = 0, std::uint16_t hub_product_id = 0) override;
    bool unplug(const std::string &name) override;
    bool press(const std::string &name, int button) override;
    bool set_battery(const std::string &name, int level) override;
    bool send_input(const std::string &name, int interface, const report &bytes) override;
    std::vector<received_report> received(const std::string &name) override;
    bool set_pad(const std::string &name, const platform::gamepad_state &state) override;
    std::vector<platform::sim::rumble_request> rumbles(const std::string &name) override;
    bool has_indexed_strings() const override { return false; }

    /// The hidraw node of a plugged model's interface, as "/dev/hidrawN"; empty when there is none.
    std::string node_of(const std::string &name, int interface);
    /// Adds a USB device of its own, with no interface: a hub, or a device of another vendor.
    void add_usb_device(std::uint16_t vendor_id, std::uint16_t product_id, bool hub);

private:
    struct node;
    struct plugged;

    gchar *kept(plugged &device, gchar *path);
    void add_interface(plugged &device, const sim_interface &interface, const gchar *usb);
    /// The gamepad's input device and event node below its USB interface.
    void add_gamepad(plugged &device, const gchar *usb_interface);
    /// Links the node to a pty of its own, attaches its handlers and announces it.
    void attach_node(plugged &device, std::unique_ptr<node> data, const std::string &record,
                     const std::string &sys_path);
    void deliver(plugged &device, const sim_input &input);
    plugged *find(const std::string &name);
    /// Runs `work` on the handlers' thread and waits for it.
    void on_loop(const std::function<void()> &work);

    static gboolean on_read(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer node);
    static gboolean on_write(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer node);
    static gboolean on_ioctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer node);
    static gboolean on_event_ioctl(node *n, UMockdevIoctlClient *client, unsigned long request);

    UMockdevTestbed *m_bed = nullptr;
    GMainContext *m_context = nullptr;
    GMainLoop *m_loop = nullptr;
    std::thread m_thread;
    bool m_ready = false;
    std::mutex m_lock;
    std::map<std::string, std::unique_ptr<plugged>> m_plugged;
    std::vector<gchar *> m_other_devices;
    int m_usb_count = 0;
    int m_node_count = 0;
};

}
