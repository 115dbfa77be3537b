#pragma once
// The real kernel with its main window open, and the settings window over it.
#include "kernel/kernel_fixture.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "settings/general_settings_mgr.h"
#include "settings/general_settings_mgr_fm.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>

class settings_fixture : public kernel_fixture {
protected:
    explicit settings_fixture(bool quick_guide_seen = true) : kernel_fixture(quick_guide_seen) {}

    void SetUp() override
    {
        kernel_fixture::SetUp();
        kernel->show_main_window();
        kernel->main_form()->resize(1200, 768);
        manager = static_cast<general_settings_mgr_c *>(kernel->general_settings_mgr());
        ASSERT_TRUE(manager);
    }

    /// The side-bar button of the page with that id.
    QAbstractButton *side_button(int page_id) const
    {
        for (auto *button : kernel->main_form()->findChildren<QAbstractButton *>())
            if (button->property("GeneralSettingID").isValid() &&
                button->property("GeneralSettingID").toInt() == page_id)
                return button;
        return nullptr;
    }

    /// Opens the page through its side-bar button and waits until the window has faded in.
    general_settings_mgr_fm_c *open(int page_id)
    {
        QAbstractButton *button = side_button(page_id);
        EXPECT_TRUE(button);
        if (!button)
            return nullptr;
        button->click();
        general_settings_mgr_fm_c *window = manager->window();
        EXPECT_TRUE(window && rig::wait_until([&] { return window->isVisible() && !window->is_fading(); }));
        return window;
    }

    /// The main window with the settings window over it, as a file under the screenshots.
    void shoot(const QString &name)
    {
        QCoreApplication::processEvents();
        const QString shot = QStringLiteral("settings_%1").arg(name);
        rig::save_screenshot(kernel->main_form()->grab(), shot);
    }

    general_settings_mgr_c *manager = nullptr;
};
