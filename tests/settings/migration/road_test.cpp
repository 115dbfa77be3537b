// The whole road of a device of the previous suite, with the real kernel, its main window, the
// device manager, the migration and transfer-back overlays and the test monitor: moved over with
// its profiles and handed back; a monitor that is missing, silent or sends broken frames.
#include "kernel/orvex_kernel.h"
#include "mainwindow/orvex_kernel_fm.h"
#include "rig/message_recorder.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "settings/device_manager/device_mgr_settings.h"
#include "settings/device_manager/device_mgr_settings_fm.h"
#include "settings/device_manager/module_panel_fm.h"
#include "settings/device_manager/page_frame.h"
#include "settings/legacy/orvex_1_ipc_socket.h"
#include "settings/legacy/previous_suite.h"
#include "settings/legacy/test_monitor.h"
#include "settings/migration/migration_overlay_fm.h"
#include "settings/migration/orvex_1_transfer_overlay_fm.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDataStream>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPropertyAnimation>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using previous_suite::keyboard;
using previous_suite::mouse;

class migration_road : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(setting_dir() + QStringLiteral("ORVEX.ini"));
        simulator = previous_suite::plug_devices(QStringLiteral("road.sock"));
        ASSERT_NE(simulator, nullptr);
        write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
        override_application_dir(QStringLiteral(ORVEX_APP_DIR "/"));
        ASSERT_TRUE(previous_suite::install(previous.path()));
    }
    void TearDown() override
    {
        if (monitor_program.state() != QProcess::NotRunning) {
            monitor_program.kill();
            monitor_program.waitForFinished();
        }
        entry.reset();
        if (kernel)
            kernel->release();
        kernel = nullptr;
        override_application_dir({});
        simulator.reset();
        previous_suite::remove();
    }

    /// The kernel with its main window, and the device manager page as the settings window shows it.
    void start_suite()
    {
        kernel = new orvex_kernel_c(&window);
        kernel->init();
        kernel->show_main_window();
        ASSERT_NE(kernel->main_form(), nullptr);
        ASSERT_TRUE(rig::wait_until([&] { return module(mouse) && module(keyboard); }));
        entry->show_form(&frame);
        ASSERT_NE(entry->form(), nullptr);
    }

    /// The previous suite's monitor program runs, as a card's transfer entry needs: from a folder
    /// other than the suite's, under its name in other letters, which the entry finds all the same.
    void run_monitor_program()
    {
        const QString program = monitor_folder.path() + QStringLiteral("/zorvik_orvex_MONITOR");
        ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/bin/sleep"), program));
        monitor_program.start(program, {QStringLiteral("600")});
        ASSERT_TRUE(monitor_program.waitForStarted());
    }
    /// The card's menu entry that hands the device back; null when the menu has none.
    QAction *transfer_entry(u16 type) const
    {
        module_panel_fm_c *card = page()->connected_cards().value(type);
        if (!card)
            return nullptr;
        card->build_module_menu();
        const QList<QAction *> actions = card->menu()->actions();
        const auto found = std::find_if(actions.begin(), actions.end(),
                                        [](QAction *action) { return action->text() == get_translated_text(277); });
        return found == actions.end() ? nullptr : *found;
    }

    device_module_i *module(u16 type) { return kernel->module_mgr()->find_module(type); }
    orvex_1_ipc_socket_c *link() const { return kernel->findChild<orvex_1_ipc_socket_c *>(); }
    device_mgr_settings_fm_c *page() const { return entry->form(); }

    static QList<quint16> migration_list()
    {
        QList<quint16> list;
        read_settings_u16_list(setting_dir() + QStringLiteral("ORVEX.ini"), QStringLiteral("Migration"), list);
        return list;
    }
    static void set_migration_list(const QList<quint16> &list)
    {
        write_type_list_file(setting_dir() + QStringLiteral("ORVEX.ini"), QStringLiteral("Migration"), list, true);
    }
    static QAbstractButton *button(QWidget *overlay, const char *name)
    {
        return overlay->findChild<QAbstractButton *>(QLatin1String(name));
    }
    static QString page_name(migration_overlay_base_fm_c *overlay) { return overlay->current_page()->objectName(); }
    static QString failure_text(migration_overlay_base_fm_c *overlay)
    {
        return overlay->findChild<QLabel *>(QStringLiteral("lb_failed_description"))->text();
    }
    static bool faded_in(overlay_form_c *overlay)
    {
        return overlay->isVisible() && overlay->fade_animation()->state() == QAbstractAnimation::Stopped &&
               overlay->fade_effect()->opacity() == 1.0;
    }
    /// The main window, or another widget, as it shows now.
    void shoot(const char *name, QWidget *widget = nullptr)
    {
        QCoreApplication::processEvents();
        const QString shot = QStringLiteral("migration_road_%1").arg(QLatin1String(name));
        rig::save_screenshot((widget ? widget : kernel->main_form())->grab(), shot);
    }

    /// Opens the migration overlay from the device manager and presses Transfer; the start page is
    /// saved under `shot` when given.
    migration_overlay_fm_c *migrate(bool with_profiles, const char *shot = nullptr)
    {
        entry->show_migration_overlay();
        migration_overlay_fm_c *overlay = entry->migration_overlay();
        if (!overlay || !rig::wait_until([&] { return faded_in(overlay); }))
            return nullptr;
        overlay->findChild<QCheckBox *>(QStringLiteral("cb_transfer_profiles"))->setChecked(with_profiles);
        if (shot)
            shoot(shot);
        button(overlay, "btn_transfer")->click();
        return overlay;
    }
    /// Opens the transfer-back overlay for the mouse, as its card's menu does, and confirms.
    orvex_1_transfer_overlay_fm_c *hand_back()
    {
        page()->show_transfer_overlay(mouse);
        orvex_1_transfer_overlay_fm_c *overlay = entry->transfer_overlay();
        if (overlay)
            button(overlay, "btn_transfer")->click();
        return overlay;
    }

    std::unique_ptr<rig::device_simulator> simulator;
    QTemporaryDir previous;
    QTemporaryDir monitor_folder;
    QProcess monitor_program;
    test_monitor_c monitor;
    QWidget window;
    page_frame frame;
    orvex_kernel_c *kernel = nullptr;
    std::unique_ptr<device_mgr_settings_c, release_deleter> entry{new device_mgr_settings_c(nullptr)};
};

