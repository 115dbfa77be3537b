// The manager with modules of the test's own: which effect each zone gets, and that the devices'
// delegates leave every effect before they go.
#include "fake_module.h"
#include "lumafx/frame_loop.h"
#include "lumafx/light_module_delegate.h"
#include "lumafx/lumafx_mgr.h"
#include "lumafx/mouse_event_hooker.h"
#include "lumafx/qira_effect.h"
#include "rig/files.h"
#include "rig/wait.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

lumafx_i *effect_of(lumafx_mgr_c &manager, u32 id)
{
    for (lumafx_i *e : manager.effects())
        if (e->effect() == id)
            return e;
    return nullptr;
}

void two_zones(fake_module &module, u32 first, u32 second, u32 mode = 0)
{
    module.zones[mode][1] = {first, 6, 255, 2, grid(2, 2)};
    module.zones[mode][2] = {second, 6, 255, 2, grid(2, 2, QColor(0, 255, 0), 4)};
}

/// An effect that lives on across its releases, as the ambient effect does, and notes the calls
/// that start and end it, from whichever thread they come. Its end takes a while: a start that
/// comes meanwhile is noted before the end.
class lasting_effect : public lumafx_i {
public:
    QStringList calls()
    {
        QMutexLocker lock(&m_lock);
        return m_calls;
    }
    /// The thread of the last such call; null before the first.
    QThread *thread_of(const QString &call)
    {
        QMutexLocker lock(&m_lock);
        return m_threads.value(call);
    }

    void *query_interface(const iid &asked) override { return answer_query<lumafx_i>(this, asked); }
    void release() override
    {
        note(QStringLiteral("release"));
        if (on_release)
            on_release();
    }
    std::function<void()> on_release;
    void init(lumafx_mgr_i *, u32, u32) override {}
    u32 mode() override { return 0; }
    u32 zone() override { return 1; }
    u32 effect() override { return 1; }
    void add_device(light_module_i *device) override
    {
        QMutexLocker lock(&m_lock);
        if (!m_devices.contains(device))
            m_devices.append(device);
    }
    void remove_device(light_module_i *device) override
    {
        QMutexLocker lock(&m_lock);
        m_devices.removeAll(device);
    }
    QList<light_module_i *> devices() override
    {
        QMutexLocker lock(&m_lock);
        return m_devices;
    }
    void start() override
    {
        note(QStringLiteral("start"));
        m_started.wakeAll();
    }
    void request_stop() override { note(QStringLiteral("stop")); }
    void wait() override
    {
        QMutexLocker lock(&m_lock);
        m_started.wait(&m_lock, QDeadlineTimer(300));
        m_calls.append(QStringLiteral("wait"));
        m_threads[QStringLiteral("wait")] = QThread::currentThread();
    }
    void refresh() override {}
    u32 frame_interval() override { return 50; }
    void trigger(light_module_i *, int, const QColor *, int, int) override {}

private:
    void note(const QString &call)
    {
        QMutexLocker lock(&m_lock);
        m_calls.append(call);
        m_threads[call] = QThread::currentThread();
    }
    QMutex m_lock;
    QWaitCondition m_started;
    QStringList m_calls;
    QHash<QString, QThread *> m_threads;
    QList<light_module_i *> m_devices;
};

} // namespace

TEST(manager, a_changed_zone_moves_the_device_to_the_new_effect)
{
    auto *manager = new lumafx_mgr_c();
    fake_module device(1);
    two_zones(device, 1, 2);
    manager->start_device_effects(&device);
    ASSERT_EQ(manager->effects().size(), 2);
    lumafx_i *blink = effect_of(*manager, 2);
    ASSERT_NE(blink, nullptr);

    device.zones[0][2].effect = 3;
    manager->start_device_effects(&device);
    EXPECT_EQ(effect_of(*manager, 2), nullptr) << "the blink effect had no device left";
    ASSERT_NE(effect_of(*manager, 3), nullptr);
    EXPECT_EQ(manager->effects().size(), 2);
    // Frames reach the module through its delegate.
    EXPECT_TRUE(rig::wait_until([&] { return !device.frames.isEmpty(); }));
    manager->release();
}

TEST(manager, linked_devices_share_effects_and_others_get_their_own)
{
    auto *manager = new lumafx_mgr_c();
    fake_module a(1), b(2), c(3);
    for (fake_module *m : {&a, &b, &c})
        two_zones(*m, 10, 2);
    a.links = {2};
    manager->start_device_effects(&a);
    manager->start_device_effects(&b);
    ASSERT_EQ(manager->effects().size(), 2);
    for (lumafx_i *e : manager->effects())
        EXPECT_EQ(e->devices().size(), 2);
    manager->start_device_effects(&c);
    EXPECT_EQ(manager->effects().size(), 4);
    manager->release();
}

