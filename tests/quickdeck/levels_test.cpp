// The level keys: the level rule, the load keys against sources that the test drives, their
// settings group, and the apps that read the system's counters.
#include "platform/system_load.h"
#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck/effects/quickdeck_effect_mgr.h"
#include "quickdeck/levels/battery_func.h"
#include "quickdeck/levels/load_func.h"
#include "quickdeck_host.h"
#include "rig/files.h"
#include "rig/wait.h"
#include "shared/custom_event.h"
#include "shared/message_ids.h"
#include "shared/settings_file.h"
#include "standins/annexor/load_apps.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <semaphore>

namespace {

namespace f = quickdeck_function_id;
using bound = level_table::bound;

level_table table_of(QList<int> thresholds, QList<bool> enabled)
{
    level_table t;
    for (int i = 0; i < thresholds.size(); ++i)
        t.levels.append({enabled[i], thresholds[i], 1, 5, 255, QColor(i, i, i)});
    return t;
}

TEST(level_table, sorts_loads_below_exclusive_bounds)
{
    struct row {
        QList<int> thresholds;
        QList<bool> enabled;
        int value, level;
    };
    const QList<bool> all{true, true, true};
    const QList<row> rows = {
        {{0, 50, 85}, all, 0, 1},
        {{0, 50, 85}, all, 30, 1},
        {{0, 50, 85}, all, 60, 2},
        {{0, 50, 85}, all, 90, 2},
        {{0, 50, 85}, all, 100, 2},
        {{20, 60, 90}, all, 19, 0},
        {{20, 60, 90}, all, 20, 1},
        {{20, 60, 90}, all, 59, 1},
        {{20, 60, 90}, all, 60, 2},
        {{20, 60, 90}, all, 130, 2},
        // A disabled level gives way upwards...
        {{0, 50, 85}, {true, false, true}, 30, 2},
        {{0, 50, 85}, {true, false, false}, 30, -1},
        // ...but at 100 or more, with the top level off, downwards, to level 0 at last.
        {{0, 50, 85}, {true, true, false}, 100, 1},
        {{0, 50, 85}, {false, false, false}, 100, 0},
    };
    for (const row &r : rows)
        EXPECT_EQ(table_of(r.thresholds, r.enabled).current_level(r.value, bound::exclusive), r.level)
            << r.thresholds[0] << "/" << r.thresholds[1] << " value " << r.value;
}

TEST(level_table, sorts_charges_up_to_inclusive_bounds)
{
    const level_table t = table_of({10, 19, 49, 50}, {true, true, true, true});
    const QList<QPair<int, int>> rows = {{0, 0},  {10, 0}, {11, 1},  {19, 1},  {20, 2},
                                         {49, 2}, {50, 3}, {100, 3}, {101, -1}};
    for (const auto &[value, level] : rows)
        EXPECT_EQ(t.current_level(value, bound::inclusive), level) << value;
    EXPECT_EQ(table_of({10, 19, 49, 50}, {true, false, true, true}).current_level(15, bound::inclusive), 2);
    EXPECT_EQ(table_of({10, 19, 49, 50}, {true, true, false, false}).current_level(30, bound::inclusive), -1);
}

/// An app under 4103 or 4104 whose load the test sets. Its preparation records its thread and
/// waits, when the test holds it, until the test lets it go.
class fake_source final : public third_party_app_function_i, public cpu_usage_source_i, public ram_usage_source_i {
public:
    explicit fake_source(int id) : m_id(id) {}
    void *query_interface(const iid &asked) override
    {
        if (!answers)
            return answer_query<third_party_app_function_i>(this, asked);
        if (asked == cpu_usage_source_i::id)
            return m_id == quickdeck_app_id::processor_load ? static_cast<cpu_usage_source_i *>(this) : nullptr;
        if (asked == ram_usage_source_i::id)
            return m_id == quickdeck_app_id::memory_load ? static_cast<ram_usage_source_i *>(this) : nullptr;
        return answer_query<third_party_app_function_i>(this, asked);
    }
    void release() override {}
    void init(quickdeck_mgr_i *) override {}
    QString name() override { return {}; }
    bool is_installed() override { return true; }
    int app_id() override { return m_id; }
    int state() override { return 1; }
    void connect() override {}
    QList<int> function_ids() override { return {}; }
    bool start() override { return true; }
    void stop() override {}
    void open_setup(int) override {}

