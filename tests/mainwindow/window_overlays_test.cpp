// Every kind of overlay in the real main window: shown through its host, seen at the window's
// default and minimum size, and the window closed under it.
#include "kernel/kernel_fixture.h"
#include "rig/desktop.h"
#include "rig/wait.h"

#include "mainwindow/orvex_kernel_fm.h"
#include "mainwindow/overlay/queue_overlay_mgr.h"
#include "platform/keyboard.h"
#include "widgets/overlays/confirm_overlay_fm.h"
#include "widgets/overlays/remap_overlay_fm.h"
#include "widgets/overlays/tutorial_overlay_fm.h"
#include "widgets/overlays/validate_name_overlay_fm.h"
#include "widgets/overlays/wait_overlay_fm.h"
#include "widgets/overlays/warning_overlay_fm.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

/// Holds one overlay as the suite's owners do: it lets the overlay go when told of its close.
struct holding_owner : confirm_overlay_fm_owner_i,
                       warning_overlay_owner_i,
                       wait_overlay_owner_i,
                       validate_name_overlay_fm_owner_i,
                       remap_overlay_owner_i,
                       tutorial_overlay_owner_i {
    void on_confirm_overlay_close(confirm_overlay_fm_c *, bool confirmed) override
    {
        answers.push_back(confirmed);
        let_go();
    }
    void on_warning_overlay_close(warning_overlay_fm_c *) override { let_go(); }
    void on_wait_overlay_close() override { let_go(); }
    void validate_name(QString, bool &valid, QString &) override { valid = true; }
    void on_validate_name_overlay_close(validate_name_overlay_fm_c *) override { let_go(); }
    void on_remap_overlay_assign(quint32, quint8) override {}
    void on_remap_overlay_close() override { let_go(); }
    void on_tutorial_overlay_close() override { let_go(); }

    void let_go()
    {
        ++closes;
        if (held)
            held->deleteLater();
        held = nullptr;
    }

    QPointer<overlay_form_c> held;
    int closes = 0;
    std::vector<bool> answers;
};

struct overlay_kind {
    const char *name;
    std::function<overlay_form_c *(holding_owner &)> show;
};

void PrintTo(const overlay_kind &kind, std::ostream *out)
{
    *out << kind.name;
}

