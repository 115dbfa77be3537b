// The help page over the real kernel: the FAQ that the FAQ client stored, and a support request
// that arrives at the loopback server.
#include "rig/plugged_devices.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "server/help/faq.h"
#include "server/help/help_fixture.h"
#include "settings/general_settings_mgr.h"
#include "settings/general_settings_mgr_fm.h"
#include "settings/help/faq_item_fm.h"
#include "settings/help/file_upload_fm.h"
#include "settings/help/help_settings.h"
#include "settings/help/help_settings_fm.h"
#include "settings/help/help_texts.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/lists/zorvik_combobox.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const QString form_en = QStringLiteral("/orvex2/support/form/en");

QJsonArray questions(int count, const QString &prefix)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{QStringLiteral("Tags"), QStringLiteral("t")},
                                {QStringLiteral("Title"), QStringLiteral("%1 %2").arg(prefix).arg(i)},
                                {QStringLiteral("Answer"), QStringLiteral("<p>See <a href=\"https://example.com/%1\">"
                                                                          "the guide</a></p>")
                                                               .arg(i)}});
    return list;
}

class help_page : public help_fixture {
protected:
    void SetUp() override
    {
        QDir(faq_dir()).removeRecursively();
        help_fixture::SetUp();
        kernel->show_main_window();
        kernel->main_form()->resize(1200, 768);
        manager = static_cast<general_settings_mgr_c *>(kernel->general_settings_mgr());
        ASSERT_TRUE(manager);
    }

    help_settings_fm_c *open()
    {
        kernel->message_center()->post(MSG_OPEN_HELP_PAGE, {});
        auto *entry = static_cast<help_settings_c *>(manager->find_page(2));
        EXPECT_TRUE(rig::wait_until(
            [&] { return entry->form() && entry->form()->isVisible() && !manager->window()->is_fading(); }));
        return entry->form();
    }
    void shoot_form(QWidget *form, const QString &name)
    {
        QCoreApplication::processEvents();
        const QString shot = QStringLiteral("settings_%1").arg(name);
        // The form is transparent: it is laid on the window's dark background.
        QPixmap picture(form->size());
        picture.fill(QColor(24, 27, 33));
        form->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        rig::save_screenshot(picture, shot);
    }
    void shoot(const QString &name)
    {
        QCoreApplication::processEvents();
        const QString shot = QStringLiteral("settings_%1").arg(name);
        rig::save_screenshot(kernel->main_form()->grab(), shot);
    }
    QStringList shown_questions(help_settings_fm_c *form) const
    {
        QStringList titles;
        for (faq_item_fm_c *item : form->faq_items())
            titles.append(item->title_label()->text());
        return titles;
    }

    general_settings_mgr_c *manager = nullptr;
};

/// The help page with a simulated mouse and keyboard plugged in.
class help_page_with_devices : public help_page {
protected:
    void SetUp() override
    {
        simulator = rig::plug_simulated_devices("devices.sock", {"mouse", "keyboard"});
        ASSERT_NE(simulator, nullptr);
        help_page::SetUp();
    }
    void TearDown() override
    {
        help_page::TearDown();
        qunsetenv("ORVEX_SIMULATED_DEVICES");
        simulator.reset();
    }

    std::unique_ptr<rig::device_simulator> simulator;
};

} // namespace