TEST(manager, a_device_leaves_the_effects_of_every_mode_and_a_stop_or_trigger_makes_no_delegate)
{
    auto *manager = new lumafx_mgr_c();
    fake_module device(1), other(2);
    two_zones(device, 2, 3, 0);
    two_zones(device, 4, 8, 1);
    two_zones(other, 2, 3, 0);
    device.links = {2};
    manager->start_device_effects(&device);
    manager->start_device_effects(&other);
    device.mode = 1;
    manager->start_device_effects(&device);
    light_module_delegate_c *delegate = manager->delegate_of(&device);
    for (lumafx_i *e : manager->effects()) {
        if (e->mode() == 0) {
            EXPECT_FALSE(e->devices().contains(delegate)) << "the device left mode 0's effects";
        }
    }
    EXPECT_EQ(manager->effects().size(), 4);

    manager->stop_device_effects(&device);
    EXPECT_EQ(manager->delegate_of(&device), nullptr);
    EXPECT_EQ(manager->effects().size(), 2);
    for (lumafx_i *e : manager->effects())
        EXPECT_EQ(e->devices().size(), 1);

    fake_module stranger(9);
    const QColor white(255, 255, 255);
    manager->stop_device_effects(&stranger);
    manager->trigger_effects(&stranger, 0, &white, 1, 0);
    EXPECT_EQ(manager->delegate_of(&stranger), nullptr);
    manager->release();
}

TEST(manager, stopping_all_effects_ends_them_off_the_callers_thread_and_leaves_no_thread)
{
    auto *manager = new lumafx_mgr_c();
    fake_module a(1), b(2);
    two_zones(a, 10, 18);
    two_zones(b, 6, 17);
    manager->start_device_effects(&a);
    manager->start_device_effects(&b);
    EXPECT_TRUE(frame_loop_c::instance().running());
    manager->stop_all_effects();
    EXPECT_TRUE(manager->effects().isEmpty());
    manager->start_device_effects(&a); // a start after the stop makes new effects
    EXPECT_EQ(manager->effects().size(), 2);
    manager->stop_device_effects(&a);
    manager->stop_device_effects(&b);
    manager->finish_stopping();
    EXPECT_TRUE(rig::wait_until([] { return !frame_loop_c::instance().running(); }))
        << "nothing left to run: the loop's thread ends";
    manager->stop_all_effects();
    manager->release(); // waits for the stop that runs
}

TEST(manager, stopping_all_empties_the_ambient_effect_so_a_later_start_holds_only_the_devices_it_adds)
{
    auto *manager = new lumafx_mgr_c();
    fake_module a(1), b(2);
    two_zones(a, effect_id::qira, 10);
    two_zones(b, effect_id::qira, 10);
    manager->start_device_effects(&a);
    qira_effect_c *ambient = qira_effect_c::existing();
    ASSERT_NE(ambient, nullptr);
    ASSERT_EQ(ambient->devices().size(), 1);
    manager->stop_all_effects();
    EXPECT_TRUE(ambient->devices().isEmpty());
    // The gone device's delegate is gone with it: the ambient effect taken up again never reaches it.
    manager->stop_device_effects(&a);
    manager->start_device_effects(&b);
    EXPECT_EQ(ambient->devices(), QList<light_module_i *>{manager->delegate_of(&b)});
    manager->stop_device_effects(&b);
    manager->release();
}

TEST(manager, stopping_all_releases_on_the_managers_thread_and_a_start_right_after_keeps_the_effect_it_takes_up)
{
    auto *manager = new lumafx_mgr_c();
    lasting_effect effect;
    fake_module device(1);
    device.zones[0][1] = {1, 6, 255, 2, grid(2, 2)};
    device.own_effect = &effect;
    manager->start_device_effects(&device);
    // The effects end elsewhere, so that the caller does not block, and go where they were made;
    // the log tells of it after the releases.
    program_log().open(data_dir(), QStringLiteral("Lumafx"), log_c::pruning::on_new_file);
    const QString released = QStringLiteral("All effect stopped and released.");
    const auto logged = [&] { return rig::log_text(program_log().folder()).count(released); };
    const qsizetype before = logged();
    std::optional<qsizetype> logged_at_release;
    effect.on_release = [&] { logged_at_release = logged(); };
    manager->stop_all_effects();
    ASSERT_TRUE(rig::wait_until([&] { return effect.calls().contains(QStringLiteral("release")); }));
    effect.on_release = nullptr;
    EXPECT_NE(effect.thread_of(QStringLiteral("wait")), QThread::currentThread());
    EXPECT_EQ(effect.thread_of(QStringLiteral("release")), QThread::currentThread());
    EXPECT_EQ(logged_at_release, before);
    EXPECT_EQ(logged(), before + 1);

    manager->start_device_effects(&device);
    manager->stop_all_effects();
    manager->start_device_effects(&device);
    manager->finish_stopping();
    EXPECT_EQ(effect.calls().last(), QStringLiteral("start")) << effect.calls().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(effect.devices().contains(manager->delegate_of(&device)));
    manager->stop_device_effects(&device);
    manager->release();
}

