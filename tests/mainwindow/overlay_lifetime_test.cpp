// Every kind of overlay on the real main window: closing the window with one open takes it down,
// tells its owner, leaves the keyboard free, and the window opens again clean; each covers the
// content at the window's default and minimum size, saved for a look. The window is offscreen; the
// keyboard is a virtual desktop's.
#include "kernel/kernel_fixture.h"
#include "mainwindow/orvex_kernel_fm.h"
#include "mainwindow/overlay/queue_overlay_mgr.h"
#include "platform/keyboard.h"
#include "rig/desktop.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "widgets/overlays/confirm_overlay_fm.h"
#include "widgets/overlays/remap_overlay_fm.h"
#include "widgets/overlays/tutorial_overlay_fm.h"
#include "widgets/overlays/validate_name_overlay_fm.h"
#include "widgets/overlays/wait_overlay_fm.h"
#include "widgets/overlays/warning_overlay_fm.h"

#include <QAbstractButton>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTest>
#include <functional>
#include <memory>

namespace {

/// Owns one overlay of any kind and counts what it is told.
struct any_owner : confirm_overlay_fm_owner_i,
                   warning_overlay_owner_i,
                   wait_overlay_owner_i,
                   validate_name_overlay_fm_owner_i,
                   remap_overlay_owner_i,
                   tutorial_overlay_owner_i {
    void on_confirm_overlay_close(confirm_overlay_fm_c *, bool) override { ++closes; }
    void on_warning_overlay_close(warning_overlay_fm_c *) override { ++closes; }
    void on_wait_overlay_close() override { ++closes; }
    void validate_name(QString, bool &valid, QString &) override { valid = true; }
    void on_validate_name_overlay_close(validate_name_overlay_fm_c *) override { ++closes; }
    void on_remap_overlay_assign(quint32, quint8) override {}
    void on_remap_overlay_close() override { ++closes; }
    void on_tutorial_overlay_close() override { ++closes; }
    int closes = 0;
};

struct overlay_kind {
    const char *name;
    /// Its destructor tells the owner once more.
    bool told_when_destroyed;
    std::function<overlay_form_c *(any_owner &)> open;
};

const overlay_kind kinds[] = {
    {"confirm", false,
     [](any_owner &owner) {
         auto *form = new confirm_overlay_fm_c(&owner);
         form->set_texts(QStringLiteral("DELETE THIS PROFILE?"), QStringLiteral("This cannot be undone."));
         form->show_overlay();
         return form;
     }},
    {"warning", true,
     [](any_owner &owner) {
         auto *form = new warning_overlay_fm_c(&owner);
         form->show_overlay(QStringLiteral("Left and Right click must be bound!"),
                            QStringLiteral("Remap the left and right click to other buttons first."));
         return form;
     }},
    {"wait", true,
     [](any_owner &owner) {
         auto *form = new wait_overlay_fm_c(&owner);
         form->show_overlay(QStringLiteral("OPTIMIZING YOUR DEVICE"), QStringLiteral("Please wait."),
                            QStringLiteral("Please don\u2019t unplug your device."));
         return form;
     }},
    {"rename", true,
     [](any_owner &owner) {
         auto *form = new validate_name_overlay_fm_c(&owner);
         form->show_overlay(QStringLiteral("RENAME"), QStringLiteral("Profile 1"));
         return form;
     }},
    {"key capture", false,
     [](any_owner &owner) {
         auto *form = new remap_overlay_fm_c(&owner, 1);
         form->set_key(0xE5);
         form->show_overlay();
         return form;
     }},
    {"tutorial", true,
     [](any_owner &owner) {
         auto *form = new tutorial_overlay_fm_c(&owner);
         form->set_title(QStringLiteral("QUICK GUIDE"));
         form->set_subtitle(QStringLiteral("A short tour of the main window."));
         form->add_page(QStringLiteral(":/resource/graphic/tutorial/orvex/tutorial_1.png"),
                        QStringLiteral("Your devices"), QStringLiteral("Each connected device has its tile."));
         form->show_overlay();
         return form;
     }},
};

bool keyboard_free()
{
    return platform::keyboard_capture_i::start([](const platform::key_event &) {}) != nullptr;
}

/// Saves the window at its default and its minimum size; the overlay covers the content at both.
void shoot(orvex_kernel_fm_c *window, QWidget *overlay, const QString &name)
{
    QWidget *content = overlay->parentWidget();
    for (const QSize size : {QSize(1200, 768), window->minimumSize()}) {
        window->resize(size);
        ASSERT_TRUE(rig::wait_until([&] { return overlay->size() == content->size(); })) << "covers the content";
        const QString shot = QStringLiteral("main_window_%1_%2").arg(name).arg(size.width());
        rig::save_screenshot(window->grab(), shot);
    }
}

bool faded_in(overlay_form_c *form)
{
    // The quick guide drops its fade once it has faded in.
    return !form->fade_animation() ||
           (form->fade_animation()->state() == QAbstractAnimation::Stopped && form->fade_effect()->opacity() == 1.0);
}

class overlay_lifetime : public kernel_fixture {
protected:
    overlay_lifetime() : kernel_fixture(true) {}

