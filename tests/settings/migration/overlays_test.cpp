// The migration and transfer-back overlays over a host window of the test's own, with modules
// that the test plugs and the answers that the monitor link would post: what they offer, what
// they ask, how they take each answer, how they close, and who outlives whom.
#include "kernel/fonts.h"
#include "rig/message_recorder.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "settings/device_manager/device_host.h"
#include "settings/device_manager/device_mgr_settings.h"
#include "settings/migration/device_tile.h"
#include "settings/migration/migration_overlay_fm.h"
#include "settings/migration/orvex_1_transfer_overlay_fm.h"
#include "shared/byte_reader.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "widgets/overlays/test_host.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QAbstractButton>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr u16 mouse = 301, keyboard = 401, headset = 501;

QByteArray reply(bool ok, qint16 error, const QList<qint16> &types)
{
    QByteArray bytes = make_payload(ok, error, qint32(types.size()));
    for (qint16 type : types)
        bytes += make_payload(type);
    return bytes;
}

struct request {
    qint16 direction = -1;
    QList<qint16> types;
};

request read_request(const QByteArray &payload)
{
    byte_reader reader(payload);
    request read;
    read.direction = reader.i16().value_or(-1);
    const qint32 count = reader.i32().value_or(0);
    for (qint32 i = 0; i < count; ++i)
        read.types.append(reader.i16().value_or(-1));
    return read;
}

class overlays_test : public ::testing::Test {
protected:
    overlays_test()
    {
        register_suite_fonts();
        host.overlays = &window;
        host.products.names = {{mouse, {QStringLiteral("ORVEX M1"), QStringLiteral("Wireless")}},
                               {keyboard, {QStringLiteral("ORVEX K7")}},
                               {headset, {QStringLiteral("ORVEX H3")}}};
        window.show();
    }
    ~overlays_test() override { entry.reset(); }

    /// Migrate All with these modules; waits for the fade-in.
    migration_overlay_fm_c *open_migration()
    {
        entry->show_migration_overlay();
        migration_overlay_fm_c *overlay = entry->migration_overlay();
        EXPECT_NE(overlay, nullptr);
        if (overlay) {
            EXPECT_TRUE(rig::wait_until([&] { return faded(overlay, 1.0); }));
        }
        return overlay;
    }
    static bool faded(overlay_form_c *overlay, double opacity)
    {
        return overlay->fade_animation()->state() == QAbstractAnimation::Stopped &&
               overlay->fade_effect()->opacity() == opacity;
    }
    static QString page(migration_overlay_base_fm_c *overlay) { return overlay->current_page()->objectName(); }
    template <class W = QAbstractButton>
    static W *child(QWidget *overlay, const char *name)
    {
        return overlay->findChild<W *>(QLatin1String(name));
    }
    void answer(bool ok, qint16 error, const QList<qint16> &types)
    {
        const int before = recorder.count(MSG_MIGRATION_REPLY);
        host.post(MSG_MIGRATION_REPLY, reply(ok, error, types));
        ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_MIGRATION_REPLY) == before + 1; }));
    }
    QList<QByteArray> payloads(u32 id) const
    {
        QList<QByteArray> found;
        for (const auto &[message, payload] : recorder.received)
            if (message == id)
                found.append(payload);
        return found;
    }
    void shoot(const char *name)
    {
        QCoreApplication::processEvents();
        const QString shot = QStringLiteral("migration_%1").arg(QLatin1String(name));
        rig::save_screenshot(window.grab(), shot);
    }

    device_host host;
    test_host_c window;
    test_settings_mgr manager;
    std::unique_ptr<device_mgr_settings_c> entry = std::make_unique<device_mgr_settings_c>(&manager);
    rig::message_recorder recorder{MSG_MIGRATION_REQUEST, MSG_MIGRATION_REPLY, MSG_MIGRATION_PROFILES,
                                   MSG_OPEN_HELP_PAGE};
};