TEST_F(migration_road, a_device_moves_over_with_its_profiles_and_goes_back)
{
    start_suite();
    ASSERT_EQ(module(mouse)->module_state(), 8);
    ASSERT_TRUE(rig::wait_until([&] { return page()->available_cards().contains(mouse); }));
    EXPECT_FALSE(page()->disconnected_cards().contains(mouse)) << "listed once";
    EXPECT_TRUE(device_mgr_settings_c::has_migratable_module());
    // A monitor that starts after the suite is found.
    monitor.answer_migrations();
    ASSERT_TRUE(monitor.start());
    ASSERT_TRUE(rig::wait_until([&] { return monitor.connected() && link()->is_connected(); }));

    migration_overlay_fm_c *migration = migrate(true, "migration_start");
    ASSERT_NE(migration, nullptr);
    ASSERT_EQ(migration->tiles().size(), 1);
    QPointer<migration_overlay_fm_c> watched(migration);
    ASSERT_TRUE(rig::wait_until([&] { return watched.isNull() || page_name(watched) == "tab_final"; }));
    if (watched)
        shoot("migration_success");
    ASSERT_TRUE(rig::wait_until([&] { return watched.isNull() && entry->migration_overlay() == nullptr; }));
    ASSERT_EQ(monitor.requests.size(), 1);
    EXPECT_EQ(monitor.requests[0].command, 7u);
    EXPECT_EQ(module(mouse)->module_state(), 0);
    EXPECT_EQ(module(mouse)->profile_owner()->profile_mgr()->current_profile(), 2);
    EXPECT_EQ(migration_list(), QList<quint16>{mouse});
    // As soon as the overlay has gone, the page shows the device as this suite's.
    EXPECT_TRUE(page()->connected_cards().contains(mouse));
    EXPECT_FALSE(page()->available_cards().contains(mouse));
    EXPECT_FALSE(device_mgr_settings_c::has_migratable_module());

    // The card's menu offers the hand-back while the previous suite's monitor program runs.
    EXPECT_EQ(transfer_entry(mouse), nullptr);
    run_monitor_program();
    QAction *hand_back_entry = transfer_entry(mouse);
    ASSERT_NE(hand_back_entry, nullptr);
    EXPECT_EQ(transfer_entry(keyboard), nullptr) << "never migrated";
    shoot("device_manager_migrated", &frame);
    QMenu *menu = page()->connected_cards().value(mouse)->menu();
    menu->adjustSize();
    shoot("card_menu", menu);
    hand_back_entry->trigger();
    orvex_1_transfer_overlay_fm_c *transfer = entry->transfer_overlay();
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->type(), mouse);
    button(transfer, "btn_transfer")->click();
    shoot("transfer_processing");
    QPointer<orvex_1_transfer_overlay_fm_c> watched_back(transfer);
    ASSERT_TRUE(rig::wait_until([&] { return watched_back.isNull() || page_name(watched_back) == "tab_final"; }));
    ASSERT_TRUE(rig::wait_until([&] { return watched_back.isNull() && entry->transfer_overlay() == nullptr; }));
    ASSERT_EQ(monitor.requests.size(), 2);
    EXPECT_EQ(monitor.requests[1].command, 8u);
    EXPECT_EQ(module(mouse)->module_state(), 8);
    EXPECT_TRUE(migration_list().isEmpty());
    EXPECT_TRUE(page()->available_cards().contains(mouse));
    EXPECT_FALSE(page()->connected_cards().contains(mouse));
}

