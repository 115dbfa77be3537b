// The overlays in a host of the test's own: fades, answers, reports to the owner and lifetimes.
#include "rig/wait.h"
#include "widgets/overlays/test_host.h"

#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_solid_button.h"
#include "widgets/overlays/confirm_overlay_fm.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/overlays/validate_name_overlay_fm.h"
#include "widgets/overlays/wait_overlay_fm.h"
#include "widgets/overlays/warning_overlay_fm.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

/// Owns one overlay at a time as the suite's owners do, and writes down what it is told.
struct recording_owner : confirm_overlay_fm_owner_i,
                         warning_overlay_owner_i,
                         wait_overlay_owner_i,
                         validate_name_overlay_fm_owner_i {
    explicit recording_owner(host_kernel_c *kernel) : kernel(kernel) {}

    void on_confirm_overlay_close(confirm_overlay_fm_c *overlay, bool confirmed) override
    {
        note(QStringLiteral("confirm %1").arg(confirmed));
        forget(overlay);
    }
    void on_warning_overlay_close(warning_overlay_fm_c *overlay) override
    {
        note(QStringLiteral("warning"));
        forget(overlay);
    }
    void on_wait_overlay_close() override
    {
        note(QStringLiteral("wait"));
        forget(held);
    }
    void validate_name(QString name, bool &valid, QString &hint) override
    {
        valid = !taken.contains(name);
        if (!valid)
            hint = QStringLiteral("Name already exists");
    }
    void on_validate_name_overlay_close(validate_name_overlay_fm_c *overlay) override
    {
        if (overlay == held)
            note(QStringLiteral("rename %1 %2").arg(overlay->is_accepted()).arg(overlay->name()));
        forget(overlay);
    }

    void note(const QString &what)
    {
        // The owner hears of a close before the host takes the form away.
        const bool still_top = kernel->host && kernel->host->top() == held;
        reports.push_back(what + (still_top ? QString() : QStringLiteral(" (after close)")));
    }
    void forget(QWidget *overlay)
    {
        if (overlay && overlay == held) {
            if (delete_at_once)
                delete held.data();
            else
                held->deleteLater();
            held = nullptr;
        }
    }

    host_kernel_c *kernel;
    QPointer<QWidget> held;
    QStringList taken{QStringLiteral("Taken")};
    bool delete_at_once = false;
    std::vector<QString> reports;
};

}

class overlays : public ::testing::Test {
protected:
    host_kernel_c kernel;
    test_host_c *host_ptr = nullptr;
    recording_owner owner{&kernel};