TEST_F(overlays_test, migration_offers_the_previous_suites_devices_and_transfers_the_selected)
{
    host.modules.plug(mouse).state = 8;
    host.modules.plug(keyboard);
    host.modules.plug(headset).state = 8;
    host.modules.modules[mouse]->images = {{0, QStringLiteral(":/resource/graphic/KELVANE_Logo.png")}};
    migration_overlay_fm_c *overlay = open_migration();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(window.opacity, 0.9);

    ASSERT_EQ(overlay->tiles().size(), 2);
    EXPECT_EQ(overlay->tiles()[0]->type(), mouse);
    EXPECT_EQ(overlay->tiles()[0]->name(), QStringLiteral("ORVEX M1 Wireless"));
    EXPECT_FALSE(overlay->tiles()[0]->image().isNull());
    EXPECT_EQ(overlay->tiles()[1]->type(), headset);
    EXPECT_EQ(child<QScrollArea>(overlay, "scrollArea")->widget()->height(), 2 * 82 - 8);
    shoot("start");

    // Transfer is there while something is selected.
    auto *transfer = child(overlay, "btn_transfer");
    QTest::mouseClick(overlay->tiles()[0], Qt::LeftButton);
    QTest::mouseClick(overlay->tiles()[1], Qt::LeftButton);
    EXPECT_FALSE(transfer->isEnabled());
    QTest::mouseClick(overlay->tiles()[1], Qt::LeftButton);
    EXPECT_TRUE(transfer->isEnabled());

    transfer->click();
    EXPECT_EQ(page(overlay), QStringLiteral("tab_processing"));
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_MIGRATION_REQUEST) == 1; }));
    const request sent = read_request(payloads(MSG_MIGRATION_REQUEST)[0]);
    EXPECT_EQ(sent.direction, 0);
    EXPECT_EQ(sent.types, QList<qint16>{headset});
    ASSERT_TRUE(rig::wait_until([&] { return overlay->rotation_angle() > 0; }));
    shoot("processing");

    // The box counts as it is when the answer comes.
    child<zorvik_check_box_c>(overlay, "cb_transfer_profiles")->setChecked(true);
    answer(true, 0, {mouse, headset});
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_MIGRATION_PROFILES) == 2; }));
    EXPECT_EQ(payloads(MSG_MIGRATION_PROFILES), (QList<QByteArray>{make_payload(qint16(0), qint16(mouse), true),
                                                                   make_payload(qint16(0), qint16(headset), true)}));
    EXPECT_EQ(page(overlay), QStringLiteral("tab_final"));
    shoot("success");

    // A second later it closes without fading, and the entry lets it go.
    QPointer<migration_overlay_fm_c> watched(overlay);
    ASSERT_TRUE(rig::wait_until([&] { return watched.isNull(); }));
    EXPECT_EQ(window.top(), nullptr);
    EXPECT_EQ(entry->migration_overlay(), nullptr);
    EXPECT_EQ(recorder.count(MSG_OPEN_HELP_PAGE), 0);
    // The modules took the devices over after the answer: the settings window lists them anew.
    EXPECT_EQ(manager.refreshes, 1);
}

TEST_F(overlays_test, a_success_that_comes_while_the_migration_fades_out_still_moves_the_devices)
{
    host.modules.plug(headset).state = 8;
    migration_overlay_fm_c *overlay = open_migration();
    ASSERT_NE(overlay, nullptr);
    child(overlay, "btn_transfer")->click();
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_MIGRATION_REQUEST) == 1; }));
    QPointer<migration_overlay_fm_c> watched(overlay);
    // A slow fade-out, so that the answer surely comes while it runs.
    overlay->fade_animation()->setDuration(60000);
    child(overlay, "btn_close")->click();
    ASSERT_TRUE(overlay->is_fading_out());
    answer(true, 0, {headset});
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_MIGRATION_PROFILES) == 1; }));
    EXPECT_EQ(payloads(MSG_MIGRATION_PROFILES)[0], make_payload(qint16(0), qint16(headset), false));
    // The success page shows, but the fade-out alone closes the overlay: no close after a second.
    EXPECT_EQ(page(overlay), QStringLiteral("tab_final"));
    const auto timers = overlay->findChildren<QTimer *>();
    EXPECT_TRUE(std::none_of(timers.cbegin(), timers.cend(), [](const QTimer *timer) { return timer->isActive(); }));
    overlay->fade_animation()->setDuration(200);
    ASSERT_TRUE(rig::wait_until([&] { return watched.isNull(); }));
    EXPECT_EQ(entry->migration_overlay(), nullptr);
    EXPECT_EQ(recorder.count(MSG_MIGRATION_PROFILES), 1);
}

