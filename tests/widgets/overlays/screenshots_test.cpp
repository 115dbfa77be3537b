// Every overlay in the host at the main window's default and minimum size, saved for a look.
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "widgets/overlays/test_host.h"

#include "widgets/overlays/confirm_overlay_fm.h"
#include "widgets/overlays/remap_overlay_fm.h"
#include "widgets/overlays/validate_name_overlay_fm.h"
#include "widgets/overlays/wait_overlay_fm.h"
#include "widgets/overlays/warning_overlay_fm.h"

#include <QAbstractButton>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <gtest/gtest.h>

namespace {

struct silent_owner : confirm_overlay_fm_owner_i,
                      warning_overlay_owner_i,
                      wait_overlay_owner_i,
                      validate_name_overlay_fm_owner_i,
                      remap_overlay_owner_i {
    void on_confirm_overlay_close(confirm_overlay_fm_c *, bool) override {}
    void on_warning_overlay_close(warning_overlay_fm_c *) override {}
    void on_wait_overlay_close() override {}
    void validate_name(QString name, bool &valid, QString &hint) override
    {
        valid = name != QStringLiteral("Macro 1");
        if (!valid)
            hint = QStringLiteral("Name already exists");
    }
    void on_validate_name_overlay_close(validate_name_overlay_fm_c *) override {}
    void on_remap_overlay_assign(quint32, quint8) override {}
    void on_remap_overlay_close() override {}
};

// The test's kernel has no translator: the texts by id are put in as the English ones read.
void fill_texts(overlay_form_c *form)
{
    const std::pair<const char *, const char *> english[] = {
        {"cb_not_show", "Don't show again"},
        {"btn_ok", "OK"},
        {"btn_finish", "OK"},
        {"btn_cancel", "Cancel"},
        {"btn_done", "Done"},
        {"btn_assign", "Assign"},
        {"lb_title", "PASS ANY KEY"},
    };
    for (const auto &[name, text] : english) {
        if (auto *button = form->findChild<QAbstractButton *>(QLatin1String(name)); button && button->text().isEmpty())
            button->setText(QLatin1String(text));
        if (auto *label = form->findChild<QLabel *>(QLatin1String(name)); label && label->text().isEmpty())
            label->setText(QLatin1String(text));
    }
    form->relayout();
}

}

class overlay_screenshots : public ::testing::Test {
protected:
    void shoot(overlay_form_c *form, const QString &name)
    {
        fill_texts(form);
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(rig::wait_until([&] {
            return form->fade_animation()->state() == QAbstractAnimation::Stopped &&
                   form->fade_effect()->opacity() == 1.0;
        }));
        for (const QSize size : {QSize(1200, 768), QSize(1024, 768)}) {
            kernel.host->resize(size);
            QCoreApplication::processEvents();
            const QString shot = QStringLiteral("overlay_%1_%2").arg(name).arg(size.width());
            rig::save_screenshot(kernel.host->grab(), shot);
        }
    }

    host_kernel_c kernel;
    silent_owner owner;
};

TEST_F(overlay_screenshots, of_every_overlay)
{
    confirm_overlay_fm_c confirm(&owner);
    confirm.set_texts(QStringLiteral("SURE, YOU WANT TO\nCANCEL?"),
                      QStringLiteral("All unsaved changes will be lost."));
    confirm.show_overlay();
    shoot(&confirm, QStringLiteral("confirm"));
    confirm.hide();

    warning_overlay_fm_c warning(&owner);
    warning.set_show_again_visible(true);
    warning.show_overlay(QStringLiteral("Left and Right click must be bound!"),
                         QStringLiteral("Left and right click functionality cannot be removed from the mouse. If you "
                                        "would like to remap the mouse 1 and mouse 2 buttons you must first remap "
                                        "the left and right click functionality to other buttons."));
    shoot(&warning, QStringLiteral("warning"));

    wait_overlay_fm_c wait(&owner);
    wait.show_overlay(QStringLiteral("OPTIMIZING YOUR DEVICE"),
                      QStringLiteral("This may take a few moments. \nPlease wait."),
                      QStringLiteral("Please don\u2019t unplug \nyour device during installation."));
    shoot(&wait, QStringLiteral("wait"));
    wait.set_done_page(QStringLiteral("DONE"), QStringLiteral("Your macros have successfully \nbeen updated."), false,
                       0);
    shoot(&wait, QStringLiteral("wait_done"));

    validate_name_overlay_fm_c rename(&owner);
    rename.set_old_name(QStringLiteral("Macro 2"));
    rename.show_overlay(QStringLiteral("RENAME"), QStringLiteral("Macro 2"));
    rename.findChild<QLineEdit *>(QStringLiteral("edit_name"))->setText(QStringLiteral("Macro 1"));
    shoot(&rename, QStringLiteral("rename_refused"));
    rename.findChild<QLineEdit *>(QStringLiteral("edit_name"))->setText(QStringLiteral("Macro 3"));
    shoot(&rename, QStringLiteral("rename"));

    remap_overlay_fm_c remap(&owner, 0);
    remap.set_key(0x68);
    remap.show_overlay();
    shoot(&remap, QStringLiteral("remap_name"));
    remap.set_key(0xE5);
    shoot(&remap, QStringLiteral("remap_picture"));
}