    template <class F>
    F *hold(F *form)
    {
        owner.held = form;
        return form;
    }
    test_host_c *host()
    {
        host_ptr = kernel.host.get();
        return host_ptr;
    }
    bool shown(QWidget *form) { return host() && host()->top() == form && form->isVisible(); }
    static double opacity(overlay_form_c *form) { return form->fade_effect()->opacity(); }
    static bool faded_in(overlay_form_c *form)
    {
        return form->fade_animation()->state() == QAbstractAnimation::Stopped && opacity(form) == 1.0;
    }
    template <class W>
    static W *child(QWidget *form, const char *name)
    {
        auto *widget = form->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    bool closed()
    {
        return rig::wait_until([&] { return owner.held.isNull() && !host()->top(); });
    }
};

TEST_F(overlays, confirm_reports_the_last_answer_once_before_the_host_closes_it)
{
    auto *form = hold(new confirm_overlay_fm_c(&owner));
    form->set_texts(QStringLiteral("DELETE THE PROFILE?"), QStringLiteral("It cannot be restored."));
    EXPECT_EQ(opacity(form), 0.0) << "nothing shows before the fade-in";
    form->show_overlay();
    ASSERT_TRUE(shown(form));
    EXPECT_EQ(host()->opacity, 0.9);
    ASSERT_TRUE(rig::wait_until([&] { return faded_in(form); }));

    child<QPushButton>(form, "btn_ok")->click();
    ASSERT_TRUE(form->is_fading_out());
    child<QPushButton>(form, "btn_cancel")->click();
    ASSERT_TRUE(closed());
    EXPECT_EQ(owner.reports, std::vector<QString>{QStringLiteral("confirm 0")});
    EXPECT_EQ(host()->calls, (std::vector<QString>{QStringLiteral("show confirm_overlay_fm"),
                                                   QStringLiteral("close confirm_overlay_fm")}));
}

TEST_F(overlays, a_closing_button_during_the_fade_in_turns_it_back_from_where_it_is)
{
    auto *form = hold(new confirm_overlay_fm_c(&owner));
    form->show_overlay();
    ASSERT_TRUE(rig::wait_until([&] { return opacity(form) > 0.2; }));
    child<QPushButton>(form, "btn_cancel")->click();
    const double reached = opacity(form);
    EXPECT_LT(reached, 1.0);
    EXPECT_TRUE(form->is_fading_out());
    ASSERT_TRUE(closed());
    EXPECT_EQ(owner.reports, std::vector<QString>{QStringLiteral("confirm 0")});
}

TEST_F(overlays, an_owner_that_deletes_the_overlay_in_its_callback_leaves_the_host_clean)
{
    owner.delete_at_once = true;
    auto *form = hold(new confirm_overlay_fm_c(&owner));
    form->show_overlay();
    child<QPushButton>(form, "btn_ok")->click();
    ASSERT_TRUE(closed());
    EXPECT_EQ(owner.reports, std::vector<QString>{QStringLiteral("confirm 1")});
    EXPECT_EQ(host()->calls.back(), QStringLiteral("close confirm_overlay_fm"));
}

TEST_F(overlays, confirm_places_its_buttons_and_description)
{
    auto *form = hold(new confirm_overlay_fm_c(&owner));
    form->show_overlay();
    host()->resize(1200, 768);
    ASSERT_EQ(form->width(), 1200);
    auto *ok = child<QPushButton>(form, "btn_ok");
    auto *cancel = child<QWidget>(form, "btn_cancel");
    EXPECT_EQ(child<QLabel>(form, "lb_start_description")->width(), 340);
    EXPECT_EQ(ok->x(), cancel->x() + cancel->width() + 12);
    EXPECT_EQ(cancel->x(), (1200 - cancel->width() - ok->width() - 12) / 2);
    EXPECT_EQ(ok->width(), QFontMetrics(ok->font()).horizontalAdvance(ok->text()) + 70);

    cancel->hide();
    form->place_widgets();
    EXPECT_EQ(ok->x(), (1200 - ok->width()) / 2) << "a lone button is centred";
    EXPECT_FALSE(child<QWidget>(form, "cb_not_show")->isVisibleTo(form));
}

TEST_F(overlays, warning_closes_at_once_and_tells_its_owner_again_when_destroyed)
{
    auto *form = hold(new warning_overlay_fm_c(&owner));
    form->show_overlay(QStringLiteral("UPDATE READY"), QStringLiteral("Restart to finish."));
    ASSERT_TRUE(shown(form));
    child<QPushButton>(form, "btn_ok")->click();
    EXPECT_EQ(host()->top(), nullptr) << "no fade-out";
    EXPECT_EQ(owner.reports, std::vector<QString>{QStringLiteral("warning")});
    // The destructor's second report finds a pointer that the owner no longer holds.
    ASSERT_TRUE(rig::wait_until([&] { return owner.reports.size() == 2; }));

    warning_overlay_fm_c orphan(nullptr);
    orphan.show_overlay(QStringLiteral("T"), QStringLiteral("D"));
    EXPECT_EQ(host()->top(), nullptr) << "no owner, no show";
}

TEST_F(overlays, warning_description_is_as_high_as_its_wrapped_text)
{
    auto *form = hold(new warning_overlay_fm_c(&owner));
    const QString line = QStringLiteral("A description that runs over more than one line at this width.");
    form->show_overlay(QStringLiteral("T"), line);
    auto *description = child<QLabel>(form, "lb_description");
    const int one = description->height();
    form->show_overlay(QStringLiteral("T"), line + QLatin1Char(' ') + line + QLatin1Char(' ') + line);
    form->place_widgets();
    EXPECT_GT(description->height(), one);
    auto *ok = child<QWidget>(form, "btn_ok");
    EXPECT_EQ(ok->y(), description->geometry().bottom() + 40);
    EXPECT_EQ(child<QWidget>(form, "wg_content")->height(), ok->geometry().bottom() + 1);
}

TEST_F(overlays, an_owner_that_dies_first_is_not_called)
{
    auto late = std::make_unique<recording_owner>(&kernel);
    auto *warning = new warning_overlay_fm_c(late.get());
    auto *rename = new validate_name_overlay_fm_c(late.get());
    warning->show_overlay(QStringLiteral("T"), QStringLiteral("D"));
    rename->show_overlay(QStringLiteral("RENAME"), QStringLiteral("Macro"));
    late.reset();
    child<QPushButton>(rename, "btn_cancel")->click();
    ASSERT_TRUE(rig::wait_until([&] { return host()->top() == warning; }));
    delete rename;
    delete warning;
    EXPECT_EQ(host()->top(), nullptr) << "a destroyed form leaves the host";
}

TEST_F(overlays, wait_turns_after_the_fade_in_and_closes_once)
{
    auto *form = hold(new wait_overlay_fm_c(&owner));
    auto *pages = child<QStackedWidget>(form, "tabWidget");
    form->show_overlay(QStringLiteral("WRITING"), QStringLiteral("One moment."), QStringLiteral("Keep it plugged."));
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("start_tab"));
    EXPECT_FALSE(form->is_turning());
    ASSERT_TRUE(rig::wait_until([&] { return form->is_turning(); }));
    ASSERT_TRUE(rig::wait_until([&] { return form->rotation_angle() > 0; }));