TEST_F(overlays_test, migration_without_devices_has_no_tiles_and_asks_for_none)
{
    host.modules.plug(keyboard);
    migration_overlay_fm_c *overlay = open_migration();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->tiles().isEmpty());
    EXPECT_EQ(child<QScrollArea>(overlay, "scrollArea")->widget()->height(), 0);
    EXPECT_TRUE(child(overlay, "btn_transfer")->isEnabled());
    child(overlay, "btn_transfer")->click();
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_MIGRATION_REQUEST) == 1; }));
    EXPECT_TRUE(read_request(payloads(MSG_MIGRATION_REQUEST)[0]).types.isEmpty());
}

TEST_F(overlays_test, migration_failures_show_their_reasons_and_try_again_asks_once_more)
{
    host.modules.plug(mouse).state = 8;
    migration_overlay_fm_c *overlay = open_migration();
    ASSERT_NE(overlay, nullptr);
    auto *description = child<QLabel>(overlay, "lb_failed_description");
    child(overlay, "btn_transfer")->click();

    const struct {
        qint16 error;
        u32 text;
    } failures[] = {{2, 285}, {3, 286}, {1, 5}, {7, 5}};
    for (const auto &failure : failures) {
        answer(false, failure.error, {});
        EXPECT_EQ(page(overlay), QStringLiteral("tab_failed")) << failure.error;
        // Error 7 keeps what the page said before.
        EXPECT_EQ(description->text(), get_translated_text(failure.text)) << failure.error;
    }
    answer(false, 2, {});
    shoot("failure");

    child(overlay, "btn_try_again")->click();
    EXPECT_EQ(page(overlay), QStringLiteral("tab_processing"));
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_MIGRATION_REQUEST) == 2; }));
    EXPECT_EQ(read_request(payloads(MSG_MIGRATION_REQUEST)[1]).types, QList<qint16>{mouse});
    // One answer is taken once, however often the page was entered.
    answer(true, 0, {mouse});
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_MIGRATION_PROFILES) >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.count(MSG_MIGRATION_PROFILES), 1);
    EXPECT_EQ(payloads(MSG_MIGRATION_PROFILES)[0], make_payload(qint16(0), qint16(mouse), false));
}

TEST_F(overlays_test, help_center_opens_the_help_page_once_the_overlay_has_gone)
{
    host.modules.plug(mouse).state = 8;
    migration_overlay_fm_c *overlay = open_migration();
    ASSERT_NE(overlay, nullptr);
    child(overlay, "btn_transfer")->click();
    answer(false, 3, {});
    QPointer<migration_overlay_fm_c> watched(overlay);
    child(overlay, "btn_help")->click();
    EXPECT_EQ(recorder.count(MSG_OPEN_HELP_PAGE), 0);
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_OPEN_HELP_PAGE) == 1; }));
    EXPECT_EQ(entry->migration_overlay(), nullptr);
    EXPECT_EQ(window.top(), nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return watched.isNull(); }));
}