    double current_usage() override
    {
        ++readings;
        return load.load();
    }
    void prepare() override
    {
        prepared_elsewhere = QThread::currentThread() != qApp->thread();
        if (held)
            gate.acquire();
        ++preparations;
    }

    std::atomic<double> load{0};
    std::atomic<int> readings{0}, preparations{0};
    std::atomic<bool> prepared_elsewhere{false};
    bool held = false;
    /// Whether it answers its load interface: an app that has lost its source doesn't.
    bool answers = true;
    std::binary_semaphore gate{0};

private:
    int m_id;
};

class load_keys : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(quickdeck_mgr_c::settings_path());
        mgr = new quickdeck_mgr_c;
        mgr->register_app(&cpu);
        mgr->register_app(&ram);
        mgr->init();
    }
    void TearDown() override
    {
        cpu.gate.release();
        static_cast<plugin_i *>(mgr)->release();
    }
    load_func_c *fn(int id) { return dynamic_cast<load_func_c *>(mgr->function(id)); }
    bool lit(int id) { return mgr->lit_flags().value(id); }
    bool in_effect(int id) { return ::in_effect(mgr, mgr->function(id)); }
    int usage_records() const { return host.posts(MSG_USAGE_EVENT); }

    quickdeck_host host;
    fake_source cpu{quickdeck_app_id::processor_load}, ram{quickdeck_app_id::memory_load};
    quickdeck_mgr_c *mgr = nullptr;
    recording_keys keys;
};

TEST_F(load_keys, the_processor_key_prepares_elsewhere_then_follows_the_load_in_its_levels)
{
    cpu.load = 61.9;
    mgr->attach_listener(f::cpu_load, &keys);
    auto *cpu_key = fn(f::cpu_load);
    ASSERT_TRUE(cpu_key->is_running());
    ASSERT_TRUE(rig::wait_until([&] { return cpu_key->value() == 61; })) << "cut towards zero";
    EXPECT_EQ(cpu.preparations, 1);
    EXPECT_TRUE(cpu.prepared_elsewhere);
    EXPECT_TRUE(lit(f::cpu_load));
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::cpu_load) == QColor(244, 0, 0); })) << "High";

    cpu.load = 12;
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::cpu_load) == QColor(246, 255, 57); })) << "Mid";
    EXPECT_EQ(cpu_key->current_level(), 1);

    // Stopped, it reads nothing more; started again, it prepares again first.
    mgr->detach_listener(f::cpu_load, &keys);
    EXPECT_FALSE(in_effect(f::cpu_load));
    EXPECT_FALSE(cpu_key->polling());
    cpu.load = 99;
    EXPECT_EQ(cpu_key->value(), 12);
    mgr->attach_listener(f::cpu_load, &keys);
    ASSERT_TRUE(rig::wait_until([&] { return cpu_key->value() == 99; }));
    EXPECT_EQ(cpu.preparations, 2);
}

TEST_F(load_keys, a_stop_while_the_source_prepares_starts_no_polling)
{
    cpu.held = true;
    mgr->attach_listener(f::cpu_load, &keys);
    mgr->detach_listener(f::cpu_load, &keys);
    cpu.gate.release();
    ASSERT_TRUE(rig::wait_until([&] { return !fn(f::cpu_load)->preparing(); }));
    EXPECT_EQ(cpu.preparations, 1);
    EXPECT_FALSE(fn(f::cpu_load)->polling());
    EXPECT_FALSE(fn(f::cpu_load)->is_running());
}

TEST_F(load_keys, the_plugin_ends_while_a_preparation_still_runs)
{
    cpu.held = true;
    mgr->attach_listener(f::cpu_load, &keys);
    std::thread opener([&] {
        QThread::msleep(100);
        cpu.gate.release();
    });
    static_cast<plugin_i *>(mgr)->release();
    mgr = new quickdeck_mgr_c;
    opener.join();
    EXPECT_EQ(cpu.preparations, 1) << "the release waited for it";
}

