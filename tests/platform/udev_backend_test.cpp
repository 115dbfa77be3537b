// The system's back end against devices that umockdev pretends. Each test re-runs itself in a
// child process under umockdev's preload library, which the test program itself can't carry.
#include "platform/hid_devices.h"
#include "rig/device_simulator.h"

#include <QProcess>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <linux/hidraw.h>
#include <map>
#include <mutex>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

// umockdev's header uses the word that Qt reserves.
#undef signals
#include <umockdev.h>

namespace {

using namespace std::chrono_literals;

/// Runs the current test again under umockdev; true in the child, where the test goes on.
bool in_testbed()
{
    if (qEnvironmentVariableIsSet("ORVEX_IN_TESTBED"))
        return true;
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVEX_IN_TESTBED"), QStringLiteral("1"));
    // The preload library comes before the address sanitizer's runtime.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral("umockdev-wrapper"),
                {QString::fromLocal8Bit(QByteArray("/proc/") + QByteArray::number(getpid()) + "/exe"),
                 QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the child did not finish";
    }
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    return false;
}

const rig::report &descriptor(const char *model, int interface)
{
    static const auto models = rig::device_simulator::standard_models();
    for (const auto &m : models)
        if (m.name == model)
            return m.interfaces.at(interface).descriptor;
    throw std::out_of_range(model);
}

/// A USB device with one HID interface and its hidraw node, as the kernel would announce it.
struct mock_device {
    gchar *usb = nullptr, *interface = nullptr, *hid = nullptr, *hidraw = nullptr;
};

class testbed {
public:
    testbed() : m_bed(umockdev_testbed_new()) {}
    ~testbed()
    {
        for (gchar *path : m_paths)
            g_free(path);
        g_object_unref(m_bed);
    }

    gchar *add_hub(const char *name, const char *vid, const char *pid)
    {
        return kept(umockdev_testbed_add_device(m_bed, "usb", name, nullptr, "idVendor", vid, "idProduct", pid,
                                                "bDeviceClass", "09", nullptr, "DEVTYPE", "usb_device", nullptr));
    }

    mock_device add(const char *name, const char *pid, int number, const rig::report &report_descriptor,
                    const gchar *parent = nullptr)
    {
        mock_device device;
        const std::string usb_name = std::string(name), interface_name = usb_name + ":1." + std::to_string(number);
        const std::string hid_name = "0003:3A17:" + std::string(pid) + "." + std::to_string(1000 + m_count);
        const std::string hid_id = "0003:00003A17:0000" + std::string(pid);
        const std::string hidraw_name = "hidraw" + std::to_string(m_count);
        const std::string devnode = "/dev/" + hidraw_name;
        char number_text[4];
        std::snprintf(number_text, sizeof number_text, "%02x", number);
        ++m_count;
        device.usb = kept(umockdev_testbed_add_device(m_bed, "usb", usb_name.c_str(), parent, "idVendor", "3a17",
                                                      "idProduct", pid, "bcdDevice", "0102", "manufacturer", "Kelvane",
                                                      "product", "Orvex Sim Mouse", "serial", "M0001", "bDeviceClass",
                                                      "00", nullptr, "DEVTYPE", "usb_device", nullptr));
        device.interface =
            kept(umockdev_testbed_add_device(m_bed, "usb", interface_name.c_str(), device.usb, "bInterfaceNumber",
                                             number_text, nullptr, "DEVTYPE", "usb_interface", nullptr));
        device.hid =
            kept(umockdev_testbed_add_device(m_bed, "hid", hid_name.c_str(), device.interface, nullptr, "HID_ID",
                                             hid_id.c_str(), "HID_NAME", "Kelvane Orvex Sim Mouse", nullptr));
        umockdev_testbed_set_attribute_binary(m_bed, device.hid, "report_descriptor",
                                              const_cast<guint8 *>(report_descriptor.data()), report_descriptor.size());
        // A node added from a record is a pty whose other end the test writes reports into.
        const std::string hidraw_path = std::string(device.hid).substr(4) + "/" + hidraw_name;
        const std::string record = "P: " + hidraw_path + "\nN: " + hidraw_name +
                                   "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=" + devnode +
                                   "\nA: dev=241:" + std::to_string(m_count - 1) + "\n";
        umockdev_testbed_add_from_string(m_bed, record.c_str(), nullptr);
        device.hidraw = kept(g_strdup(("/sys" + hidraw_path).c_str()));
        umockdev_testbed_uevent(m_bed, device.hidraw, "add");
        return device;
    }

    void remove(const mock_device &device)
    {
        umockdev_testbed_uevent(m_bed, device.hidraw, "remove");
        for (const gchar *path : {device.hidraw, device.hid, device.interface, device.usb})
            umockdev_testbed_remove_device(m_bed, path);
    }

    void add_serial_port(const mock_device &device)
    {
        kept(umockdev_testbed_add_device(m_bed, "tty", "ttyACM0", device.interface, nullptr, "DEVNAME", "/dev/ttyACM0",
                                         nullptr));
    }