TEST_F(migration_road, a_monitor_that_restarts_is_found_again)
{
    start_suite();
    monitor.answer_migrations();
    ASSERT_TRUE(monitor.start());
    // The link counts as connected as soon as its socket is in the server's queue; the monitor has
    // its connection only once it has taken it from there. Stopped before that, it never had one.
    ASSERT_TRUE(rig::wait_until([&] { return monitor.connected() && link()->is_connected(); }));
    ASSERT_EQ(monitor.connections, 1);
    monitor.stop();
    ASSERT_TRUE(rig::wait_until([&] { return !link()->is_connected(); }));
    ASSERT_TRUE(monitor.start());
    ASSERT_TRUE(rig::wait_until([&] { return monitor.connected() && link()->is_connected(); }));
    EXPECT_EQ(monitor.connections, 2);

    migration_overlay_fm_c *migration = migrate(false);
    ASSERT_NE(migration, nullptr);
    QPointer<migration_overlay_fm_c> watched(migration);
    ASSERT_TRUE(rig::wait_until([&] { return watched.isNull(); }));
    EXPECT_EQ(module(mouse)->module_state(), 0);
    EXPECT_EQ(migration_list(), QList<quint16>{mouse});
}

// With no monitor the link answers at once that it is not connected; a silent one lets the request
// time out. Either way the failure page shows and the Migration list keeps every type.
TEST_F(migration_road, without_an_answering_monitor_the_failure_page_shows_and_no_type_is_lost)
{
    set_migration_list({keyboard, mouse});
    start_suite();
    ASSERT_EQ(module(mouse)->module_state(), 0) << "the mouse counts as migrated";

    // No monitor: the hand-back fails with error 2.
    orvex_1_transfer_overlay_fm_c *transfer = hand_back();
    ASSERT_NE(transfer, nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return page_name(transfer) == "tab_failed"; }));
    EXPECT_EQ(failure_text(transfer), get_translated_text(5));
    shoot("transfer_failure_no_monitor");
    EXPECT_EQ(migration_list(), (QList<quint16>{keyboard, mouse}));
    ASSERT_TRUE(rig::wait_until([&] { return module(mouse)->module_state() == 0; })) << "the device stays here";
    QPointer<orvex_1_transfer_overlay_fm_c> watched(transfer);
    button(transfer, "btn_cancel_2")->click();
    ASSERT_TRUE(rig::wait_until([&] { return watched.isNull() && entry->transfer_overlay() == nullptr; }));

    // A silent monitor: the hand-back times out, and its type comes back to the list.
    ASSERT_TRUE(monitor.start());
    ASSERT_TRUE(rig::wait_until([&] { return link()->is_connected(); }));
    link()->set_reply_timeout_ms(300);
    transfer = hand_back();
    ASSERT_NE(transfer, nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return monitor.requests.size() == 1; }));
    EXPECT_EQ(monitor.requests[0].command, 8u);
    ASSERT_TRUE(rig::wait_until([&] { return page_name(transfer) == "tab_failed"; }));
    EXPECT_EQ(failure_text(transfer), get_translated_text(5));
    EXPECT_EQ(migration_list(), (QList<quint16>{keyboard, mouse}));
    ASSERT_TRUE(rig::wait_until([&] { return module(mouse)->module_state() == 0; }));
    watched = transfer;
    button(transfer, "btn_cancel_2")->click();
    ASSERT_TRUE(rig::wait_until([&] { return watched.isNull(); }));
}