TEST_F(help_page, shows_the_faq_of_each_product_in_the_order_of_its_numbers)
{
    const QJsonObject reply{
        {QStringLiteral("Software"),
         QJsonArray{QJsonObject{{QStringLiteral("Id"), 319},
                                {QStringLiteral("Name"), QStringLiteral("Orvex II")},
                                {QStringLiteral("Faq"), questions(12, QStringLiteral("Suite"))}}}},
        {QStringLiteral("Products"),
         QJsonObject{{QStringLiteral("3a17"),
                      QJsonArray{QJsonObject{{QStringLiteral("Id"), 57},
                                             {QStringLiteral("Name"), QStringLiteral("Sim mouse")},
                                             {QStringLiteral("Pid"), QStringLiteral("1001")},
                                             {QStringLiteral("Faq"), questions(2, QStringLiteral("Mouse"))}}}}}}};
    ASSERT_TRUE(kernel->faq()->store_reply(reply));
    help_settings_fm_c *form = open();
    ASSERT_TRUE(form);
    ASSERT_GE(form->faq_products()->count(), 2) << "the suite and the mouse";
    EXPECT_TRUE(form->faq_products()->isVisible());
    EXPECT_EQ(form->shown_faq_type(), 1);
    const QStringList suite = shown_questions(form);
    ASSERT_EQ(suite.size(), 12);
    EXPECT_EQ(suite[2], QLatin1String("Suite 2"));
    EXPECT_EQ(suite[10], QLatin1String("Suite 10")) << "10 comes after 9";
    EXPECT_TRUE(form->faq_items()[0]->answer_label()->text().contains(QStringLiteral("4DFCE4")));

    form->faq_items()[0]->title_label()->setFocus();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(form->faq_items()[0]->title_label(), &release);
    EXPECT_TRUE(form->faq_items()[0]->expanded());
    ASSERT_TRUE(
        rig::wait_until([&] { return form->faq_items()[0]->height() == form->faq_items()[0]->target_height(); }));
    shoot(QStringLiteral("help_faq"));
    // The next click folds it again, however long after the first it comes: here once the entry
    // has settled its height after the last resize.
    const int unfolded = form->faq_items()[0]->height();
    auto *settle = form->faq_items()[0]->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(settle);
    ASSERT_TRUE(rig::wait_until([&] { return !settle->isActive(); }));
    QCoreApplication::sendEvent(form->faq_items()[0]->title_label(), &release);
    EXPECT_FALSE(form->faq_items()[0]->expanded());
    ASSERT_TRUE(rig::wait_until([&] {
        return form->faq_items()[0]->height() == form->faq_items()[0]->title_label()->height();
    })) << form->faq_items()[0]->height();
    EXPECT_LT(form->faq_items()[0]->height(), unfolded);
    ASSERT_TRUE(
        rig::wait_until([&] { return form->faq_items()[0]->height() == form->faq_items()[0]->target_height(); }));

    const int mouse = [&] {
        for (int i = 0; i < form->faq_products()->count(); ++i)
            if (form->faq_products()->itemData(i).toInt() != 1)
                return i;
        return -1;
    }();
    ASSERT_GE(mouse, 0);
    form->faq_products()->setCurrentIndex(mouse);
    EXPECT_EQ(shown_questions(form), (QStringList{QStringLiteral("Mouse 0"), QStringLiteral("Mouse 1")}));

    // New questions arrive while the mouse's are read: the list chooses the suite again, and its
    // questions are the ones shown.
    kernel->message_center()->post(MSG_FAQ_UPDATED, {});
    ASSERT_TRUE(rig::wait_until([&] { return form->shown_faq_type() == 1; }));
    EXPECT_EQ(form->faq_products()->currentData().toInt(), 1);
    EXPECT_EQ(shown_questions(form).size(), 12);

    // The same while the page is hidden: it opens again with the suite's questions.
    form->faq_products()->setCurrentIndex(mouse);
    ASSERT_EQ(form->shown_faq_type(), form->faq_products()->itemData(mouse).toInt());
    manager->find_page(2)->close_form();
    ASSERT_FALSE(form->isVisible());
    kernel->message_center()->post(MSG_FAQ_UPDATED, {});
    ASSERT_TRUE(rig::wait_until([&] { return form->shown_faq_type() == 1; }));
    EXPECT_EQ(open(), form);
    EXPECT_EQ(form->faq_products()->currentData().toInt(), 1);
    EXPECT_EQ(shown_questions(form).size(), 12);
}

