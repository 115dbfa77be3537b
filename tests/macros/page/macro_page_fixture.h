#pragma once
// The page on the real kernel and its macro manager, over the real main window (offscreen).
#include "macros/editor/macro_recording_fm.h"
#include "macros/manager/macro_menu_edits.h"
#include "macros/overlays/macro_overlay_fixture.h"
#include "macros/page/macro_mgr_fm.h"
#include "macros/page/trigger_mode.h"
#include "rig/message_recorder.h"
#include "rig/screenshots.h"
#include "shared/message_ids.h"
#include "widgets/toggles/zorvik_switch_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>

class macro_page_fixture : public macro_overlay_fixture {
protected:
    void open(const macro_group_list &library)
    {
        ASSERT_NO_FATAL_FAILURE(start(library));
        messages = std::make_unique<rig::message_recorder>(std::initializer_list<u32>{MSG_MACRO_RECORD_CHANGED});
        mgr->set_page_factory([](macro_mgr_c *m) { return new macro_mgr_fm_c(m); });
        mgr->show_macro_page();
        page = dynamic_cast<macro_mgr_fm_c *>(mgr->page());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(rig::wait_until([&] { return page->isVisible() && fade_done(); }));
    }
    void TearDown() override
    {
        messages.reset();
        macro_overlay_fixture::TearDown();
    }

    macro_recording_fm_c *editor() const { return page->recording_form(); }
    bool fade_done() const { return page->fade_animation()->state() == QAbstractAnimation::Stopped; }
    template <class W>
    W *child(const char *name) const
    {
        return page->findChild<W *>(QLatin1String(name));
    }
    QWidget *side() const { return child<QStackedWidget>("wg_tabwidget")->currentWidget(); }
    QWidget *main_view() const { return child<QStackedWidget>("tabWidget_main")->currentWidget(); }
    bool shows(const char *side_name, const char *main_name) const
    {
        return side()->objectName() == QLatin1String(side_name) &&
               main_view()->objectName() == QLatin1String(main_name);
    }
    /// The row of that macro in the manager's own menu.
    key_menu_item_i *row(const QString &group, const QString &name)
    {
        return find_macro_menu_item(mgr->own_key_menu(), group, name);
    }
    key_menu_item_i *group_row(const QString &group)
    {
        key_menu_i *menu = mgr->own_key_menu();
        for (int i = 0; i < menu->count(); ++i)
            if (menu->child_at(i)->name() == group)
                return menu->child_at(i);
        return nullptr;
    }
    /// Types `name` into the open name overlay and presses Done; waits until it has gone.
    void answer_name(const QString &name)
    {
        validate_name_overlay_fm_c *overlay = page->name_overlay();
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(rig::wait_until([&] { return fade_stopped(overlay); }));
        overlay->findChild<QLineEdit *>(QStringLiteral("edit_name"))->setText(name);
        overlay->findChild<QAbstractButton *>(QStringLiteral("btn_done"))->click();
        ASSERT_TRUE(rig::wait_until([&] { return page->name_overlay() == nullptr; }));
    }
    /// The requests posted to the manager have run.
    void settle() { QCoreApplication::sendPostedEvents(mgr, 0); }
    /// The page over the main window, saved as a screenshot.
    void shoot(const QString &name)
    {
        orvex_kernel_fm_c *window = kernel->main_form();
        window->resize(1200, 768);
        QCoreApplication::processEvents();
        const QString shot = QStringLiteral("macro_page_%1").arg(name);
        rig::save_screenshot(window->grab(), shot);
    }

    macro_mgr_fm_c *page = nullptr;
    std::unique_ptr<rig::message_recorder> messages;
};
