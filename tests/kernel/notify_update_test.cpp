// The notice of an update while the main window is closed: its two modes, where it shows, how it
// leaves, and its action.
#include "kernel/kernel_fixture.h"
#include "kernel/tray/notify_update_fm.h"
#include "rig/message_recorder.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"

#include <QDir>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

class update_notice : public kernel_fixture {
protected:
    update_notice() : kernel_fixture(true) {}

    QString title() const { return kernel->update_notice()->findChild<QLabel *>(QStringLiteral("lb_title"))->text(); }
    QPushButton *action() const
    {
        return kernel->update_notice()->findChild<QPushButton *>(QStringLiteral("btn_notification_action"));
    }
};

TEST_F(update_notice, each_notice_shows_its_own_mode_in_the_screens_corner)
{
    update_notice_i *notices = kernel;
    ASSERT_FALSE(kernel->has_main_window());
    notices->show_update_notice(true);
    notify_update_fm *notice = kernel->update_notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->is_offer());
    EXPECT_EQ(title(), get_translated_text(1099));
    EXPECT_EQ(action()->text(), get_translated_text(1097));
    EXPECT_TRUE(action()->styleSheet().contains(QLatin1String("icons/download.png")));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(notice->frameGeometry().bottomRight(), available.bottomRight());

    // A finished download, and then a newer update that is only offered: each says its own.
    const QList<std::pair<bool, u32>> rows{{false, 127}, {true, 1099}, {false, 127}};
    for (const auto &[offer, text] : rows) {
        notices->show_update_notice(offer);
        EXPECT_EQ(kernel->update_notice(), notice) << "one notice for the whole run";
        EXPECT_EQ(notice->is_offer(), offer);
        EXPECT_EQ(title(), get_translated_text(text));
    }
    EXPECT_EQ(action()->text(), get_translated_text(1098));

    rig::save_screenshot(notice->grab(), QStringLiteral("update_notice"));
}

TEST_F(update_notice, it_leaves_by_itself_unless_the_pointer_rests_on_it)
{
    kernel->show_update_notice(true);
    notify_update_fm *notice = kernel->update_notice();
    ASSERT_TRUE(notice->hide_pending());
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(notice, &enter);
    EXPECT_FALSE(notice->hide_pending());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(notice, &leave);
    EXPECT_TRUE(notice->hide_pending());
    EXPECT_TRUE(rig::wait_until([&] { return !notice->isVisible(); }, notify_update_fm::hide_delay_ms * 4));
}

TEST_F(update_notice, its_action_opens_the_settings_and_an_open_window_gets_no_notice)
{
    kernel->show_update_notice(true);
    notify_update_fm *notice = kernel->update_notice();
    rig::message_recorder messages({MSG_SHOW_MAIN_WINDOW});
    action()->click();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(kernel->has_main_window());
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_SHOW_MAIN_WINDOW) == 1; }));

    kernel->show_update_notice(false);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(notice->is_offer()) << "the notice is left as it was";
}

}