TEST_F(load_keys, the_memory_key_reads_its_source_and_a_posted_load_reaches_only_the_processor_key)
{
    ram.load = 90.5;
    mgr->attach_listener(f::memory_load, &keys);
    ASSERT_TRUE(rig::wait_until([&] { return fn(f::memory_load)->value() == 90; }));
    EXPECT_EQ(ram.preparations, 0);
    EXPECT_EQ(cpu.readings, 0);
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::memory_load) == QColor(244, 0, 0); }));

    mgr->attach_listener(f::cpu_load, &keys);
    ASSERT_TRUE(rig::wait_until([&] { return cpu.preparations == 1 && lit(f::cpu_load); }));
    std::thread([&] {
        for (auto id : {f::cpu_load, f::memory_load})
            post_custom_event_bytes(mgr->function(id)->as_qobject(), quickdeck_event_type::value_changed,
                                    make_payload(double(77.7)));
    }).join();
    ASSERT_TRUE(rig::wait_until([&] { return fn(f::cpu_load)->value() == 77; }));
    EXPECT_EQ(fn(f::memory_load)->value(), 90);
}

TEST_F(load_keys, without_its_source_the_memory_key_reads_no_load_and_the_processor_key_keeps_its_own)
{
    cpu.load = 70;
    ram.load = 70;
    mgr->attach_listener(f::cpu_load, &keys);
    mgr->attach_listener(f::memory_load, &keys);
    ASSERT_TRUE(rig::wait_until([&] { return fn(f::cpu_load)->value() == 70 && fn(f::memory_load)->value() == 70; }));
    cpu.answers = ram.answers = false;
    const int readings = cpu.readings + ram.readings;
    ASSERT_TRUE(rig::wait_until([&] { return fn(f::memory_load)->value() == 0; }));
    EXPECT_EQ(fn(f::cpu_load)->value(), 70);
    EXPECT_EQ(cpu.readings + ram.readings, readings);

    // Without a level the processor key's brightness is level 0's, the memory key's none.
    auto *cpu_owner = dynamic_cast<quickdeck_perf_fm_owner_i *>(fn(f::cpu_load));
    auto *ram_owner = dynamic_cast<quickdeck_perf_fm_owner_i *>(fn(f::memory_load));
    for (auto *owner : {cpu_owner, ram_owner}) {
        owner->set_level_brightness(0, 40);
        for (int level = 0; level < 3; ++level)
            owner->set_level_enabled(level, false);
    }
    ASSERT_EQ(fn(f::memory_load)->current_level(), -1);
    EXPECT_EQ(fn(f::memory_load)->brightness(), 0);
    cpu.answers = true;
    cpu.load = 10;
    ASSERT_TRUE(rig::wait_until([&] { return fn(f::cpu_load)->value() == 10; }));
    ASSERT_EQ(fn(f::cpu_load)->current_level(), -1);
    EXPECT_EQ(fn(f::cpu_load)->brightness(), 40);
}

TEST_F(load_keys, an_edit_or_a_reset_that_moves_the_level_moves_the_key)
{
    cpu.load = 30;
    mgr->attach_listener(f::cpu_load, &keys);
    auto *cpu_key = fn(f::cpu_load);
    auto *owner = dynamic_cast<quickdeck_perf_fm_owner_i *>(cpu_key);
    ASSERT_TRUE(rig::wait_until([&] { return cpu_key->value() == 30; }));
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::cpu_load) == QColor(246, 255, 57); }));

    // A lower bound for Mid moves 30 up to High: the key shows it at once.
    owner->set_level_threshold(1, 25);
    EXPECT_EQ(cpu_key->current_level(), 2);
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::cpu_load) == QColor(244, 0, 0); }));
    // Switching High off leaves no level above it: dark, out of its effect.
    owner->set_level_enabled(2, false);
    EXPECT_FALSE(lit(f::cpu_load));
    EXPECT_FALSE(in_effect(f::cpu_load));
    EXPECT_EQ(cpu_key->color(), QColor(0, 0, 0, 255));
    EXPECT_EQ(cpu_key->effect(), 1);
    EXPECT_EQ(cpu_key->speed(), 0);
    // The reset brings the defaults back, and with them Mid.
    mgr->reset_function(f::cpu_load);
    EXPECT_TRUE(lit(f::cpu_load));
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::cpu_load) == QColor(246, 255, 57); }));
    // A new colour for the level shown shows at once.
    owner->set_level_color(1, QColor(1, 2, 3));
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::cpu_load) == QColor(1, 2, 3); }));
    // The memory key does the same.
    auto *ram_owner = dynamic_cast<quickdeck_perf_fm_owner_i *>(mgr->function(f::memory_load));
    mgr->attach_listener(f::memory_load, &keys);
    ram_owner->set_level_enabled(1, false);
    ram_owner->set_level_enabled(2, false);
    EXPECT_FALSE(lit(f::memory_load));
}

