// The graphics processor key against a source that the test drives, and the app that reads the
// cards' counters under a system root of the test's own.
#include "quickdeck/core/panel_hooks.h"
#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck/levels/gpu_func.h"
#include "quickdeck_host.h"
#include "rig/files.h"
#include "rig/wait.h"
#include "shared/message_ids.h"
#include "shared/settings_file.h"
#include "standins/annexor/load_apps.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>

namespace {

namespace f = quickdeck_function_id;

/// An app under 4102 whose load and temperature the test sets.
class fake_gpu final : public third_party_app_function_i, public gpu_usage_source_i {
public:
    void *query_interface(const iid &asked) override
    {
        return answer_query<third_party_app_function_i, gpu_usage_source_i>(this, asked);
    }
    void release() override {}
    void init(quickdeck_mgr_i *) override {}
    QString name() override { return {}; }
    bool is_installed() override { return true; }
    int app_id() override { return quickdeck_app_id::gpu; }
    int state() override { return 1; }
    void connect() override {}
    QList<int> function_ids() override { return {f::gpu}; }
    bool start() override { return true; }
    void stop() override {}
    void open_setup(int) override {}

    void select_monitor_type(int type) override { selected = type; }
    int current_value() override { return selected == 1 ? temperature.load() : load.load(); }
    void prepare() override
    {
        prepared_elsewhere = QThread::currentThread() != qApp->thread();
        prepared_type = selected.load();
        ++preparations;
    }
    void finish() override { ++finishes; }

    std::atomic<int> load{0}, temperature{0}, selected{-1}, prepared_type{-1}, preparations{0}, finishes{0};
    std::atomic<bool> prepared_elsewhere{false};
};

/// The key's panel, a bare widget, on the screen: the key takes changes only from a panel shown.
void show_bare_panel(gpu_func_c *gpu)
{
    gpu->show_panel(nullptr);
    ASSERT_NE(gpu->panel(), nullptr);
    static_cast<QWidget *>(gpu->panel())->show();
}

class gpu_key : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(quickdeck_mgr_c::settings_path());
        hooks = quickdeck_panel_hooks_now();
        set_quickdeck_panel_hooks(
            {[](quickdeck_function_i *, QWidget *parent) -> QObject * { return new QWidget(parent); }, nullptr});
        mgr = new quickdeck_mgr_c;
        mgr->register_app(&source);
        mgr->init();
        show_bare_panel(fn());
    }
    void TearDown() override
    {
        static_cast<plugin_i *>(mgr)->release();
        set_quickdeck_panel_hooks(hooks);
    }
    gpu_func_c *fn() { return dynamic_cast<gpu_func_c *>(mgr->function(f::gpu)); }
    quickdeck_perf_fm_owner_i *owner() { return dynamic_cast<quickdeck_perf_fm_owner_i *>(fn()); }
    bool lit() { return mgr->lit_flags().value(f::gpu); }
    QStringList last_record()
    {
        for (auto it = host.posted.crbegin(); it != host.posted.crend(); ++it)
            if (it->first == MSG_USAGE_EVENT) {
                QDataStream stream(it->second);
                QStringList texts(9);
                for (QString &t : texts)
                    stream >> t;
                return texts;
            }
        return {};
    }

    quickdeck_panel_hooks hooks;
    quickdeck_host host;
    fake_gpu source;
    quickdeck_mgr_c *mgr = nullptr;
    recording_keys keys;
};

TEST(gpu_levels, temperatures_sort_into_four_levels)
{
    const level_table temperatures = gpu_func_c::default_rows()[gpu_func_c::temperature];
    const QList<QPair<int, int>> rows = {{45, 0}, {50, 1}, {79, 1}, {80, 2}, {87, 2}, {88, 3}, {105, 3}};
    for (const auto &[value, level] : rows)
        EXPECT_EQ(temperatures.current_level(value, level_table::bound::exclusive), level) << value;
    level_table top_off = temperatures;
    top_off.levels[3].enabled = false;
    EXPECT_EQ(top_off.current_level(95, level_table::bound::exclusive), -1) << "nothing enabled above";
    EXPECT_EQ(top_off.current_level(105, level_table::bound::exclusive), 2) << "downwards from the top";
}

