// The general page's values across starts of the real kernel, and its autostart entry.
#include "settings/settings_fixture.h"

#include "platform/autostart.h"
#include "rig/files.h"
#include "rig/message_recorder.h"
#include "settings/general_settings.h"
#include "settings/general_settings_fm.h"
#include "shared/message_ids.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/lists/zorvik_combobox.h"
#include "widgets/toggles/zorvik_switch_box.h"

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace {

const QString entry_file_name = QStringLiteral("/autostart/kelvane-orvex-ii.desktop");

QString entry_file()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + entry_file_name;
}

class general_settings : public settings_fixture {
protected:
    void SetUp() override
    {
        QFile::remove(entry_file());
        settings_fixture::SetUp();
    }
    void restart()
    {
        kernel_fixture::TearDown();
        settings_fixture::SetUp();
    }
    general_settings_c *entry() const { return static_cast<general_settings_c *>(manager->find_page(0)); }
    general_settings_fm_c *form()
    {
        if (!open(0))
            return nullptr;
        return entry()->form();
    }
    /// Toggles a switch as a click does.
    static void click(zorvik_switch_box_c *box)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &press);
    }
    bool usage(const char *key) const
    {
        QByteArray bytes;
        EXPECT_TRUE(entry()->get(QString::fromLatin1(key), bytes)) << key;
        QDataStream stream(bytes);
        bool value = false;
        stream >> value;
        return value;
    }
};

} // namespace

TEST_F(general_settings, the_four_switches_and_the_language_survive_a_restart)
{
    general_settings_fm_c *page = form();
    ASSERT_TRUE(page);
    EXPECT_FALSE(entry()->auto_start()) << "no autostart entry yet";
    EXPECT_EQ(page->language_box()->currentData().toInt(), 0);

    rig::message_recorder messages({MSG_AUTO_UPDATE_SETTING_CHANGED});
    click(page->auto_start_switch());
    click(page->show_notify_switch());
    click(page->auto_search_switch());
    click(page->auto_download_switch());
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_AUTO_UPDATE_SETTING_CHANGED) == 4; }));
    page->language_box()->setCurrentIndex(page->language_box()->findData(4));
    ASSERT_EQ(kernel->language(), 4);

    EXPECT_TRUE(entry()->auto_start());
    EXPECT_TRUE(QFile::exists(entry_file()));
    EXPECT_EQ(platform::autostart_command(general_settings_c::autostart_name), general_settings_c::autostart_command());

    restart();
    EXPECT_TRUE(entry()->auto_start());
    EXPECT_FALSE(entry()->show_notify());
    EXPECT_FALSE(entry()->auto_search());
    EXPECT_TRUE(entry()->auto_download());
    EXPECT_EQ(kernel->language(), 4);
    EXPECT_FALSE(usage("ShowNotify"));
    EXPECT_TRUE(usage("AutoDownload"));
    QByteArray unused;
    EXPECT_FALSE(entry()->get(QStringLiteral("Language"), unused));
    page = form();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->language_box()->currentData().toInt(), 4);
    EXPECT_TRUE(page->auto_start_switch()->is_checked());
    EXPECT_FALSE(page->auto_search_switch()->is_checked());
    shoot(QStringLiteral("general_german"));

    click(page->auto_start_switch());
    EXPECT_FALSE(entry()->auto_start());
    restart();
    EXPECT_FALSE(entry()->auto_start()) << "the entry switched off stays off";
}

TEST_F(general_settings, autostart_follows_the_entry_even_without_the_settings_file)
{
    ASSERT_TRUE(
        platform::set_autostart(general_settings_c::autostart_name, general_settings_c::autostart_command(), true));
    QFile::remove(general_settings_path());
    restart();
    EXPECT_TRUE(entry()->auto_start());
    ASSERT_TRUE(
        platform::set_autostart(general_settings_c::autostart_name, {"/elsewhere/Kelvane Orvex II", "0"}, true));
    QFile::remove(general_settings_path());
    restart();
    EXPECT_FALSE(entry()->auto_start()) << "another program's entry";
}

TEST_F(general_settings, a_failed_autostart_write_puts_the_switch_back)
{
    general_settings_fm_c *page = form();
    ASSERT_TRUE(page);
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(rig::write_file(folder, "not a folder"));
    rig::message_recorder messages({MSG_AUTO_UPDATE_SETTING_CHANGED});
    click(page->auto_start_switch());
    EXPECT_FALSE(entry()->auto_start());
    EXPECT_FALSE(page->auto_start_switch()->is_checked());
    QFile::remove(folder);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.count(MSG_AUTO_UPDATE_SETTING_CHANGED), 0) << "nothing changed, nothing is told";
}