TEST_F(help_page, without_product_folders_the_questions_in_the_faq_folder_show_under_an_empty_product_row)
{
    settings_file loose(faq_dir() + get_faq_file_language(0) + QStringLiteral(".ini"));
    loose.set_value(QStringLiteral("00"), QStringLiteral("Title"), QStringLiteral("Loose question"));
    loose.set_value(QStringLiteral("00"), QStringLiteral("Answer"), QStringLiteral("Loose answer"));
    ASSERT_TRUE(loose.sync());
    help_settings_fm_c *form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->faq_products()->count(), 0);
    EXPECT_TRUE(form->faq_products()->isVisible());
    EXPECT_TRUE(form->findChild<QLabel *>(QStringLiteral("lb_product"))->isVisible());
    EXPECT_EQ(shown_questions(form), QStringList{QStringLiteral("Loose question")});
    EXPECT_EQ(form->shown_faq_type(), 1);
}

TEST_F(help_page, a_faq_file_named_in_other_case_is_shown_and_written_in_place)
{
    auto reply = [](int count) {
        return QJsonObject{
            {QStringLiteral("Software"),
             QJsonArray{QJsonObject{{QStringLiteral("Id"), 319},
                                    {QStringLiteral("Name"), QStringLiteral("Orvex II")},
                                    {QStringLiteral("Faq"), questions(count, QStringLiteral("Suite"))}}}},
            {QStringLiteral("Products"), QJsonObject{}}};
    };
    ASSERT_TRUE(kernel->faq()->store_reply(reply(1)));
    const QStringList stored = QDir(faq_dir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(stored.size(), 1);
    const QString folder = faq_dir() + stored[0] + u'/';
    const QString name = get_faq_file_language(0) + QStringLiteral(".ini");
    ASSERT_TRUE(QFile::rename(folder + name, folder + name.toUpper()));
    ASSERT_TRUE(kernel->faq()->store_reply(reply(3)));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{name.toUpper()}) << "no second file";
    help_settings_fm_c *form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(shown_questions(form),
              (QStringList{QStringLiteral("Suite 0"), QStringLiteral("Suite 1"), QStringLiteral("Suite 2")}));
}

TEST_F(help_page, sections_take_the_heights_of_their_parts)
{
    const QJsonObject reply{{QStringLiteral("Software"),
                             QJsonArray{QJsonObject{{QStringLiteral("Id"), 319},
                                                    {QStringLiteral("Name"), QStringLiteral("Orvex II")},
                                                    {QStringLiteral("Faq"), questions(3, QStringLiteral("Suite"))}}}},
                            {QStringLiteral("Products"), QJsonObject{}}};
    ASSERT_TRUE(kernel->faq()->store_reply(reply));
    help_settings_fm_c *form = open();
    ASSERT_TRUE(form);
    ASSERT_EQ(form->faq_items().size(), 3);
    auto items_height = [&] {
        int sum = 0;
        for (faq_item_fm_c *item : form->faq_items())
            sum += item->target_height();
        return sum;
    };
    auto *description = form->findChild<QLabel *>(QStringLiteral("lb_faq_description"));
    auto *send_area = form->findChild<QWidget *>(QStringLiteral("wg_send_content"));
    auto *uploads = form->findChild<QWidget *>(QStringLiteral("wg_upload_files"));
    auto *support = form->findChild<QWidget *>(QStringLiteral("wg_support"));
    ASSERT_TRUE(description && send_area && uploads && support);
    // Title bar, gap, introduction, gap, product row and the questions; then the gap between the sections.
    auto *entry = manager->find_page(2);
    const auto faq_span = [&] { return entry->get_section_position(1) - entry->get_section_position(0); };
    ASSERT_TRUE(rig::wait_until([&] {
        return faq_span() == 56 + 32 + description->height() + 24 + 103 + items_height() + 80;
    })) << faq_span()
        << " " << description->height() << " " << items_height();
    EXPECT_EQ(support->height(), 56 + 32 + send_area->height() + 400 + uploads->height() + 30);
    EXPECT_EQ(form->height(), support->mapTo(form, QPoint(0, support->height())).y() - entry->get_section_position(0));

    // A separator lies between the message and the attachments, and another above the send area.
    QList<int> lines;
    for (QWidget *line : form->findChildren<QWidget *>(QStringLiteral("separator_line")))
        lines.append(line->mapTo(form, QPoint()).y());
    std::sort(lines.begin(), lines.end());
    ASSERT_EQ(lines.size(), 2);
    const auto top = [&](QWidget *widget) { return widget->mapTo(form, QPoint()).y(); };
    EXPECT_GT(lines[0], top(form->message_edit()) + form->message_edit()->height());
    EXPECT_LT(lines[0], top(uploads));
    EXPECT_GT(lines[1], top(uploads) + uploads->height());
    EXPECT_LT(lines[1], top(send_area));
    shoot_form(form, QStringLiteral("help_sections"));
}

