// How every kind of overlay and the quick guide look in the real main window: each covers the
// content at the window's default and minimum size, and is saved for a look at both.
#include "kernel/kernel_fixture.h"
#include "rig/wait.h"

#include "mainwindow/orvex_kernel_fm.h"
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
#include <functional>
#include <memory>

namespace {

struct silent_owner : confirm_overlay_fm_owner_i,
                      warning_overlay_owner_i,
                      wait_overlay_owner_i,
                      validate_name_overlay_fm_owner_i,
                      remap_overlay_owner_i,
                      tutorial_overlay_owner_i {
    void on_confirm_overlay_close(confirm_overlay_fm_c *, bool) override {}
    void on_warning_overlay_close(warning_overlay_fm_c *) override {}
    void on_wait_overlay_close() override {}
    void validate_name(QString, bool &valid, QString &) override { valid = true; }
    void on_validate_name_overlay_close(validate_name_overlay_fm_c *) override {}
    void on_remap_overlay_assign(quint32, quint8) override {}
    void on_remap_overlay_close() override {}
    void on_tutorial_overlay_close() override {}
};

struct overlay_kind {
    const char *name;
    std::function<overlay_form_c *(silent_owner &)> show;
};

void PrintTo(const overlay_kind &kind, std::ostream *out)
{
    *out << kind.name;
}

const overlay_kind kinds[] = {
    {"confirm",
     [](silent_owner &owner) {
         auto *form = new confirm_overlay_fm_c(&owner);
         form->set_texts(QStringLiteral("DELETE THIS PROFILE?"), QStringLiteral("This cannot be undone."));
         form->show_overlay();
         return form;
     }},
    {"warning",
     [](silent_owner &owner) {
         auto *form = new warning_overlay_fm_c(&owner);
         form->show_overlay(QStringLiteral("Left and Right click must be bound!"),
                            QStringLiteral("Remap the left and right click to other buttons first."));
         return form;
     }},
    {"wait",
     [](silent_owner &owner) {
         auto *form = new wait_overlay_fm_c(&owner);
         form->show_overlay(QStringLiteral("OPTIMIZING YOUR DEVICE"), QStringLiteral("Please wait."),
                            QStringLiteral("Please don\u2019t unplug your device."));
         return form;
     }},
    {"rename",
     [](silent_owner &owner) {
         auto *form = new validate_name_overlay_fm_c(&owner);
         form->set_old_name(QStringLiteral("Macro 1"));
         form->show_overlay(QStringLiteral("RENAME"), QStringLiteral("Macro 1"));
         return form;
     }},
    {"remap",
     [](silent_owner &owner) {
         auto *form = new remap_overlay_fm_c(&owner, 0);
         form->set_key(0xE5);
         form->show_overlay();
         return form;
     }},
    {"tutorial",
     [](silent_owner &owner) {
         auto *form = new tutorial_overlay_fm_c(&owner);
         form->set_title(QStringLiteral("QUICK GUIDE"));
         form->set_subtitle(QStringLiteral("A short tour of the main window."));
         form->add_page(QStringLiteral(":/resource/graphic/tutorial/orvex/tutorial_1.png"),
                        QStringLiteral("Your devices"), QStringLiteral("Each connected device has its tile."));
         form->show_overlay();
         return form;
     }},
};

/// Saves the window at its default and its minimum size; the overlay covers the content at both.
void shoot(orvex_kernel_fm_c *window, QWidget *overlay, const QString &name)
{
    QWidget *content = overlay->parentWidget();
    QDir().mkpath(QStringLiteral(ORVEX_SCREENSHOT_DIR));
    for (const QSize size : {QSize(1200, 768), window->minimumSize()}) {
        window->resize(size);
        ASSERT_TRUE(rig::wait_until([&] { return overlay->size() == content->size(); })) << "covers the content";
        const QString file = QStringLiteral(ORVEX_SCREENSHOT_DIR "/main_window_%1_%2.png").arg(name).arg(size.width());
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }
}

bool faded_in(overlay_form_c *form)
{
    // The quick guide drops its fade once it has faded in.
    return !form->fade_animation() ||
           (form->fade_animation()->state() == QAbstractAnimation::Stopped && form->fade_effect()->opacity() == 1.0);
}

class window_overlays : public kernel_fixture, public ::testing::WithParamInterface<overlay_kind> {
protected:
    window_overlays() : kernel_fixture(true) {}
    silent_owner owner;
};

class quick_guide_look : public kernel_fixture {
protected:
    void SetUp() override
    {
        write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 0);
        kernel_fixture::SetUp();
    }
};

} // namespace

TEST_P(window_overlays, cover_the_content_at_the_default_and_the_minimum_size)
{
    kernel->show_main_window();
    const std::unique_ptr<overlay_form_c> overlay(GetParam().show(owner));
    ASSERT_TRUE(rig::wait_until([&] { return overlay->isVisible() && faded_in(overlay.get()); }));
    shoot(kernel->main_form(), overlay.get(), QLatin1String(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(each_kind, window_overlays, ::testing::ValuesIn(kinds),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(quick_guide_look, its_start_and_first_page_cover_the_content_at_both_sizes)
{
    kernel->show_main_window();
    auto *window = kernel->main_form();
    tutorial_overlay_fm_c *guide = nullptr;
    ASSERT_TRUE(rig::wait_until([&] {
        guide = window->findChild<tutorial_overlay_fm_c *>();
        return guide && guide->isVisible() && faded_in(guide);
    }));
    shoot(window, guide, QStringLiteral("quick_guide_start"));
    guide->findChild<QPushButton *>(QStringLiteral("btn_start"))->click();
    shoot(window, guide, QStringLiteral("quick_guide_page_1"));
}