TEST_F(migration_road, a_migration_without_a_monitor_shows_why_it_failed)
{
    set_migration_list({keyboard});
    start_suite();
    migration_overlay_fm_c *migration = migrate(true);
    ASSERT_NE(migration, nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return page_name(migration) == "tab_failed"; }));
    EXPECT_EQ(failure_text(migration), get_translated_text(285));
    shoot("migration_failure_no_monitor");
    EXPECT_EQ(migration_list(), QList<quint16>{keyboard});
    EXPECT_EQ(module(mouse)->module_state(), 8);

    // Try again, with a silent monitor: the request times out.
    ASSERT_TRUE(monitor.start());
    ASSERT_TRUE(rig::wait_until([&] { return link()->is_connected(); }));
    link()->set_reply_timeout_ms(300);
    rig::message_recorder replies{MSG_MIGRATION_REPLY};
    button(migration, "btn_try_again")->click();
    ASSERT_TRUE(rig::wait_until([&] { return replies.count(MSG_MIGRATION_REPLY) == 1; }));
    ASSERT_EQ(page_name(migration), "tab_failed");
    EXPECT_EQ(failure_text(migration), get_translated_text(286));
    EXPECT_EQ(migration_list(), (QList<quint16>{keyboard, mouse}));
    EXPECT_EQ(module(mouse)->module_state(), 8) << "nothing was taken over";
}

// Joined, split, cut-off and oversized frames arrive while the overlay waits: they harm nothing,
// the window keeps turning its spinner, and the answer that follows still ends the migration.
TEST_F(migration_road, broken_frames_while_an_overlay_waits_harm_nothing)
{
    start_suite();
    ASSERT_TRUE(monitor.start());
    ASSERT_TRUE(rig::wait_until([&] { return link()->is_connected(); }));
    migration_overlay_fm_c *migration = migrate(false);
    ASSERT_NE(migration, nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return monitor.requests.size() == 1; }));
    ASSERT_EQ(page_name(migration), "tab_processing");

    const auto turned_on = [&] {
        const int angle = migration->rotation_angle();
        return rig::wait_until([&] { return migration->rotation_angle() != angle; });
    };
    // Two device lists in one write, then one in two pieces.
    const QByteArray devices =
        test_monitor_c::frame(0, monitor.make_segment(test_monitor_c::u16_list({1, 2})).toUtf8());
    monitor.send_raw(devices + devices);
    monitor.send_raw(devices.left(100));
    ASSERT_TRUE(turned_on());
    monitor.send_raw(devices.mid(100));
    // A frame shorter than its size (no key: nothing to read), then one naming a segment of nobody.
    monitor.send_raw(QByteArray::fromHex("0000000a") + QByteArray(10, '\0'));
    monitor.send_raw(test_monitor_c::frame(7, "ORVEX_MONITOR_TO_ORVEX2_nobody"));
    ASSERT_TRUE(turned_on());
    EXPECT_EQ(page_name(migration), "tab_processing");
    EXPECT_TRUE(link()->is_connected());

    // An array announced far too long ends the connection; the link connects again.
    monitor.send_raw(QByteArray::fromHex("7fffffff") + QByteArray(1000, 'x'));
    ASSERT_TRUE(rig::wait_until([&] { return monitor.connections == 2 && link()->is_connected(); }));
    ASSERT_TRUE(turned_on());
    EXPECT_EQ(page_name(migration), "tab_processing");

    QByteArray answer;
    QDataStream out(&answer, QIODevice::WriteOnly);
    out << qint16(7) << QList<quint16>{quint16(get_type_pid(mouse))};
    monitor.reply(7, answer);
    QPointer<migration_overlay_fm_c> watched(migration);
    ASSERT_TRUE(rig::wait_until([&] { return watched.isNull(); }));
    EXPECT_EQ(module(mouse)->module_state(), 0);
    EXPECT_EQ(migration_list(), QList<quint16>{mouse});
}

} // namespace
