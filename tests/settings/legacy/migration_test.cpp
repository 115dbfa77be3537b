// A device of the previous suite moves to this suite with its profiles and goes back, with the
// real kernel, the simulated devices and the test monitor.
#include "kernel/kernel_fixture.h"
#include "rig/message_recorder.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "settings/device_manager/device_mgr_settings.h"
#include "settings/device_manager/device_mgr_settings_fm.h"
#include "settings/device_manager/page_frame.h"
#include "settings/legacy/previous_suite.h"
#include "settings/legacy/test_monitor.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <optional>

namespace {

using previous_suite::keyboard;
using previous_suite::mouse;

class migration : public kernel_fixture {
protected:
    migration() : kernel_fixture(true) {}

    void SetUp() override
    {
        QFile::remove(setting_dir() + QStringLiteral("ORVEX.ini"));
        simulator = previous_suite::plug_devices(QStringLiteral("migration.sock"));
        ASSERT_NE(simulator, nullptr);
        kernel_fixture::SetUp();
        ASSERT_TRUE(rig::wait_until([&] { return module(mouse) && module(keyboard); }));
        recorder.emplace(std::initializer_list<u32>{MSG_MIGRATION_REPLY, MSG_MIGRATION_DONE});
    }
    void TearDown() override
    {
        recorder.reset();
        kernel_fixture::TearDown();
        simulator.reset();
        previous_suite::remove();
    }

    device_module_i *module(u16 type) { return kernel->module_mgr()->find_module(type); }
    void install_previous_suite() { ASSERT_TRUE(previous_suite::install(previous.path())); }

    std::unique_ptr<rig::device_simulator> simulator;
    std::optional<rig::message_recorder> recorder;
    QTemporaryDir previous;
    test_monitor_c monitor;
};

} // namespace

TEST_F(migration, a_device_moves_over_with_its_profiles_and_goes_back)
{
    install_previous_suite();
    EXPECT_EQ(module(mouse)->module_state(), 8);
    EXPECT_EQ(module(keyboard)->module_state(), 0) << "no device is the previous suite's by default";
    ASSERT_TRUE(monitor.start());
    monitor.answer_migrations();
    ASSERT_TRUE(rig::wait_until([&] { return monitor.connected(); }));

    // What the migration overlay does: ask, and on success announce the device with its profiles.
    post_message(MSG_MIGRATION_REQUEST, make_payload(qint16(0), QList<quint16>{mouse}));
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MIGRATION_DONE) == 1; }));
    post_message(MSG_MIGRATION_PROFILES, make_payload(qint16(0), qint16(mouse), true));
    ASSERT_TRUE(rig::wait_until([&] { return module(mouse)->module_state() == 0; }));
    EXPECT_EQ(module(mouse)->profile_owner()->profile_mgr()->current_profile(), 2);
    QList<quint16> list;
    read_settings_u16_list(setting_dir() + QStringLiteral("ORVEX.ini"), QStringLiteral("Migration"), list);
    EXPECT_EQ(list, QList<quint16>{mouse});

    // What the transfer overlay does: announce the hand-back, then ask.
    post_message(MSG_MIGRATION_PROFILES, make_payload(qint16(1), qint16(mouse), false));
    post_message(MSG_MIGRATION_REQUEST, make_payload(qint16(1), QList<quint16>{mouse}));
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_MIGRATION_DONE) == 2; }));
    EXPECT_EQ(module(mouse)->module_state(), 8);
    read_settings_u16_list(setting_dir() + QStringLiteral("ORVEX.ini"), QStringLiteral("Migration"), list);
    EXPECT_TRUE(list.isEmpty());
    ASSERT_EQ(monitor.requests.size(), 2);
    EXPECT_EQ(monitor.requests[1].command, 8u);
}

TEST_F(migration, a_device_going_away_is_named_to_the_monitor)
{
    ASSERT_TRUE(monitor.start());
    ASSERT_TRUE(rig::wait_until([&] { return monitor.connected(); }));
    ASSERT_TRUE(simulator->unplug("keyboard"));
    ASSERT_TRUE(rig::wait_until([&] {
        return std::any_of(monitor.requests.begin(), monitor.requests.end(),
                           [](const auto &r) { return r.command == 6; });
    }));
    const auto sent =
        *std::find_if(monitor.requests.begin(), monitor.requests.end(), [](const auto &r) { return r.command == 6; });
    EXPECT_EQ(sent.payload, make_payload(qint16(rig::sim_vendor), qint16(0x1002)));
}

TEST_F(migration, the_device_manager_lists_the_previous_suites_device_apart)
{
    std::unique_ptr<device_mgr_settings_c, release_deleter> entry{new device_mgr_settings_c(nullptr)};
    page_frame frame;
    entry->show_form(&frame);
    frame.show();
    device_mgr_settings_fm_c *page = entry->form();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(rig::wait_until(
        [&] { return page->available_cards().contains(mouse) && page->connected_cards().contains(keyboard); }));
    EXPECT_FALSE(page->connected_cards().contains(mouse));
    rig::save_screenshot(frame.grab(), QStringLiteral("device_manager_previous_suite"));
    entry.reset();
}