TEST_F(help_page, after_a_language_change_send_keeps_its_wider_width_at_the_right)
{
    help_settings_fm_c *form = open();
    ASSERT_TRUE(form);
    kernel->set_language(5);
    ASSERT_EQ(form->send_button()->text(), QStringLiteral("Envoyer"));
    const int text = QFontMetrics(form->send_button()->font()).horizontalAdvance(form->send_button()->text());
    EXPECT_EQ(form->send_button()->width(), text + 60);
    auto *send_area = form->findChild<QWidget *>(QStringLiteral("wg_send_content"));
    EXPECT_EQ(form->send_button()->geometry().right() + 1, send_area->width());
    kernel->set_language(0);
}

TEST_F(help_page, a_request_with_an_attachment_and_logs_arrives_and_a_failed_one_keeps_the_message)
{
    help_settings_fm_c *form = open();
    ASSERT_TRUE(form);
    ASSERT_GE(form->support_products()->count(), 1);
    EXPECT_EQ(form->support_products()->itemData(form->support_products()->count() - 1).toInt(), 1)
        << "the suite is the last subject";
    const QString attachment = data_dir() + QStringLiteral("attachments/shot.png");
    ASSERT_TRUE(rig::write_file(attachment, "PNG"));
    form->attachments()->add_files({attachment, attachment});
    EXPECT_EQ(form->attachments()->file_paths(), QStringList{attachment});

    form->name_edit()->setText(QStringLiteral("A"));
    form->email_edit()->setText(QStringLiteral("ada@example.com"));
    form->message_edit()->setPlainText(QStringLiteral("It blinks"));
    EXPECT_FALSE(form->send_button()->isEnabled()) << "a one-letter name";
    form->name_edit()->setText(QStringLiteral("Ada"));
    ASSERT_TRUE(form->send_button()->isEnabled());
    form->logs_box()->setChecked(true);
    shoot(QStringLiteral("help_support"));

    help_server().route(QStringLiteral("POST"), form_en, plain(QStringLiteral("{\"ok\":true}")));
    const int before = help_server().requests(form_en).size();
    form->send_button()->click();
    EXPECT_TRUE(rig::wait_until([&] { return form->sending_shown(); }));
    ASSERT_TRUE(wait_for_request(form_en, before));
    const auto request = help_server().requests(form_en).value(before);
    bool attached = false;
    for (const auto &part : request.parts)
        attached = attached || (part.filename == attachment && part.data == "PNG");
    EXPECT_TRUE(attached);
    EXPECT_FALSE(request.named_part(QStringLiteral("Log")).data.isEmpty()) << "the logs came along";
    ASSERT_TRUE(rig::wait_until([&] { return form->message_edit()->toPlainText().isEmpty(); }, 60000))
        << "a request that arrived clears the message";
    EXPECT_FALSE(form->sending_shown());
    EXPECT_FALSE(form->send_button()->isEnabled());

    help_server().route(QStringLiteral("POST"), form_en, plain(QStringLiteral("no"), 500));
    form->message_edit()->setPlainText(QStringLiteral("Again"));
    form->logs_box()->setChecked(false);
    const int failed_before = help_server().requests(form_en).size();
    form->send_button()->click();
    ASSERT_TRUE(wait_for_request(form_en, failed_before));
    ASSERT_TRUE(rig::wait_until([&] { return !kernel->support()->is_busy(); }, 60000));
    ASSERT_TRUE(rig::wait_until([&] { return !form->sending_shown(); })) << "the Send button comes back";
    EXPECT_EQ(form->message_edit()->toPlainText(), QLatin1String("Again"));
    EXPECT_TRUE(form->send_button()->isEnabled());
}