TEST_F(load_keys, every_level_off_at_full_load_shows_level_0_and_the_memory_key_takes_its_effect_again)
{
    cpu.load = 100;
    ram.load = 100;
    for (int id : {f::cpu_load, f::memory_load}) {
        SCOPED_TRACE(id == f::cpu_load ? "processor" : "memory");
        mgr->attach_listener(id, &keys);
        auto *key = fn(id);
        ASSERT_TRUE(rig::wait_until([&] { return key->value() == 100; }));
        for (int level : {0, 1, 2})
            dynamic_cast<quickdeck_perf_fm_owner_i *>(key)->set_level_enabled(level, false);
        EXPECT_EQ(key->current_level(), 0);
        EXPECT_FALSE(lit(id));
        EXPECT_EQ(key->color(), QColor(81, 255, 0)) << "level 0's look, not black";
        ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(id) == QColor(81, 255, 0); }));
    }

    // The memory key's effect set to the one it has is stored and recorded like a change.
    auto *ram_owner = dynamic_cast<quickdeck_perf_fm_owner_i *>(mgr->function(f::memory_load));
    const int before = usage_records();
    ram_owner->set_level_effect(1, fn(f::memory_load)->table().levels[1].effect);
    EXPECT_EQ(usage_records(), before + 1);
    auto *cpu_owner = dynamic_cast<quickdeck_perf_fm_owner_i *>(fn(f::cpu_load));
    cpu_owner->set_level_effect(1, fn(f::cpu_load)->table().levels[1].effect);
    EXPECT_EQ(usage_records(), before + 1) << "the processor key ignores it";
}

TEST_F(load_keys, a_load_after_none_asks_for_the_effect_again_within_its_level)
{
    cpu.load = 30;
    mgr->attach_listener(f::cpu_load, &keys);
    auto *cpu_key = fn(f::cpu_load);
    ASSERT_TRUE(rig::wait_until([&] { return cpu_key->value() == 30; }));
    QCoreApplication::sendPostedEvents();
    event_counter updates(quickdeck_event_type::effect_update);
    cpu_key->installEventFilter(&updates);
    // Every load here is Mid's: only the one after none asks again.
    const QList<QPair<double, int>> ticks = {{0, 0}, {0, 0}, {20, 1}, {25, 0}};
    for (const auto &[load, asked] : ticks) {
        const int before = updates.seen;
        cpu.load = load;
        post_custom_event_bytes(cpu_key, quickdeck_event_type::value_changed, make_payload(load));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(cpu_key->current_level(), 1) << load;
        EXPECT_EQ(updates.seen - before, asked) << load;
    }
}

TEST_F(load_keys, the_panel_setters_record_changes_and_refuse_other_levels)
{
    auto *owner = dynamic_cast<quickdeck_perf_fm_owner_i *>(mgr->function(f::memory_load));
    for (int level : {-1, 3}) {
        owner->set_level_threshold(level, 10);
        owner->set_level_color(level, Qt::blue);
    }
    owner->set_level_speed(0, 5);
    EXPECT_EQ(usage_records(), 0) << "out of range, or unchanged";
    EXPECT_EQ(fn(f::memory_load)->table(), load_func_c::default_levels());

    auto record = [&] {
        QDataStream stream(host.posted.last().second);
        QStringList texts(9);
        for (QString &t : texts)
            stream >> t;
        return texts;
    };
    owner->set_level_threshold(1, 40);
    EXPECT_EQ(record().mid(2, 2), (QStringList{"RAM_Mid_Usage", "Adjust_Settings_Range"}));
    EXPECT_EQ(record().mid(7), (QStringList{"50", "40"}));
    owner->set_level_color(2, QColor(1, 2, 255));
    EXPECT_EQ(record().mid(2), (QStringList{"RAM_High_Usage", "Adjust_Settings_Light_Effect", "Light_Effect_Color",
                                            "All", "", "#f40000", "#0102ff"}));
    owner->set_level_enabled(0, false);
    EXPECT_EQ(record().mid(2, 2), (QStringList{"RAM_Low_Usage", "Enable_Feature"}));
    EXPECT_EQ(record().mid(7), (QStringList{"1", "0"}));
    owner->set_level_effect(0, 3);
    EXPECT_EQ(record().mid(7), (QStringList{"FULLYL LIT", "BREATHE"}));
    owner->set_display_option(2);
    EXPECT_EQ(record().mid(2, 3),
              (QStringList{"RAM_Low_Usage", "Adjust_Settings_Light_Effect", "Light_Effect_Display_option"}));
    EXPECT_EQ(usage_records(), 5);
    EXPECT_GE(host.posts(MSG_QUICKDECK_FUNCTION_CHANGED), 5);
}