TEST_F(general_settings, a_language_that_the_list_does_not_offer_leaves_every_offered_one_to_choose)
{
    kernel->set_language(3);
    general_settings_fm_c *page = form();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->language_box()->currentIndex(), -1);
    page->language_box()->setCurrentIndex(0);
    EXPECT_EQ(kernel->language(), 0) << "English can be chosen";
}

TEST_F(general_settings, every_section_has_its_named_title_bar_info_button_and_rows)
{
    general_settings_fm_c *page = form();
    ASSERT_TRUE(page);
    // Section widget, title bar, title label, info area, info button, then the section's row labels.
    const std::vector<std::vector<const char *>> sections = {
        {"wg_updates", "wg_updates_title", "lb_updates", "wg_updates_info", "btn_info_updates", "lb_auto_download",
         "lb_auto_search"},
        {"wg_language", "wg_language_title", "lb_language", "wg_language_info", "btn_info_language",
         "lb_select_language"},
        {"wg_autostart", "wg_autostart_title", "lb_app_settings", "wg_app_settings_info", "btn_info_app_settings",
         "lb_autostart_orvex"},
        {"wg_notification", "wg_notify_title", "lb_notify", "wg_notify_info", "btn_info_notify", "lb_show_notify"},
        {"wg_eula_panel", "wg_eula_title", "lb_eula", "wg_eula_info", "btn_info_eula", "lb_download_eula"},
    };
    for (const auto &names : sections) {
        auto *section = page->findChild<QWidget *>(QString::fromLatin1(names[0]));
        ASSERT_TRUE(section) << names[0];
        for (std::size_t i = 1; i < names.size(); ++i)
            EXPECT_TRUE(section->findChild<QWidget *>(QString::fromLatin1(names[i]))) << names[0] << " " << names[i];
        auto *title = section->findChild<QLabel *>(QString::fromLatin1(names[2]));
        ASSERT_TRUE(title);
        EXPECT_FALSE(title->text().isEmpty()) << names[2];
        EXPECT_EQ(title->parentWidget()->objectName(), QString::fromLatin1(names[1]));
    }
}

TEST_F(general_settings, the_stored_last_search_shows_until_this_run_has_searched)
{
    QDateTime stored(QDate(2026, 3, 4), QTime(17, 5));
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_4);
        stream << stored;
    }
    settings_file(general_settings_path()).set_value({}, QStringLiteral("LastSearch"), bytes);
    general_settings_fm_c *page = form();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->last_search_label()->text().contains(QStringLiteral("03/04/2026 - 5:05 pm")))
        << page->last_search_label()->text().toStdString();
}

TEST_F(general_settings, a_search_that_never_starts_gives_the_button_back_without_message_1)
{
    general_settings_fm_c *page = form();
    ASSERT_TRUE(page);
    rig::message_recorder messages({MSG_UPDATE_SEARCH_FINISHED});
    page->search_button()->click();
    EXPECT_FALSE(page->search_button()->isEnabled());
    ASSERT_TRUE(rig::wait_until([&] { return page->search_button()->isEnabled(); }))
        << "no content server: the search ends at once";
    EXPECT_EQ(messages.count(MSG_UPDATE_SEARCH_FINISHED), 0);
}

TEST_F(general_settings, a_log_out_while_the_licence_export_asks_for_its_file_leaves_the_program_whole)
{
    QPointer<general_settings_fm_c> page = form();
    ASSERT_TRUE(page);
    auto *button = page->findChild<zorvik_button_c *>(QStringLiteral("btn_download_eula"));
    ASSERT_TRUE(button);
    // The log-out comes while the dialog runs its own loop: the kernel closes the main window,
    // and the page goes with it.
    bool logged_out = false;
    QTimer log_out;
    QObject::connect(&log_out, &QTimer::timeout, [&] {
        auto *dialog = page ? page->findChild<QFileDialog *>() : nullptr;
        if (!dialog || !dialog->isVisible())
            return;
        log_out.stop();
        logged_out = true;
        kernel->close_main_window();
    });
    log_out.start(10);
    button->click();
    ASSERT_TRUE(rig::wait_until([&] { return logged_out && !page && !kernel->has_main_window(); }));
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QFileDialog *>(widget) && widget->isVisible()) << "the dialog went with its page";

    // The program goes on: the main window opens again, and so does the page.
    kernel->show_main_window();
    kernel->main_form()->resize(1200, 768);
    manager = static_cast<general_settings_mgr_c *>(kernel->general_settings_mgr());
    ASSERT_TRUE(manager);
    EXPECT_TRUE(form());
}