TEST_F(gpu_key, it_prepares_the_measure_elsewhere_and_a_switch_shows_the_other_at_once)
{
    source.load = 30;
    source.temperature = 88;
    mgr->attach_listener(f::gpu, &keys);
    ASSERT_TRUE(rig::wait_until([&] { return fn()->value() == 30; }));
    EXPECT_EQ(source.preparations, 1);
    EXPECT_TRUE(source.prepared_elsewhere);
    EXPECT_EQ(source.prepared_type, gpu_func_c::usage);
    ASSERT_TRUE(rig::wait_until([&] { return keys.last_color(f::gpu) == QColor(246, 255, 57); })) << "Mid";

    const int saves = host.posts(MSG_QUICKDECK_FUNCTION_CHANGED);
    owner()->set_monitor_type(gpu_func_c::temperature);
    EXPECT_EQ(source.selected, gpu_func_c::temperature);
    EXPECT_EQ(fn()->value(), 88) << "read at once, not at the next tick";
    EXPECT_EQ(fn()->current_level(), 3);
    EXPECT_EQ(fn()->effect(), quickdeck_effect::blink);
    ASSERT_TRUE(rig::wait_until([&] { return host.posts(MSG_QUICKDECK_FUNCTION_CHANGED) > saves; }));
    owner()->set_monitor_type(5);
    EXPECT_EQ(fn()->monitor_type(), gpu_func_c::temperature) << "no such measure";

    // The temperature levels' records, and every level off: dark, black, out of its effect.
    owner()->set_level_speed(3, 7);
    EXPECT_EQ(last_record().mid(2, 3),
              (QStringList{"GPU_High_Temp", "Adjust_Settings_Light_Effect", "Light_Effect_Speed"}));
    owner()->set_level_threshold(0, 40);
    EXPECT_EQ(last_record().mid(2, 2), (QStringList{"GPU_Low_Temp", "Adjust_Settings_Range"}));
    source.temperature = 105;
    ASSERT_TRUE(rig::wait_until([&] { return fn()->value() == 105; }));
    for (int level = 0; level < 4; ++level)
        owner()->set_level_enabled(level, false);
    EXPECT_FALSE(lit());
    EXPECT_EQ(fn()->current_level(), -1);
    EXPECT_EQ(fn()->effect(), 1);
    EXPECT_EQ(fn()->color(), QColor(0, 0, 0, 255));
    EXPECT_EQ(fn()->brightness(), 0);
    EXPECT_EQ(fn()->speed(), 0);

    // The reset goes back to the load, and tells the source so.
    mgr->reset_function(f::gpu);
    EXPECT_EQ(fn()->monitor_type(), gpu_func_c::usage);
    EXPECT_EQ(source.selected, gpu_func_c::usage);
    EXPECT_EQ(fn()->value(), 30);
    EXPECT_TRUE(lit());
    owner()->set_level_brightness(2, 9);
    EXPECT_EQ(last_record().mid(2, 1), QStringList{"GPU_High_Usage"});

    mgr->detach_listener(f::gpu, &keys);
    EXPECT_EQ(source.finishes, 1);
    EXPECT_FALSE(fn()->polling());
}

TEST_F(gpu_key, without_a_source_it_polls_nothing_and_looks_again_at_the_next_start)
{
    quickdeck_mgr_c bare;
    bare.init();
    auto *gpu = dynamic_cast<gpu_func_c *>(bare.function(f::gpu));
    show_bare_panel(gpu);
    ASSERT_TRUE(gpu->start());
    EXPECT_TRUE(gpu->polling());
    gpu->set_monitor_type(gpu_func_c::temperature);
    EXPECT_EQ(gpu->value(), 0);
    gpu->stop();
    bare.register_app(&source);
    source.temperature = 60;
    ASSERT_TRUE(gpu->start());
    ASSERT_TRUE(rig::wait_until([&] { return source.preparations == 1; }));
    EXPECT_EQ(source.prepared_type, gpu_func_c::temperature);
    gpu->stop();
    EXPECT_EQ(source.finishes, 1);
}