    /// Hands the node's requests to a handler.
    void attach(const char *devnode, UMockdevIoctlBase *handler)
    {
        umockdev_testbed_attach_ioctl(m_bed, devnode, handler, nullptr);
    }

    /// The end of a node's pty that the device writes its reports into.
    int device_end(const char *devnode) { return umockdev_testbed_get_dev_fd(m_bed, devnode); }

private:
    gchar *kept(gchar *path)
    {
        m_paths.push_back(path);
        return path;
    }

    UMockdevTestbed *m_bed;
    std::vector<gchar *> m_paths;
    int m_count = 0;
};

/// Answers a node's feature-report requests from the reports it holds, by id.
struct feature_reports {
    std::map<std::uint8_t, rig::report> reports;
    UMockdevIoctlBase *handler = umockdev_ioctl_base_new();

    explicit feature_reports(std::map<std::uint8_t, rig::report> initial) : reports(std::move(initial))
    {
        g_signal_connect(handler, "handle-ioctl",
                         G_CALLBACK(+[](UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self) -> gboolean {
                             return static_cast<feature_reports *>(self)->answer(client);
                         }),
                         this);
    }
    ~feature_reports() { g_object_unref(handler); }

    gboolean answer(UMockdevIoctlClient *client)
    {
        const gulong request = umockdev_ioctl_client_get_request(client);
        const bool get = request == HIDIOCGFEATURE(_IOC_SIZE(request));
        const bool set = request == HIDIOCSFEATURE(_IOC_SIZE(request));
        if (_IOC_TYPE(request) != 'H' || (!get && !set))
            return FALSE;
        const std::size_t size = _IOC_SIZE(request);
        UMockdevIoctlData *buffer =
            umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, nullptr);
        if (!buffer || size == 0)
            return FALSE;
        auto &report = reports[buffer->data[0]];
        if (set)
            report.assign(buffer->data, buffer->data + size);
        else
            std::copy_n(report.begin(), std::min(size, report.size()), buffer->data);
        umockdev_ioctl_client_complete(client, static_cast<glong>(set ? size : std::min(size, report.size())), 0);
        return TRUE;
    }
};

/// Serves umockdev's handlers while a call of the back end waits for them in another thread.
template <class F>
auto while_serving(F &&call)
{
    auto result = std::async(std::launch::async, std::forward<F>(call));
    while (result.wait_for(5ms) != std::future_status::ready)
        g_main_context_iteration(nullptr, FALSE);
    return result.get();
}

struct recorded_changes {
    std::mutex lock;
    std::vector<std::tuple<bool, std::uint16_t, std::uint16_t>> changes;

    std::size_t size()
    {
        std::lock_guard guard(lock);
        return changes.size();
    }
    bool wait_for(std::size_t count)
    {
        for (int i = 0; i < 2000 && size() < count; ++i)
            std::this_thread::sleep_for(5ms);
        return size() >= count;
    }
};

} // namespace

TEST(udev_backend, lists_each_collection_with_its_ids_strings_and_paths)
{
    if (!in_testbed())
        return;
    testbed bed;
    bed.add("1-1", "1001", 1, descriptor("mouse", 1));
    auto &devices = platform::hid_devices_i::instance();
    const auto records = devices.collections();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].path, "/dev/hidraw0#vid_3a17&pid_1001&mi_01&col01");
    EXPECT_EQ(records[1].path, "/dev/hidraw0#vid_3a17&pid_1001&mi_01&col02");
    EXPECT_EQ(records[0].usage_page, 0x0C);
    EXPECT_EQ(records[1].usage, 0x80);
    EXPECT_EQ(records[0].manufacturer, "Kelvane");
    EXPECT_EQ(records[0].serial_number, "M0001");
    EXPECT_EQ(records[0].release_number, 0x0102);
    EXPECT_EQ(records[0].container_id.size(), 36u);
    EXPECT_EQ(records[0].container_id, records[1].container_id);
    const auto usb = devices.devices(platform::device_class::usb_device);
    ASSERT_EQ(usb.size(), 1u);
    EXPECT_EQ(usb[0].product_id, 0x1001);
    EXPECT_EQ(devices.devices(platform::device_class::hid).size(), 2u);
}

TEST(udev_backend, serial_ports_and_hubs_come_from_the_usb_parent)
{
    if (!in_testbed())
        return;
    testbed bed;
    gchar *hub = bed.add_hub("1-2", "1a40", "0101");
    const auto device = bed.add("1-2.1", "1003", 3, descriptor("mouse", 2), hub);
    bed.add_serial_port(device);
    bed.add("1-3", "1001", 0, descriptor("mouse", 0));
    auto &devices = platform::hid_devices_i::instance();
    const auto ports = devices.devices(platform::device_class::serial_port);
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].product_id, 0x1003);
    EXPECT_EQ(ports[0].port_name, "/dev/ttyACM0");
    EXPECT_EQ(ports[0].interface_number, 3);
    EXPECT_TRUE(devices.below_hub(0x3A17, 0x1003, 0x1A40, 0x0101));
    EXPECT_FALSE(devices.below_hub(0x3A17, 0x1001, 0x1A40, 0x0101));
    EXPECT_FALSE(devices.below_hub(0x3A17, 0x1003, 0x1A40, 0x0102));
}