    form->set_done_page(QStringLiteral("DONE"), QStringLiteral("All written."), true, 60000);
    EXPECT_FALSE(form->is_turning());
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("final_tab"));
    form->set_done_page(QStringLiteral("DONE"), QStringLiteral("All written."), true, 1);
    ASSERT_TRUE(closed());
    EXPECT_EQ(owner.reports.front(), QStringLiteral("wait"));
    ASSERT_TRUE(rig::wait_until([&] { return owner.reports.size() == 2; })) << "the fade-out and the destructor";
}

TEST_F(overlays, wait_done_page_stays_until_ok)
{
    auto *form = hold(new wait_overlay_fm_c(&owner));
    form->show_overlay(QStringLiteral("WRITING"), QString(), QString());
    form->set_done_page(QStringLiteral("DONE"), QString(), false, 0);
    ASSERT_TRUE(rig::wait_until([&] { return faded_in(form); }));
    EXPECT_TRUE(shown(form));
    child<QPushButton>(form, "btn_finish")->click();
    ASSERT_TRUE(closed());
}

struct rename_case {
    const char *name;
    bool accept_old_name;
    std::vector<QString> typed;
    bool sign_shown;
    bool done_enabled;
    bool hint_shown;
};

class rename_overlay : public overlays, public ::testing::WithParamInterface<rename_case> {};

TEST_P(rename_overlay, judges_every_edit)
{
    const auto &c = GetParam();
    auto *form = hold(new validate_name_overlay_fm_c(&owner));
    form->set_accept_old_name(c.accept_old_name);
    form->set_old_name(QStringLiteral("Old"));
    form->show_overlay(QStringLiteral("RENAME"), QStringLiteral("Old"));
    auto *edit = child<QLineEdit>(form, "edit_name");
    for (const auto &text : c.typed)
        edit->setText(text);
    EXPECT_EQ(child<QWidget>(form, "wg_validate_sign")->isVisibleTo(form), c.sign_shown);
    EXPECT_EQ(child<QWidget>(form, "btn_done")->isEnabled(), c.done_enabled);
    EXPECT_EQ(!child<QLabel>(form, "lb_hint")->text().isEmpty(), c.hint_shown);
}