TEST(manager, clicks_reach_the_reactive_effects_of_the_device_that_defines_click_leds)
{
    auto *manager = new lumafx_mgr_c();
    fake_module mouse(1);
    mouse.click_leds = {{1, 2}};
    two_zones(mouse, 17, 2);
    manager->start_device_effects(&mouse);
    EXPECT_TRUE(manager->mouse_hooker()->knows(&mouse));
    mouse.click_leds.clear();
    manager->start_device_effects(&mouse);
    EXPECT_FALSE(manager->mouse_hooker()->knows(&mouse)) << "the click LEDs are learnt at every start";
    mouse.click_leds = {{1, 2}};
    manager->start_device_effects(&mouse);
    manager->stop_device_effects(&mouse);
    EXPECT_FALSE(manager->mouse_hooker()->knows(&mouse));
    manager->release();
}

TEST(manager, unknown_effects_leave_their_zone_dark_and_the_others_start)
{
    auto *manager = new lumafx_mgr_c();
    fake_module device(1);
    two_zones(device, 11, 2);
    manager->start_device_effects(&device);
    ASSERT_EQ(manager->effects().size(), 1);
    EXPECT_EQ(manager->effects()[0]->effect(), 2u);
    manager->release();
}

TEST(manager, an_ambient_brightness_that_cannot_be_written_is_logged)
{
    // A folder where the file should be: no user, root neither, can write it.
    program_log().open(data_dir(), QStringLiteral("Lumafx"), log_c::pruning::on_new_file);
    const QString path = setting_dir() + QStringLiteral("Lumafx.ini");
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    auto *manager = new lumafx_mgr_c();
    manager->set_qira_brightness(77);
    manager->release();
    EXPECT_TRUE(QDir().rmdir(path));
    const QString log = rig::log_text(program_log().folder());
    EXPECT_TRUE(log.contains(QStringLiteral("The ambient brightness 77 could not be written"))) << log.toStdString();
}

TEST(manager, the_ambient_brightness_is_kept_once_after_a_series_of_changes)
{
    const QString path = setting_dir() + QStringLiteral("Lumafx.ini");
    QFile::remove(path);
    auto *manager = new lumafx_mgr_c();
    EXPECT_EQ(manager->get_qira_brightness(), 255);
    manager->set_qira_brightness(10);
    manager->set_qira_brightness(20);
    manager->set_qira_brightness(128);
    EXPECT_FALSE(QFile::exists(path)) << "the save waits ten seconds";
    manager->release();
    qint32 stored = 0;
    ASSERT_TRUE(read_settings_int(path, QStringLiteral("QiraBrightness"), stored));
    EXPECT_EQ(stored, 128);
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
    auto *again = new lumafx_mgr_c();
    EXPECT_EQ(again->get_qira_brightness(), 128);
    again->release();
}

TEST(manager, the_ambient_brightness_is_written_into_a_file_made_read_only)
{
    const QString path = setting_dir() + QStringLiteral("Lumafx.ini");
    QFile::remove(path);
    ASSERT_TRUE(write_settings_int(path, QStringLiteral("QiraBrightness"), 40));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    const QByteArray before = rig::read_file(path);
    auto *manager = new lumafx_mgr_c();
    manager->set_qira_brightness(90);
    manager->release();
    // The process reads back what it holds even when the file was not written: the disk tells.
    EXPECT_NE(rig::read_file(path), before);
    qint32 stored = 0;
    ASSERT_TRUE(read_settings_int(path, QStringLiteral("QiraBrightness"), stored));
    EXPECT_EQ(stored, 90);
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
    QFile::remove(path);
}

TEST(manager, the_ambient_brightness_of_a_file_named_in_other_case_is_read_and_kept_there)
{
    const QString own = setting_dir() + QStringLiteral("LUMAFX.INI");
    QFile::remove(setting_dir() + QStringLiteral("Lumafx.ini"));
    ASSERT_TRUE(write_settings_int(own, QStringLiteral("qirabrightness"), 40));
    auto *manager = new lumafx_mgr_c();
    EXPECT_EQ(manager->get_qira_brightness(), 40);
    manager->set_qira_brightness(60);
    manager->release();
    qint32 stored = 0;
    ASSERT_TRUE(read_settings_int(own, QStringLiteral("QiraBrightness"), stored));
    EXPECT_EQ(stored, 60);
    EXPECT_EQ(QDir(setting_dir()).entryList({QStringLiteral("lumafx.ini")}, QDir::Files),
              QStringList{QStringLiteral("LUMAFX.INI")});
    QFile::remove(own);
}