TEST(help_texts, addresses_links_and_groups)
{
    const std::pair<const char *, bool> addresses[] = {
        {"ada@example.com", true},
        {"a.b@example.com", true},
        {"1ada@example.com", false},
        {"ada@example", false},
        {"ada.b@example", false},
        {"ada@example.", false},
        {"", false},
    };
    for (const auto &[address, valid] : addresses)
        EXPECT_EQ(is_valid_email(QString::fromLatin1(address)), valid) << address;

    const QColor colour(0x4D, 0xFC, 0xE4);
    EXPECT_EQ(colour_links(
                  QStringLiteral("<a href=\"https://a\">A</a> and <a href=\"https://b\" style=\"color:#123456\">B</a>"),
                  colour),
              QStringLiteral("<a href=\"https://a\"><span style=\"color:#4DFCE4\">A</span></a> and "
                             "<a href=\"https://b\" style=\"color:#4DFCE4\">B</a>"));
    // A link whose opening tag never closes stays as it is, and the links after it are still coloured.
    EXPECT_EQ(
        colour_links(QStringLiteral("<a href=\"https://a\">A</a><a href=https://b>B</a>"
                                    "<a href=\"https://c\" style=\"color:#123456>C</a><a href=\"https://d\">D</a>"),
                     colour),
        QStringLiteral("<a href=\"https://a\"><span style=\"color:#4DFCE4\">A</span></a><a href=https://b>B</a>"
                       "<a href=\"https://c\" style=\"color:#123456>C</a>"
                       "<a href=\"https://d\"><span style=\"color:#4DFCE4\">D</span></a>"));

    EXPECT_EQ(faq_group_order({QStringLiteral("100"), QStringLiteral("11"), QStringLiteral("02"), QStringLiteral("x")}),
              (QStringList{QStringLiteral("02"), QStringLiteral("11"), QStringLiteral("100"), QStringLiteral("x")}));

    for (const char *link : {"https://example.com", "http://example.com", "mailto:help@example.com"})
        EXPECT_TRUE(may_open_link(QUrl(QString::fromLatin1(link)))) << link;
    for (const char *link : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "relative/path"})
        EXPECT_FALSE(may_open_link(QUrl(QString::fromLatin1(link)))) << link;
}

TEST(faq_entry, is_at_least_56_high_however_low_its_title)
{
    faq_item_fm_c entry(nullptr, nullptr);
    entry.set_title(QStringLiteral("Pairing"));
    entry.set_answer(QStringLiteral("Hold the button."));
    // A title font lower than the suite's own, as another language's font may be; without a
    // language manager the entry keeps it.
    QFont low = entry.title_label()->font();
    low.setPixelSize(6);
    entry.title_label()->setFont(low);
    entry.resize(400, 100);
    entry.show();
    auto settled = [&] { return entry.minimumHeight() == entry.maximumHeight(); };
    ASSERT_TRUE(rig::wait_until(settled));
    ASSERT_LT(entry.title_label()->height(), 56) << "the title stays lower than the entry";
    EXPECT_EQ(entry.target_height(), 56);
    EXPECT_EQ(entry.height(), 56);

    // Unfolded and folded again, it comes back to the same height and no lower on the way.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(entry.title_label(), &release);
    ASSERT_TRUE(rig::wait_until([&] { return entry.height() == entry.target_height(); }));
    EXPECT_GT(entry.height(), 56);
    QCoreApplication::sendEvent(entry.title_label(), &release);
    int lowest = entry.height();
    ASSERT_TRUE(rig::wait_until([&] {
        lowest = std::min(lowest, entry.height());
        return !entry.expanded() && entry.height() == entry.target_height();
    }));
    EXPECT_EQ(lowest, 56);
}