TEST_F(load_keys, settings_round_trip_and_a_group_without_keys_reads_zeros)
{
    auto *owner = dynamic_cast<quickdeck_perf_fm_owner_i *>(mgr->function(f::cpu_load));
    owner->set_level_threshold(1, 33);
    owner->set_level_color(0, QColor(9, 8, 7));
    owner->set_display_option(1);
    const QString path = quickdeck_mgr_c::settings_path();
    mgr->function(f::cpu_load)->save_settings(path);
    EXPECT_EQ(settings_file(path).value("CPU_USAGE", "Threshold1").toInt(), 33);

    quickdeck_mgr_c other;
    other.init();
    auto *loaded = dynamic_cast<load_func_c *>(other.function(f::cpu_load));
    EXPECT_EQ(loaded->table(), fn(f::cpu_load)->table());
    EXPECT_EQ(loaded->display_option(), 1);
    EXPECT_EQ(dynamic_cast<load_func_c *>(other.function(f::memory_load))->table(), load_func_c::default_levels())
        << "no group, the defaults";

    settings_file file(path);
    file.clear();
    file.set_value("RAM_USAGE", "LED2", 2);
    file.sync();
    auto *ram_key = fn(f::memory_load);
    ram_key->load_settings(path);
    EXPECT_EQ(ram_key->display_option(), 2);
    for (const level_look &l : ram_key->table().levels)
        EXPECT_EQ(l, (level_look{false, 0, 0, 0, 0, QColor()}));
}

/// A system root with the counters that the test writes.
class counters {
public:
    void stat(const QByteArray &cpu_line)
    {
        rig::write_file(m_root.path() + "/proc/stat", cpu_line + "\ncpu0 1 2 3 4\nintr 5\n");
    }
    void meminfo(const QByteArray &text) { rig::write_file(m_root.path() + "/proc/meminfo", text); }
    std::string root() const { return m_root.path().toStdString(); }

private:
    QTemporaryDir m_root;
};

TEST(system_loads, the_processor_load_is_the_share_of_time_not_idle_between_readings)
{
    counters c;
    platform::processor_load load(c.root());
    EXPECT_FALSE(load.sample()) << "no file";
    c.stat("cpu  100 0 100 700 100 0 0 0 0 0");
    EXPECT_FALSE(load.sample()) << "the first reading only counts";
    // 150 busy of 200, iowait counting as idle.
    c.stat("cpu  200 20 130 720 130 0 0 0 0 0");
    EXPECT_DOUBLE_EQ(*load.sample(), 75.0);
    EXPECT_FALSE(load.sample()) << "nothing counted since";
    c.stat("cpu  200 20 130 820 130 0 0 0 0 0");
    EXPECT_DOUBLE_EQ(*load.sample(), 0.0);
    c.stat("intr 5");
    EXPECT_FALSE(load.sample());

    // The app keeps the last load while the counters stand still, and measures from its
    // preparation.
    processor_load_app_c app(c.root());
    c.stat("cpu  10 0 0 90 0 0 0 0");
    app.prepare();
    c.stat("cpu  40 0 0 160 0 0 0 0");
    EXPECT_DOUBLE_EQ(app.current_usage(), 30.0);
    EXPECT_DOUBLE_EQ(app.current_usage(), 30.0);
    EXPECT_EQ(query<cpu_usage_source_i>(static_cast<third_party_app_function_i *>(&app)),
              static_cast<cpu_usage_source_i *>(&app));
    EXPECT_EQ(app.function_ids(), QList<int>{f::cpu_load});
}