const overlay_kind kinds[] = {
    {"confirm",
     [](holding_owner &owner) {
         auto *form = new confirm_overlay_fm_c(&owner);
         form->set_texts(QStringLiteral("DELETE THIS PROFILE?"), QStringLiteral("This cannot be undone."));
         form->show_overlay();
         return form;
     }},
    {"warning",
     [](holding_owner &owner) {
         auto *form = new warning_overlay_fm_c(&owner);
         form->show_overlay(QStringLiteral("Left and Right click must be bound!"),
                            QStringLiteral("Remap the left and right click to other buttons first."));
         return form;
     }},
    {"wait",
     [](holding_owner &owner) {
         auto *form = new wait_overlay_fm_c(&owner);
         form->show_overlay(QStringLiteral("OPTIMIZING YOUR DEVICE"), QStringLiteral("Please wait."),
                            QStringLiteral("Please don\u2019t unplug your device."));
         return form;
     }},
    {"rename",
     [](holding_owner &owner) {
         auto *form = new validate_name_overlay_fm_c(&owner);
         form->set_old_name(QStringLiteral("Macro 1"));
         form->show_overlay(QStringLiteral("RENAME"), QStringLiteral("Macro 1"));
         return form;
     }},
    {"remap",
     [](holding_owner &owner) {
         auto *form = new remap_overlay_fm_c(&owner, 0);
         form->set_key(0xE5);
         form->show_overlay();
         return form;
     }},
    {"tutorial",
     [](holding_owner &owner) {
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

class window_overlays : public kernel_fixture, public ::testing::WithParamInterface<overlay_kind> {
protected:
    window_overlays() : kernel_fixture(true) {}

    static void SetUpTestSuite() { desktop = new rig::virtual_desktop; }
    static void TearDownTestSuite() { delete desktop; }

    orvex_kernel_fm_c *open()
    {
        kernel->show_main_window();
        auto *form = kernel->main_form();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    }

    static inline rig::virtual_desktop *desktop = nullptr;
    holding_owner owner;
};

} // namespace

TEST_P(window_overlays, shows_in_the_window_and_goes_with_it)
{
    ASSERT_TRUE(desktop->ready());
    const overlay_kind &kind = GetParam();
    QPointer<orvex_kernel_fm_c> window = open();
    QPointer<overlay_form_c> overlay = owner.held = kind.show(owner);
    ASSERT_TRUE(rig::wait_until([&] { return overlay && overlay->isVisible(); }));
    ASSERT_TRUE(rig::wait_until([&] {
        return !overlay->fade_animation() || (overlay->fade_animation()->state() == QAbstractAnimation::Stopped &&
                                              overlay->fade_effect()->opacity() == 1.0);
    }));
    QWidget *content = kernel->main_widget()->parentWidget();
    auto *remap = qobject_cast<remap_overlay_fm_c *>(overlay);
    if (remap) {
        ASSERT_TRUE(rig::wait_until([&] { return remap->is_capturing(); }));
        EXPECT_FALSE(keyboard_free());
    }

    QDir().mkpath(QStringLiteral(ORVEX_SCREENSHOT_DIR));
    for (const QSize size : {QSize(1200, 768), window->minimumSize()}) {
        window->resize(size);
        ASSERT_TRUE(rig::wait_until([&] { return overlay->size() == content->size(); })) << "covers the content";
        const QString file = QStringLiteral(ORVEX_SCREENSHOT_DIR "/main_window_%1_%2.png")
                                 .arg(QLatin1String(kind.name))
                                 .arg(size.width());
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }

    kernel->close_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return window.isNull(); }));
    EXPECT_TRUE(overlay.isNull()) << "forms still in the host die with the window";
    EXPECT_LE(owner.closes, 1) << "a living owner hears of the close once at most";
    EXPECT_TRUE(keyboard_free());

    // A new window has a new host that shows and closes overlays as before.
    open();
    auto *confirm = new confirm_overlay_fm_c(&owner);
    owner.held = confirm;
    confirm->show_overlay();
    ASSERT_TRUE(rig::wait_until([&] { return confirm->isVisible(); }));
    confirm->findChild<QPushButton *>(QStringLiteral("btn_ok"))->click();
    ASSERT_TRUE(rig::wait_until([&] { return owner.held.isNull() && kernel->overlay_host(false) == nullptr; }));
    EXPECT_EQ(owner.answers.back(), true);
}

INSTANTIATE_TEST_SUITE_P(each_kind, window_overlays, ::testing::ValuesIn(kinds),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

class first_start : public kernel_fixture {
protected:
    void SetUp() override
    {
        write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 0);
        kernel_fixture::SetUp();
    }
    queue_overlay_mgr_c *queue() const { return static_cast<queue_overlay_mgr_c *>(kernel->queue_overlay_mgr()); }
};

} // namespace

TEST_F(first_start, shows_the_quick_guide_which_steps_through_and_is_gone_after_a_restart)
{
    kernel->show_main_window();
    QPointer<orvex_kernel_fm_c> form = kernel->main_form();
    QPointer<tutorial_overlay_fm_c> guide;
    ASSERT_TRUE(rig::wait_until([&] {
        guide = form->findChild<tutorial_overlay_fm_c *>();
        return guide && guide->isVisible() && !guide->fade_animation();
    })) << "shown by the queue, faded in";
    auto *forward = guide->findChild<QPushButton *>(QStringLiteral("btn_start"));
    QDir().mkpath(QStringLiteral(ORVEX_SCREENSHOT_DIR));
    for (const char *page : {"start", "page_1"}) {
        for (const QSize size : {QSize(1200, 768), form->minimumSize()}) {
            form->resize(size);
            QCoreApplication::processEvents();
            const QString file =
                QStringLiteral(ORVEX_SCREENSHOT_DIR "/main_window_quick_guide_%1_%2.png").arg(page).arg(size.width());
            EXPECT_TRUE(form->grab().save(file)) << file.toStdString();
        }
        forward->click();
    }
    for (int page = 2; page <= 4; ++page)
        forward->click();
    ASSERT_TRUE(rig::wait_until([&] { return guide.isNull(); })) << "forward on the last page closes it";
    qint32 closed = 0;
    read_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), closed);
    EXPECT_EQ(closed, 1);

    kernel->release();
    kernel = new orvex_kernel_c(&window);
    kernel->init();
    kernel->show_main_window();
    EXPECT_EQ(queue()->waiting(), 0);
    EXPECT_FALSE(queue()->showing());
}