TEST(attachments, drops_are_limited_by_suffix_size_and_count)
{
    QTemporaryDir folder;
    auto file = [&](const QString &name, qint64 size) {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.resize(size);
        return QUrl::fromLocalFile(path);
    };
    file_upload_fm_c list(nullptr);
    const QUrl exact = file(QStringLiteral("exact.png"), file_upload_fm_c::max_file_size);
    EXPECT_TRUE(list.accepts_drop({exact}));
    EXPECT_FALSE(list.accepts_drop({file(QStringLiteral("big.png"), file_upload_fm_c::max_file_size + 1)}));
    EXPECT_FALSE(list.accepts_drop({file(QStringLiteral("photo.JPG"), 10)})) << "the suffix as it is written";
    EXPECT_FALSE(list.accepts_drop({QUrl(QStringLiteral("https://example.com/a.png"))}));
    EXPECT_FALSE(list.accepts_drop({}));
    QStringList four;
    for (int i = 0; i < 4; ++i)
        four.append(file(QStringLiteral("%1.txt").arg(i), 1).toLocalFile());
    list.add_files(four);
    EXPECT_FALSE(list.accepts_drop({exact, QUrl::fromLocalFile(four.first())})) << "six files in all";
    EXPECT_TRUE(list.accepts_drop({exact}));

    list.request_remove(four.first());
    EXPECT_EQ(list.file_paths().size(), 4) << "a removal waits for its event";
    QCoreApplication::sendPostedEvents(&list, file_upload_fm_c::remove_event);
    EXPECT_EQ(list.file_paths().size(), 3);
}

TEST(attachments, the_list_may_go_while_its_file_dialog_is_open)
{
    QPointer<file_upload_fm_c> list = new file_upload_fm_c(nullptr);
    list->show();
    QPointer<QFileDialog> seen;
    // The dialog runs its own loop: the list goes from inside it, as the settings window would.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (list && (seen = list->findChild<QFileDialog *>()) && seen->isVisible()) {
            closer.stop();
            delete list.data();
        }
    });
    closer.start();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(list->drop_area(), &release);
    EXPECT_TRUE(rig::wait_until([&] { return list.isNull(); })) << "the dialog opened";
    EXPECT_TRUE(seen.isNull()) << "the dialog went with the list";
    delete list.data();
}

TEST_F(help_page_with_devices, each_connected_product_is_one_subject_and_the_suite_the_last)
{
    ASSERT_TRUE(rig::wait_until([] {
        auto *modules = service<module_mgr_i>();
        return modules && modules->loaded_types().size() == 2;
    }));
    help_settings_fm_c *form = open();
    ASSERT_TRUE(form);
    QList<int> subjects;
    for (int i = 0; i < form->support_products()->count(); ++i)
        subjects.append(form->support_products()->itemData(i).toInt());
    // The connected mouse and keyboard first, in the order they arrived, then the installed devices that are
    // not connected (the headset, the receiver, the gamepad and the travel mouse of the sample module), and the
    // suite last.
    ASSERT_EQ(subjects.size(), 7);
    EXPECT_EQ((QSet<int>{subjects[0], subjects[1]}), (QSet<int>{301, 302}));
    EXPECT_EQ(subjects.mid(2), (QList<int>{303, 305, 307, 308, 1}));
    EXPECT_EQ(form->support_products()->itemText(3), QLatin1String("Orvex Sim Wireless Receiver"))
        << "a subject is named by the product's support name";
}