TEST_F(overlays_test, escape_cancels_and_ctrl_tab_switches_no_page)
{
    host.modules.plug(mouse).state = 8;
    for (bool on_failure : {false, true}) {
        migration_overlay_fm_c *overlay = open_migration();
        ASSERT_NE(overlay, nullptr);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        if (on_failure) {
            child(overlay, "btn_transfer")->click();
            answer(false, 2, {});
        }
        const QString shown = page(overlay);
        auto *stack = child<QWidget>(overlay, "tabWidget");
        QTest::keyClick(stack, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(stack, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(page(overlay), shown);
        QTest::keyClick(overlay, Qt::Key_Escape);
        ASSERT_TRUE(rig::wait_until([&] { return entry->migration_overlay() == nullptr; }));
    }
    EXPECT_EQ(recorder.count(MSG_OPEN_HELP_PAGE), 0);
    EXPECT_EQ(recorder.count(MSG_MIGRATION_PROFILES), 0);
}

TEST_F(overlays_test, the_entry_keeps_one_overlay_of_each_kind_and_outlives_or_not)
{
    host.modules.plug(mouse).state = 8;
    host.post(MSG_SHOW_MIGRATION, {});
    ASSERT_TRUE(rig::wait_until([&] { return entry->migration_overlay() != nullptr; }));
    QPointer<migration_overlay_fm_c> first = entry->migration_overlay();
    entry->show_migration_overlay();
    entry->show_transfer_overlay(mouse);
    entry->show_transfer_overlay(keyboard);
    EXPECT_EQ(entry->migration_overlay(), first.data());
    ASSERT_NE(entry->transfer_overlay(), nullptr);
    EXPECT_EQ(entry->transfer_overlay()->type(), mouse);

    // An overlay that dies with the window is forgotten; the next request makes a new one.
    delete first.data();
    EXPECT_EQ(entry->migration_overlay(), nullptr);
    entry->show_migration_overlay();
    ASSERT_NE(entry->migration_overlay(), nullptr);

    // An entry that goes first takes its overlays with it.
    QPointer<migration_overlay_fm_c> migration = entry->migration_overlay();
    QPointer<orvex_1_transfer_overlay_fm_c> transfer = entry->transfer_overlay();
    entry.reset();
    EXPECT_TRUE(migration.isNull());
    EXPECT_TRUE(transfer.isNull());
    EXPECT_EQ(window.top(), nullptr);
}

class transfer_test : public overlays_test {
protected:
    orvex_1_transfer_overlay_fm_c *open_transfer()
    {
        host.modules.plug(mouse);
        entry->show_transfer_overlay(mouse);
        orvex_1_transfer_overlay_fm_c *overlay = entry->transfer_overlay();
        EXPECT_NE(overlay, nullptr);
        return overlay;
    }
};

TEST_F(transfer_test, hands_the_device_back_and_fades_out_after_success)
{
    orvex_1_transfer_overlay_fm_c *overlay = open_transfer();
    ASSERT_NE(overlay, nullptr);
    // Shown at once, without a fade-in.
    EXPECT_EQ(window.top(), overlay);
    EXPECT_EQ(overlay->fade_effect()->opacity(), 1.0);
    EXPECT_EQ(page(overlay), QStringLiteral("tab_start"));
    shoot("transfer_start");

    child(overlay, "btn_transfer")->click();
    EXPECT_EQ(host.modules.modules[mouse]->hides, 1);
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_MIGRATION_REQUEST) == 1; }));
    // The modules hear that the device goes back, without its profiles, before the request.
    EXPECT_EQ(recorder.ids(), (QList<u32>{MSG_MIGRATION_PROFILES, MSG_MIGRATION_REQUEST}));
    EXPECT_EQ(payloads(MSG_MIGRATION_PROFILES)[0], make_payload(qint16(1), qint16(mouse), false));
    const request sent = read_request(payloads(MSG_MIGRATION_REQUEST)[0]);
    EXPECT_EQ(sent.direction, 1);
    EXPECT_EQ(sent.types, QList<qint16>{mouse});
    ASSERT_TRUE(rig::wait_until([&] { return overlay->rotation_angle() > 0; }));
    shoot("transfer_processing");

    answer(true, 0, {keyboard, mouse});
    EXPECT_EQ(page(overlay), QStringLiteral("tab_final"));
    shoot("transfer_success");
    QPointer<orvex_1_transfer_overlay_fm_c> watched(overlay);
    ASSERT_TRUE(rig::wait_until([&] { return overlay->is_fading_out(); }));
    ASSERT_TRUE(rig::wait_until([&] { return watched.isNull(); }));
    EXPECT_EQ(entry->transfer_overlay(), nullptr);
    EXPECT_EQ(recorder.count(MSG_OPEN_HELP_PAGE), 0);
}