TEST(system_loads, the_memory_load_is_what_programs_cannot_have)
{
    counters c;
    EXPECT_FALSE(platform::memory_load(c.root()));
    c.meminfo("MemTotal:       8000 kB\nMemFree:        1000 kB\nMemAvailable:   2000 kB\n");
    EXPECT_DOUBLE_EQ(*platform::memory_load(c.root()), 75.0);
    c.meminfo("MemTotal:       8000 kB\nMemFree:        1000 kB\n");
    EXPECT_FALSE(platform::memory_load(c.root()));
    memory_load_app_c app(c.root());
    EXPECT_DOUBLE_EQ(app.current_usage(), 0.0);
    EXPECT_EQ(app.app_id(), quickdeck_app_id::memory_load);

    // The system's own counters, where the root isn't moved.
    qunsetenv("ORVEX_SYSTEM_ROOT");
    const std::optional<double> own = platform::memory_load();
    ASSERT_TRUE(own);
    EXPECT_GT(*own, 0.0);
    EXPECT_LT(*own, 100.0);
}

} // namespace

namespace {

/// The battery keys, with a product database of mice 0, 5 and 7 and keyboard 9.
class battery_keys : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (u16 type : {0, 5, 7, 9}) {
            host.products.categories[type] = type == 9 ? 1 : 0;
            host.products.types[quint32(vendor) << 16 | type] = type;
        }
        QFile::remove(quickdeck_mgr_c::settings_path());
        mgr = new quickdeck_mgr_c;
        mgr->init();
        mgr->attach_listener(f::mouse_battery, &keys);
        mgr->attach_listener(f::keyboard_battery, &keys);
    }
    void TearDown() override { static_cast<plugin_i *>(mgr)->release(); }
    device_battery_func_c *fn(int id = f::mouse_battery)
    {
        return dynamic_cast<device_battery_func_c *>(mgr->function(id));
    }
    void report(qint16 type, qint16 charge)
    {
        host.post(MSG_BATTERY_STATUS, make_payload(type, charge, true));
        // The message, then the events that the key posts on it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }
    void disconnect(qint16 type)
    {
        host.post(MSG_DEVICE_DISCONNECTED, make_payload(qint16(vendor), type));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }
    bool lit(int id = f::mouse_battery) { return mgr->lit_flags().value(id); }

    static constexpr u16 vendor = 0x3a17;
    quickdeck_host host;
    quickdeck_mgr_c *mgr = nullptr;
    recording_keys keys;
};

TEST_F(battery_keys, a_charge_shows_in_its_level_and_the_first_report_of_none_counts)
{
    EXPECT_FALSE(lit());
    report(7, 0);
    EXPECT_TRUE(lit()) << "0% is a charge";
    ASSERT_FALSE(keys.actions.isEmpty());
    EXPECT_EQ(keys.actions.last(), qMakePair(f::mouse_battery, 0));
    EXPECT_EQ(fn()->effect(), quickdeck_effect::blink);
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::mouse_battery) == QColor(244, 0, 0); }));

    const int actions = int(keys.actions.size());
    report(7, 0);
    EXPECT_EQ(keys.actions.size(), actions) << "the same charge again is taken once";
    report(7, 35);
    EXPECT_EQ(fn()->current_level(), 2);
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::mouse_battery) == QColor(246, 255, 57); }));

    // Charging breathes in green; 102 takes the key dark; another charge above 100 changes no light.
    report(7, 101);
    EXPECT_TRUE(lit());
    EXPECT_EQ(fn()->effect(), quickdeck_effect::breathe);
    EXPECT_EQ(fn()->color(), QColor(81, 255, 0));
    ASSERT_TRUE(rig::wait_until(
        [&] { return keys.last_color(f::mouse_battery).green() > 0 && keys.last_color(f::mouse_battery).red() < 81; }));
    report(7, 102);
    EXPECT_FALSE(lit());
    report(7, 150);
    EXPECT_FALSE(lit());
    EXPECT_EQ(fn()->battery_level(), 150);
    EXPECT_EQ(keys.actions.last(), qMakePair(f::mouse_battery, 150));
    // Back in the levels after the fixed looks, the key shows the level again.
    report(7, 80);
    EXPECT_TRUE(lit());
    EXPECT_EQ(fn()->effect(), 1);
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::mouse_battery) == QColor(81, 255, 0); }));
    EXPECT_FALSE(lit(f::keyboard_battery)) << "a mouse's report is not the keyboard's";
    EXPECT_EQ(fn(f::keyboard_battery)->value(), 0);
    report(9, 15);
    EXPECT_TRUE(lit(f::keyboard_battery));
    EXPECT_EQ(fn(f::keyboard_battery)->current_level(), 1);
    EXPECT_EQ(fn()->value(), 80);
    // A type that the database doesn't know has category 0: a mouse behind the one shown.
    report(44, 60);
    EXPECT_EQ(fn()->value(), 80);
    EXPECT_EQ(fn()->battery_levels().value(0).size(), 2);
    EXPECT_EQ(fn(f::keyboard_battery)->value(), 15);
}

