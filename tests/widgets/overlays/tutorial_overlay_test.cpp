// The quick guide: paging, start pages, and the order in which it reports its close.
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "widgets/overlays/test_host.h"

#include "widgets/overlays/tutorial_overlay_fm.h"

#include <QAbstractButton>
#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

struct guide_owner : tutorial_overlay_owner_i, queue_overlay_owner_i {
    explicit guide_owner(host_kernel_c *kernel) : kernel(kernel) {}
    void on_tutorial_overlay_close() override { note(QStringLiteral("owner")); }
    void on_overlay_closed(queue_overlay_i *) override { note(QStringLiteral("queue")); }
    void note(const QString &who)
    {
        const bool still_shown = kernel->host && kernel->host->top();
        calls.push_back(who + (still_shown ? QString() : QStringLiteral(" (after close)")));
    }
    host_kernel_c *kernel;
    std::vector<QString> calls;
};

}

class tutorial : public ::testing::Test {
protected:
    std::unique_ptr<tutorial_overlay_fm_c> guide(int pages)
    {
        auto form = std::make_unique<tutorial_overlay_fm_c>(&owner);
        form->set_owner(&owner);
        form->set_title(QStringLiteral("QUICK GUIDE"));
        form->set_subtitle(QStringLiteral("A few steps through the suite."));
        for (int i = 0; i < pages; ++i)
            form->add_page(QStringLiteral(":/resource/graphic/tutorial/orvex/Branding.png"),
                           QStringLiteral("PAGE %1").arg(i + 1), QStringLiteral("What page %1 shows.").arg(i + 1));
        return form;
    }
    static QString tab(tutorial_overlay_fm_c *form)
    {
        return form->findChild<QStackedWidget *>(QStringLiteral("tabWidget"))->currentWidget()->objectName();
    }
    static QLabel *label(tutorial_overlay_fm_c *form, const char *name)
    {
        return form->findChild<QLabel *>(QLatin1String(name));
    }
    static void click(tutorial_overlay_fm_c *form, const char *name)
    {
        form->findChild<QAbstractButton *>(QLatin1String(name))->click();
    }

    host_kernel_c kernel;
    guide_owner owner{&kernel};
};

TEST_F(tutorial, steps_through_its_pages_and_back)
{
    auto form = guide(3);
    EXPECT_FALSE(form->is_showing());
    form->show_overlay();
    ASSERT_TRUE(form->is_showing());
    EXPECT_EQ(kernel.host->opacity, 0.3);
    EXPECT_EQ(tab(form.get()), QStringLiteral("tab_start"));
    EXPECT_FALSE(label(form.get(), "lb_bookmark")->isVisibleTo(form.get()));
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("btn_close"))->isVisibleTo(form.get()));

    for (const char *bookmark : {"1/3", "2/3", "3/3"}) {
        click(form.get(), "btn_start");
        EXPECT_EQ(tab(form.get()), QStringLiteral("tab_content"));
        EXPECT_EQ(label(form.get(), "lb_bookmark")->text(), QLatin1String(bookmark));
        EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("btn_close"))->isVisibleTo(form.get()));
    }
    EXPECT_EQ(label(form.get(), "lb_content_title")->text(), QStringLiteral("PAGE 3"));
    click(form.get(), "btn_skip");
    click(form.get(), "btn_skip");
    click(form.get(), "btn_skip");
    EXPECT_EQ(form->paging().index(), -1);
    EXPECT_EQ(tab(form.get()), QStringLiteral("tab_start"));
    click(form.get(), "btn_skip");
    EXPECT_EQ(owner.calls, (std::vector<QString>{QStringLiteral("queue"), QStringLiteral("owner")}))
        << "both are told before the host closes the guide";
    EXPECT_EQ(kernel.host->top(), nullptr);
    EXPECT_FALSE(form->is_showing());
}

TEST_F(tutorial, forward_on_the_last_page_or_without_pages_closes)
{
    auto empty = guide(0);
    empty->show_overlay();
    click(empty.get(), "btn_start");
    EXPECT_EQ(owner.calls.size(), 2u);

    owner.calls.clear();
    auto form = guide(1);
    form->show_overlay();
    click(form.get(), "btn_start");
    click(form.get(), "btn_start");
    EXPECT_EQ(owner.calls.size(), 2u);
    form.reset();
    EXPECT_EQ(owner.calls.size(), 4u) << "the destructor tells both once more";
}

TEST_F(tutorial, chooses_its_start_page_by_branding)
{
    const std::tuple<quint32, QVariantList, const char *> cases[] = {
        {0, {}, "tab_start"},
        {1, {QStringLiteral("/no/such/picture.png")}, "tab_start_2"},
        {1, {QStringLiteral("a"), QStringLiteral("b")}, "tab_start"},
        {2, {QStringLiteral("not a number")}, "tab_start"},
        {2, {42u}, "tab_module_start"},
        {7, {}, "tab_start"},
    };
    for (const auto &[kind, items, expected] : cases) {
        auto form = guide(2);
        form->set_branding_page(kind, items);
        form->show_overlay();
        EXPECT_EQ(tab(form.get()), QLatin1String(expected)) << kind;
        if (kind == 1 && items.size() == 1) {
            EXPECT_FALSE(label(form.get(), "img_start")->pixmap().isNull()) << "the default branding picture";
        }
        if (QLatin1String(expected) == QLatin1String("tab_module_start")) {
            EXPECT_FALSE(label(form.get(), "img_module")->pixmap().isNull()) << "the logo in place of the device";
        }
        form->close_overlay();
    }
}

TEST_F(tutorial, language_change_keeps_the_page_in_view)
{
    auto form = guide(2);
    form->show_overlay();
    click(form.get(), "btn_start");
    click(form.get(), "btn_start");
    kernel.base.registry()->set_language(4);
    EXPECT_EQ(tab(form.get()), QStringLiteral("tab_content"));
    EXPECT_EQ(label(form.get(), "lb_bookmark")->text(), QStringLiteral("2/2"));
    EXPECT_EQ(label(form.get(), "lb_content_title")->text(), QStringLiteral("PAGE 2"));
}

TEST_F(tutorial, fades_in_and_then_casts_a_shadow)
{
    auto form = guide(2);
    form->show_overlay();
    ASSERT_TRUE(rig::wait_until([&] { return form->fade_effect() == nullptr; }));
    auto *panel = form->findChild<QWidget *>(QStringLiteral("wg_background"));
    EXPECT_NE(qobject_cast<QGraphicsDropShadowEffect *>(panel->graphicsEffect()), nullptr);
    for (const QSize size : {QSize(1200, 768), QSize(1024, 768)}) {
        kernel.host->resize(size);
        rig::save_screenshot(kernel.host->grab(), QStringLiteral("overlay_tutorial_start_%1").arg(size.width()));
    }
    click(form.get(), "btn_start");
    rig::save_screenshot(kernel.host->grab(), QStringLiteral("overlay_tutorial_page_1024"));
    // Shown again, it fades in anew.
    form->close_overlay();
    form->show_overlay();
    EXPECT_NE(form->fade_effect(), nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return form->fade_effect() == nullptr; }));
}
