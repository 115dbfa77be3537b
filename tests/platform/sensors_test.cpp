// The processor's sensors under a root of the test's own, and the sound server's module lines.
#include "platform/cpu_temperature.h"
#include "platform/linux/module_arguments.h"
#include "rig/files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class sensor_root {
public:
    /// A hwmon chip with its temperatures in millidegrees.
    void chip(const QString &name, const QStringList &temperatures)
    {
        const QString folder = QStringLiteral("%1/sys/class/hwmon/hwmon%2/").arg(m_root.path()).arg(m_chips++);
        rig::write_file(folder + QStringLiteral("name"), name.toUtf8() + '\n');
        for (int i = 0; i < temperatures.size(); ++i)
            rig::write_file(folder + QStringLiteral("temp%1_input").arg(i + 1), temperatures[i].toUtf8() + '\n');
        // A label is no reading.
        rig::write_file(folder + QStringLiteral("temp1_label"), "Package id 0\n");
    }
    void zone(const QString &type, const QString &temperature)
    {
        const QString folder = QStringLiteral("%1/sys/class/thermal/thermal_zone%2/").arg(m_root.path()).arg(m_zones++);
        rig::write_file(folder + QStringLiteral("type"), type.toUtf8() + '\n');
        rig::write_file(folder + QStringLiteral("temp"), temperature.toUtf8() + '\n');
    }
    std::optional<int> hottest() const { return platform::cpu_sensors::find(m_root.path().toStdString()).hottest(); }

private:
    QTemporaryDir m_root;
    int m_chips = 0;
    int m_zones = 0;
};

} // namespace

TEST(cpu_sensors, the_hottest_plausible_processor_sensor_counts_in_whole_degrees)
{
    sensor_root root;
    root.chip(QStringLiteral("coretemp"), {QStringLiteral("30050"), QStringLiteral("40950")});
    root.chip(QStringLiteral("nvme"), {QStringLiteral("90000")});
    root.chip(QStringLiteral("amdgpu"), {QStringLiteral("80000")});
    root.zone(QStringLiteral("acpitz"), QStringLiteral("99000"));
    EXPECT_EQ(root.hottest(), 40) << "disks, graphics and other zones are not the processor";
    root.zone(QStringLiteral("x86_pkg_temp"), QStringLiteral("55500"));
    EXPECT_EQ(root.hottest(), 55);
}

TEST(cpu_sensors, implausible_readings_are_left_out)
{
    struct row {
        const char *reading;
        std::optional<int> degrees;
    };
    const row rows[] = {{"0", std::nullopt},
                        {"-50", std::nullopt},
                        {"125001", std::nullopt},
                        {"126850", std::nullopt},
                        {"125000", 125},
                        {"124950", 124},
                        {"1", 0},
                        {"abc", std::nullopt},
                        {"", std::nullopt}};
    for (const row &r : rows) {
        sensor_root root;
        root.chip(QStringLiteral("k10temp"), {QLatin1String(r.reading)});
        EXPECT_EQ(root.hottest(), r.degrees) << r.reading;
    }
    sensor_root none;
    EXPECT_EQ(none.hottest(), std::nullopt);
    EXPECT_TRUE(platform::cpu_sensors::find("/nonexistent").empty());
}

TEST(module_arguments, the_format_is_replaced_and_every_other_argument_kept)
{
    using platform::linux_impl::with_sample_format;
    struct row {
        const char *before;
        const char *after;
    };
    const row rows[] = {
        {"", "rate=48000 format=s24le"},
        {"sink_name=speakers rate=44100", "sink_name=speakers rate=48000 format=s24le"},
        {"format=s16le  sink_name=a  channels=2", "sink_name=a channels=2 rate=48000 format=s24le"},
        {"sink_properties='device.description=\"My rate=1 Sink\"' rate=8000",
         "sink_properties='device.description=\"My rate=1 Sink\"' rate=48000 format=s24le"},
        {R"(sink_name=a\ b ratex=1)", R"(sink_name=a\ b ratex=1 rate=48000 format=s24le)"},
    };
    for (const row &r : rows)
        EXPECT_EQ(with_sample_format(r.before, 48000, "s24le"), r.after) << r.before;
    // A channel count replaces the old one, and the map that named the old channels.
    EXPECT_EQ(with_sample_format("source_name=mic channels=2 channel_map=front-left,front-right rate=32000", 48000,
                                 "s24le", 1),
              "source_name=mic rate=48000 format=s24le channels=1");
}