TEST_F(battery_keys, every_new_charge_asks_for_the_effect_also_within_its_level)
{
    report(7, 60);
    event_counter updates(quickdeck_event_type::effect_update);
    fn()->installEventFilter(&updates);
    // Every charge here is High's.
    const QList<QPair<int, int>> charges = {{70, 1}, {70, 0}, {100, 1}, {55, 1}};
    for (const auto &[charge, asked] : charges) {
        const int before = updates.seen;
        report(7, qint16(charge));
        EXPECT_EQ(fn()->current_level(), 3) << charge;
        EXPECT_EQ(updates.seen - before, asked) << charge;
    }
    EXPECT_TRUE(lit());
}

TEST_F(battery_keys, the_first_device_to_report_shows_until_it_goes)
{
    report(0, 40);
    report(5, 80);
    EXPECT_EQ(fn()->value(), 40);
    report(0, 35);
    EXPECT_EQ(fn()->value(), 35);
    report(5, 70);
    EXPECT_EQ(fn()->value(), 35) << "the second mouse waits its turn";
    disconnect(0);
    EXPECT_EQ(fn()->value(), 70);
    EXPECT_EQ(fn()->battery_levels().value(0).size(), 1);
    disconnect(0);
    disconnect(9);
    EXPECT_EQ(fn()->value(), 70) << "devices that are gone already, or another category's";
    // Edits that move the level of the charge shown move the key.
    auto *owner = dynamic_cast<quickdeck_perf_fm_owner_i *>(fn());
    owner->set_level_enabled(3, false);
    EXPECT_FALSE(lit()) << "no level above High";
    owner->set_level_threshold(2, 90);
    EXPECT_TRUE(lit()) << "Mid reaches 70 now";
    EXPECT_EQ(fn()->current_level(), 2);
    // A charging device lights the key; an edit then finds no level that holds the charge.
    report(5, 101);
    EXPECT_TRUE(lit());
    owner->set_level_color(2, QColor(1, 2, 3));
    EXPECT_FALSE(lit()) << "no level holds 101";
    EXPECT_EQ(fn()->battery_level(), 101);
}

TEST_F(battery_keys, without_the_product_database_every_report_is_the_mouses)
{
    host.with_products = false;
    report(9, 30);
    EXPECT_EQ(fn()->value(), 30);
    EXPECT_TRUE(lit());
    EXPECT_EQ(fn(f::keyboard_battery)->value(), 0);
    EXPECT_FALSE(lit(f::keyboard_battery));
}

TEST_F(battery_keys, charging_breathes_before_any_device_reported_and_102_goes_dark)
{
    for (int id : {f::mouse_battery, f::headset_battery}) {
        fn(id)->do_action(101, nullptr);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(lit(id)) << id;
        EXPECT_EQ(fn(id)->effect(), quickdeck_effect::breathe);
        fn(id)->do_action(102, nullptr);
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(lit(id)) << id;
    }
}

TEST_F(battery_keys, the_last_device_gone_takes_the_key_dark_and_levels_keep_their_group)
{
    report(0, 60);
    EXPECT_TRUE(lit());
    disconnect(0);
    EXPECT_FALSE(lit());
    EXPECT_EQ(fn()->value(), 0);
    dynamic_cast<quickdeck_perf_fm_owner_i *>(fn())->set_level_color(0, QColor(1, 1, 1));
    EXPECT_FALSE(lit()) << "no device, no light";
    report(0, 0);
    EXPECT_TRUE(lit()) << "0% after a disconnect is a report too";

    const QString path = quickdeck_mgr_c::settings_path();
    fn()->save_settings(path);
    EXPECT_EQ(settings_file(path).value("MouseBattery", "Threshold2").toInt(), 49);
    EXPECT_EQ(settings_file(path).value("MouseBattery", "Color0").value<QColor>(), QColor(1, 1, 1));
    EXPECT_TRUE(fn(f::headset_battery)->name().startsWith("Kelvane "));
    EXPECT_NE(query<battery_quickdeck_function_i>(mgr->function(f::mouse_battery)), nullptr);
}

} // namespace