    static void SetUpTestSuite() { desktop = new rig::virtual_desktop; }
    static void TearDownTestSuite() { delete desktop; }
    void SetUp() override
    {
        ASSERT_TRUE(desktop->ready());
        kernel_fixture::SetUp();
    }

    orvex_kernel_fm_c *open_active()
    {
        kernel->show_main_window();
        auto *form = kernel->main_form();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    }

    static inline rig::virtual_desktop *desktop = nullptr;
};

} // namespace

TEST_F(overlay_lifetime, closing_the_window_with_any_overlay_open_takes_it_down_and_reopens_clean)
{
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        any_owner owner;
        QPointer<orvex_kernel_fm_c> window = open_active();
        QPointer<overlay_form_c> overlay = kind.open(owner);
        ASSERT_TRUE(rig::wait_until([&] { return overlay && overlay->isVisible(); }));
        if (auto *capture = qobject_cast<remap_overlay_fm_c *>(overlay.data())) {
            ASSERT_TRUE(rig::wait_until([&] { return capture->is_capturing(); }));
            EXPECT_FALSE(keyboard_free());
        }

        kernel->close_main_window();
        ASSERT_TRUE(rig::wait_until([&] { return window.isNull(); }));
        EXPECT_TRUE(overlay.isNull()) << "a form still in the host dies with the window";
        EXPECT_EQ(owner.closes, kind.told_when_destroyed ? 1 : 0);
        EXPECT_EQ(kernel->overlay_host(false), nullptr);
        EXPECT_TRUE(keyboard_free());

        // The window opens again and hosts a new overlay of the same kind.
        open_active();
        any_owner second;
        QPointer<overlay_form_c> again = kind.open(second);
        ASSERT_TRUE(rig::wait_until([&] { return again && again->isVisible(); }));
        delete again.data();
        EXPECT_TRUE(rig::wait_until([&] { return kernel->overlay_host(false) == nullptr; }))
            << "a deleted top form leaves no dark window";
        kernel->close_main_window();
        ASSERT_TRUE(rig::wait_until([&] { return kernel->main_form() == nullptr; }));
        EXPECT_TRUE(keyboard_free());
    }
}

TEST_F(overlay_lifetime, each_overlay_covers_the_content_at_the_default_and_the_minimum_size)
{
    auto *window = open_active();
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        any_owner owner;
        const std::unique_ptr<overlay_form_c> overlay(kind.open(owner));
        ASSERT_TRUE(rig::wait_until([&] { return overlay->isVisible() && faded_in(overlay.get()); }));
        shoot(window, overlay.get(), QString::fromLatin1(kind.name).replace(QLatin1Char(' '), QLatin1Char('_')));
    }
}

namespace {

class first_start : public kernel_fixture {
protected:
    first_start() : kernel_fixture(false) {}

    void restart()
    {
        kernel->release();
        kernel = new orvex_kernel_c(&window);
        kernel->init();
    }
};

} // namespace

TEST_F(first_start, shows_the_quick_guide_which_steps_through_and_is_gone_after_a_restart)
{
    kernel->show_main_window();
    tutorial_overlay_fm_c *guide = nullptr;
    ASSERT_TRUE(rig::wait_until([&] {
        guide = kernel->main_form()->findChild<tutorial_overlay_fm_c *>();
        return guide && guide->isVisible();
    })) << "the queue shows the guide once the window is open";
    QPointer<tutorial_overlay_fm_c> shown = guide;
    ASSERT_TRUE(rig::wait_until([&] { return faded_in(guide); }));
    shoot(kernel->main_form(), guide, QStringLiteral("quick_guide_start"));
    auto *next = guide->findChild<QAbstractButton *>(QStringLiteral("btn_start"));
    const int pages = guide->paging().page_count();
    for (int page = 0; page < pages; ++page) {
        next->click();
        EXPECT_EQ(guide->paging().index(), page) << "each press shows the next page";
        if (page == 0)
            shoot(kernel->main_form(), guide, QStringLiteral("quick_guide_page_1"));
    }
    next->click();
    ASSERT_TRUE(rig::wait_until([&] { return shown.isNull(); })) << "the last press closes it";
    kernel->close_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return kernel->main_form() == nullptr; }));

    restart();
    auto *queue = dynamic_cast<queue_overlay_mgr_c *>(kernel->queue_overlay_mgr());
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->waiting(), 0) << "nothing is queued at the second start";
    kernel->show_main_window();
    EXPECT_FALSE(queue->showing());
    EXPECT_EQ(kernel->main_form()->findChild<tutorial_overlay_fm_c *>(), nullptr);
    EXPECT_EQ(kernel->overlay_host(false), nullptr);
}