INSTANTIATE_TEST_SUITE_P(
    cases, rename_overlay,
    ::testing::Values(
        rename_case{"untouched", true, {}, false, true, false},
        rename_case{"old_name_again", true, {QStringLiteral("Old1"), QStringLiteral("Old")}, false, false, false},
        rename_case{"new_name", true, {QStringLiteral("New")}, true, true, false},
        rename_case{"taken_name", true, {QStringLiteral("Taken")}, false, false, true},
        rename_case{
            "old_name_judged_by_owner", false, {QStringLiteral("Taken"), QStringLiteral("Old")}, false, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(overlays, rename_keeps_the_last_acceptable_name_and_freezes_a_cancel)
{
    auto *form = hold(new validate_name_overlay_fm_c(&owner));
    form->set_old_name(QStringLiteral("Old"));
    form->show_overlay(QStringLiteral("RENAME"), QStringLiteral("Old"));
    auto *edit = child<QLineEdit>(form, "edit_name");
    edit->setText(QStringLiteral("Fresh"));
    edit->setText(QStringLiteral("Taken"));
    EXPECT_EQ(form->name(), QStringLiteral("Fresh"));
    QTest::keyClick(edit, Qt::Key_Escape);
    ASSERT_TRUE(form->is_fading_out()) << "Esc closes like Cancel";
    edit->setText(QStringLiteral("Typed during the fade"));
    child<QPushButton>(form, "btn_done")->click();
    ASSERT_TRUE(closed());
    EXPECT_EQ(owner.reports.front(), QStringLiteral("rename 0 Fresh"));
}

TEST_F(overlays, rename_limits_and_lays_out_its_field)
{
    auto *form = hold(new validate_name_overlay_fm_c(&owner));
    auto *edit = child<QLineEdit>(form, "edit_name");
    form->set_max_length(0);
    EXPECT_EQ(edit->maxLength(), 1);
    form->set_max_length(78);
    form->show_overlay(QStringLiteral("RENAME"), QString(100, QLatin1Char('x')));
    EXPECT_EQ(edit->text().size(), 78);

    child<QWidget>(form, "btn_cancel")->setFixedWidth(100);
    child<QWidget>(form, "btn_done")->setFixedWidth(120);
    form->place_widgets();
    EXPECT_EQ(child<QWidget>(form, "btn_cancel")->pos(), QPoint(112, 156));
    EXPECT_EQ(child<QWidget>(form, "btn_done")->pos(), QPoint(224, 156));
}

TEST(page_stack, every_page_has_the_stacks_size_before_it_is_shown)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    QStackedWidget *pages = overlay_kit::make_page_stack(&host);
    layout->addWidget(pages);
    auto *shown = new QWidget;
    auto *later = new QWidget;
    pages->addWidget(shown);
    pages->addWidget(later);
    host.resize(747, 84);
    host.show();
    ASSERT_TRUE(rig::wait_until([&] { return pages->size() == QSize(747, 84); }));
    ASSERT_EQ(pages->currentWidget(), shown);
    EXPECT_EQ(later->size(), pages->size()) << "a page not yet shown";
    host.resize(900, 84);
    ASSERT_TRUE(rig::wait_until([&] { return pages->width() == 900; }));
    EXPECT_EQ(later->size(), pages->size()) << "after a resize";
    auto *inserted = new QWidget;
    pages->insertWidget(0, inserted);
    EXPECT_TRUE(rig::wait_until([&] { return inserted->size() == pages->size(); })) << "a page inserted later";
    EXPECT_EQ(pages->currentWidget(), shown);
}