TEST_F(transfer_test, any_other_answer_is_a_failure)
{
    orvex_1_transfer_overlay_fm_c *overlay = open_transfer();
    ASSERT_NE(overlay, nullptr);
    auto *description = child<QLabel>(overlay, "lb_failed_description");
    child(overlay, "btn_transfer")->click();
    description->setText(QStringLiteral("before"));
    answer(false, 7, {});
    EXPECT_EQ(page(overlay), QStringLiteral("tab_failed"));
    EXPECT_EQ(description->text(), QStringLiteral("before"));
    // A success that doesn't name the device isn't one.
    for (const migration_reply &answered : {migration_reply{true, 0, {keyboard}}, migration_reply{false, 2, {}}}) {
        description->setText(QStringLiteral("before"));
        answer(answered.ok, answered.error, answered.types);
        EXPECT_EQ(page(overlay), QStringLiteral("tab_failed"));
        EXPECT_EQ(description->text(), get_translated_text(5));
    }
    shoot("transfer_failure");
    // The first failure takes the announcement back: the device stays here.
    const QByteArray back = make_payload(qint16(1), qint16(mouse), false);
    const QByteArray here = make_payload(qint16(0), qint16(mouse), false);
    EXPECT_EQ(payloads(MSG_MIGRATION_PROFILES), (QList<QByteArray>{back, here}));
    // The three buttons lie side by side, whole, inside the overlay.
    int right = 0;
    for (const char *name : {"btn_cancel_2", "btn_help", "btn_try_again"}) {
        QWidget *button = child(overlay, name);
        const QRect shown(button->mapTo(overlay, QPoint(0, 0)), button->size());
        EXPECT_TRUE(overlay->rect().contains(shown)) << name;
        EXPECT_TRUE(button->visibleRegion().boundingRect() == button->rect()) << name;
        EXPECT_GT(shown.left(), right) << name;
        right = shown.right();
    }

    // Try again asks once more, with the announcement.
    child(overlay, "btn_try_again")->click();
    ASSERT_TRUE(rig::wait_until([&] { return recorder.count(MSG_MIGRATION_REQUEST) == 2; }));
    EXPECT_EQ(payloads(MSG_MIGRATION_PROFILES), (QList<QByteArray>{back, here, back}));
    // A success that comes after the time-out announces the hand-back once more.
    answer(false, 3, {});
    answer(true, 0, {mouse});
    EXPECT_EQ(page(overlay), QStringLiteral("tab_final"));
    EXPECT_EQ(payloads(MSG_MIGRATION_PROFILES), (QList<QByteArray>{back, here, back, here, back}));
}

TEST_F(transfer_test, keep_device_closes_and_asks_nothing)
{
    orvex_1_transfer_overlay_fm_c *overlay = open_transfer();
    ASSERT_NE(overlay, nullptr);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(overlay, Qt::Key_Escape);
    ASSERT_TRUE(rig::wait_until([&] { return entry->transfer_overlay() == nullptr; }));
    EXPECT_TRUE(recorder.received.isEmpty());
    EXPECT_EQ(host.modules.modules[mouse]->hides, 0);
}

TEST(migration_reply, reads_what_is_there)
{
    const struct {
        QByteArray payload;
        migration_reply expected;
    } cases[] = {
        {reply(true, 0, {301, 401}), {true, 0, {301, 401}}},
        {reply(false, 3, {}), {false, 3, {}}},
        // Cut short: the fields read whole stay, the rest keeps its default.
        {reply(true, 0, {301, 401}).chopped(1), {true, 0, {301}}},
        {make_payload(false), {false, 0, {}}},
        {{}, {true, 0, {}}},
    };
    for (const auto &c : cases) {
        const migration_reply read = read_migration_reply(c.payload);
        EXPECT_EQ(read.ok, c.expected.ok);
        EXPECT_EQ(read.error, c.expected.error);
        EXPECT_EQ(read.types, c.expected.types);
    }
}

} // namespace