TEST_F(gpu_key, a_hidden_or_closed_panel_changes_nothing)
{
    auto *panel = static_cast<QWidget *>(fn()->panel());
    for (const bool closed : {false, true}) {
        if (closed)
            fn()->close_panel();
        else
            panel->hide();
        const level_table before = fn()->table();
        const int saves = host.posts(MSG_QUICKDECK_FUNCTION_CHANGED);
        owner()->set_monitor_type(gpu_func_c::temperature);
        owner()->set_level_enabled(1, false);
        owner()->set_level_threshold(1, 60);
        owner()->set_level_effect(1, quickdeck_effect::breathe);
        owner()->set_level_speed(1, 9);
        owner()->set_level_brightness(1, 10);
        owner()->set_level_color(1, QColor(1, 2, 3));
        owner()->set_display_option(2);
        EXPECT_EQ(fn()->monitor_type(), gpu_func_c::usage) << closed;
        EXPECT_EQ(source.selected, -1) << closed;
        EXPECT_EQ(fn()->table(), before) << closed;
        EXPECT_EQ(fn()->display_option(), 0) << closed;
        EXPECT_EQ(host.posts(MSG_QUICKDECK_FUNCTION_CHANGED), saves) << closed;
        EXPECT_TRUE(last_record().isEmpty()) << closed;
    }
}

TEST_F(gpu_key, settings_keep_both_rows_and_the_measure_and_an_unknown_measure_reads_as_the_load)
{
    owner()->set_monitor_type(gpu_func_c::temperature);
    owner()->set_level_threshold(3, 95);
    owner()->set_display_option(1);
    const QString path = quickdeck_mgr_c::settings_path();
    fn()->save_settings(path);
    const settings_file saved(path);
    EXPECT_EQ(saved.value("GPU_USAGE", "MonitorType").toInt(), 1);
    EXPECT_EQ(saved.value("GPU_USAGE", "TemperatureThreshold3").toInt(), 95);
    EXPECT_EQ(saved.value("GPU_USAGE", "UsageThreshold1").toInt(), 50);
    EXPECT_EQ(saved.value("GPU_USAGE", "TemperatureEffect3").toInt(), quickdeck_effect::blink);

    gpu_func_c loaded;
    loaded.load_settings(path);
    EXPECT_EQ(loaded.monitor_type(), gpu_func_c::temperature);
    EXPECT_EQ(loaded.display_option(), 1);
    EXPECT_EQ(loaded.table(1), fn()->table(1));
    EXPECT_EQ(loaded.table(0), gpu_func_c::default_rows()[0]);

    settings_file file(path);
    file.set_value("GPU_USAGE", "MonitorType", 7);
    file.sync();
    loaded.load_settings(path);
    EXPECT_EQ(loaded.monitor_type(), gpu_func_c::usage);
}

TEST(gpu_app, reads_the_busiest_and_the_hottest_card_and_keeps_the_last_reading)
{
    QTemporaryDir root;
    const QString drm = root.path() + "/sys/class/drm/";
    rig::write_file(drm + "card0/device/gpu_busy_percent", "37\n");
    rig::write_file(drm + "card0/device/hwmon/hwmon3/temp1_input", "61500\n");
    rig::write_file(drm + "card0/device/hwmon/hwmon3/temp1_crit", "99000\n");
    rig::write_file(drm + "card1/device/gpu_busy_percent", "12\n");
    rig::write_file(drm + "card1/device/hwmon/hwmon4/temp2_input", "0\n");
    rig::write_file(drm + "card0-DP-1/device/gpu_busy_percent", "99\n");

    const platform::gpu_sensors sensors = platform::gpu_sensors::find(root.path().toStdString());
    EXPECT_EQ(sensors.load(), 37);
    EXPECT_EQ(sensors.temperature(), 61);
    EXPECT_TRUE(platform::gpu_sensors::find(root.path().toStdString() + "/none").empty());

    gpu_app_c app(root.path().toStdString());
    app.prepare();
    EXPECT_EQ(app.current_value(), 37);
    app.select_monitor_type(1);
    EXPECT_EQ(app.current_value(), 61);
    rig::write_file(drm + "card0/device/hwmon/hwmon3/temp1_input", "unreadable");
    EXPECT_EQ(app.current_value(), 61) << "the last reading";
    app.finish();
    app.select_monitor_type(0);
    rig::write_file(drm + "card1/device/gpu_busy_percent", "80\n");
    EXPECT_EQ(app.current_value(), 80) << "found again after a finish";
    EXPECT_EQ(app.function_ids(), QList<int>{f::gpu});
    EXPECT_EQ(query<gpu_usage_source_i>(static_cast<third_party_app_function_i *>(&app)),
              static_cast<gpu_usage_source_i *>(&app));
}

} // namespace