TEST(udev_backend, exchanges_reports_and_refuses_a_malformed_descriptor)
{
    if (!in_testbed())
        return;
    testbed bed;
    bed.add("1-1", "1001", 0, descriptor("mouse", 0));
    const auto broken = descriptor("broken", 0);
    bed.add("1-4", "10ff", 0, broken);
    auto &devices = platform::hid_devices_i::instance();
    std::string error;
    EXPECT_EQ(devices.open("/dev/hidraw1#vid_3a17&pid_10ff&mi_00", error), nullptr);
    EXPECT_NE(error.find("malformed"), std::string::npos) << error;
    EXPECT_EQ(devices.open("/dev/hidraw0#vid_3a17&pid_9999&mi_00", error), nullptr) << "other ids on the node";

    auto connection = devices.open("/dev/hidraw0#vid_3a17&pid_1001&mi_00", error);
    ASSERT_NE(connection, nullptr) << error;
    std::uint8_t report[8];
    EXPECT_EQ(connection->read(report, sizeof report, 0), 0);
    std::atomic<int> got{1};
    std::thread reader([&] { got = connection->read(report, sizeof report, -1); });
    std::this_thread::sleep_for(20ms);
    connection->stop_read();
    reader.join();
    EXPECT_EQ(got, -1) << "a stop ends a blocked read";

    const std::uint8_t press[] = {0x01, 0x05, 0xFB, 0x00};
    ASSERT_EQ(::write(bed.device_end("/dev/hidraw0"), press, sizeof press), 4);
    ASSERT_EQ(connection->read(report, sizeof report, 5000), 4);
    EXPECT_EQ(report[0], 0x01) << "an unnumbered report arrives without a leading byte";
    EXPECT_EQ(report[2], 0xFB);

    const std::uint8_t leds[] = {0x00, 0x02};
    ASSERT_EQ(connection->write(leds, sizeof leds), 2) << "no padding";
    std::uint8_t written[8] = {};
    ASSERT_EQ(::read(bed.device_end("/dev/hidraw0"), written, sizeof written), 2);
    EXPECT_EQ(written[1], 0x02);

    // Unplugging closes the device's end: a waiting read fails instead of hanging.
    std::thread unplugged([&] { got = connection->read(report, sizeof report, -1); });
    std::this_thread::sleep_for(20ms);
    ::close(bed.device_end("/dev/hidraw0"));
    unplugged.join();
    EXPECT_EQ(got, -1);
}

TEST(udev_backend, announces_arrivals_and_removals_with_the_ids_the_device_had)
{
    if (!in_testbed())
        return;
    testbed bed;
    recorded_changes seen;
    auto watch = platform::device_watch_i::install([&](bool arrived, std::uint16_t vid, std::uint16_t pid) {
        std::lock_guard guard(seen.lock);
        seen.changes.emplace_back(arrived, vid, pid);
    });
    ASSERT_NE(watch, nullptr);
    const auto device = bed.add("1-1", "1002", 0, descriptor("keyboard", 0));
    ASSERT_TRUE(seen.wait_for(2)) << "the USB device and its hidraw node";
    bed.remove(device);
    ASSERT_TRUE(seen.wait_for(3));
    std::lock_guard guard(seen.lock);
    EXPECT_EQ(seen.changes.front(), std::make_tuple(true, std::uint16_t(0x3A17), std::uint16_t(0x1002)));
    EXPECT_EQ(seen.changes.back(), std::make_tuple(false, std::uint16_t(0x3A17), std::uint16_t(0x1002)));
}

TEST(udev_backend, sends_and_reads_feature_reports)
{
    if (!in_testbed())
        return;
    testbed bed;
    bed.add("1-1", "1001", 2, descriptor("mouse", 2));
    rig::report battery(32, 0);
    battery[0] = 0x12;
    battery[1] = 64;
    feature_reports features({{0x12, battery}});
    bed.attach("/dev/hidraw0", features.handler);
    std::string error;
    auto connection = platform::hid_devices_i::instance().open("/dev/hidraw0#vid_3a17&pid_1001&mi_02", error);
    ASSERT_NE(connection, nullptr) << error;

    std::uint8_t report[32] = {0x12};
    ASSERT_TRUE(while_serving([&] { return connection->get_feature(report, sizeof report); }));
    EXPECT_EQ(report[1], 64);
    const std::uint8_t change[32] = {0x12, 9, 1};
    EXPECT_EQ(while_serving([&] { return connection->send_feature(change, sizeof change); }), 32);
    EXPECT_EQ(features.reports[0x12][1], 9);
    EXPECT_EQ(features.reports[0x12][2], 1);
}
