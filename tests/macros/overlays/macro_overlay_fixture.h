#pragma once
// The overlays on the real kernel and its macro manager, over the real main window (offscreen),
// with an owner of the test's own standing in for the macro page.
#include "kernel/kernel_fixture.h"
#include "macros/library/macro.h"
#include "macros/library/macro_library_file.h"
#include "macros/library/macro_stream.h"
#include "macros/manager/macro_mgr.h"
#include "macros/overlays/export_macro_overlay_fm.h"
#include "macros/overlays/import_macro_overlay_fm.h"
#include "mainwindow/orvex_kernel_fm.h"
#include "rig/files.h"
#include "rig/screenshots.h"
#include "rig/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTimer>

/// A record with that name and `entries` key presses, so that records of one name can differ.
inline macro_record named(const QString &name, int entries = 0)
{
    macro_c macro({}, macro_record::blank());
    macro.set_name(name);
    QList<quint64> list;
    for (int i = 0; i < entries; ++i)
        list.append(quint64(0x04 + i) | quint64(1) << 8 | quint64(20) << 32);
    macro.set_entries(list);
    return macro.record();
}

/// What the macro page will be to the overlays: it asks the manager and merges through it.
class test_owner : public export_macro_overlay_owner_i, public import_macro_overlay_owner_i {
public:
    explicit test_owner(macro_mgr_c *mgr) : m_mgr(mgr) {}

    void on_export_overlay_closed(bool exported) override
    {
        told.append(exported);
        if (on_closed)
            on_closed();
    }

    bool macro_exists(QString group, QString name) override { return m_mgr->find_macro(group, name) != nullptr; }
    bool macro_is_identical(QString group, macro_record record) override
    {
        macro_i *macro = m_mgr->find_macro(group, macro_record_name(record));
        if (!macro)
            return false;
        macro_record stored;
        macro->get_record(stored);
        return stored == record;
    }
    bool import_macros(macro_group_list list) override
    {
        imports.append(list);
        const bool kept = m_mgr->import_macros(list);
        if (after_import)
            after_import();
        return kept;
    }
    void on_import_overlay_closed() override
    {
        told.append(true);
        if (on_closed)
            on_closed();
    }

    QList<bool> told;
    QList<macro_group_list> imports;
    std::function<void()> after_import;
    /// Runs when the overlay tells its end.
    std::function<void()> on_closed;

private:
    macro_mgr_c *m_mgr;
};

class macro_overlay_fixture : public kernel_fixture {
protected:
    macro_overlay_fixture() : kernel_fixture(true) {}

    /// The kernel on this library, with the main window open.
    void start(const macro_group_list &library)
    {
        QDir().mkpath(macro_dir());
        QDir(library_path()).removeRecursively();
        ASSERT_TRUE(write_macro_file_atomically(library_path(), library));
        kernel_fixture::SetUp();
        mgr = dynamic_cast<macro_mgr_c *>(kernel->macro_mgr());
        ASSERT_NE(mgr, nullptr);
        owner = std::make_unique<test_owner>(mgr);
        kernel->show_main_window();
        ASSERT_NE(kernel->main_form(), nullptr);
    }
    void SetUp() override {}
    void TearDown() override
    {
        owner.reset();
        if (kernel)
            kernel_fixture::TearDown();
        // A test that put a folder where the library goes takes it away again.
        QDir(library_path()).removeRecursively();
    }

    static QString library_path() { return macro_dir() + QStringLiteral("macro_list.dat"); }
    static QByteArray library_bytes() { return rig::read_file(library_path()); }

    /// Waits for the overlay's file dialog and answers it with `name` typed, as a user would, or
    /// cancels it with an empty name. A question the dialog asks is answered yes; gives their count.
    template <class O>
    int answer_dialog(O *overlay, const QString &name)
    {
        if (!rig::wait_until([&] { return overlay->file_dialog() && overlay->file_dialog()->isVisible(); })) {
            ADD_FAILURE() << "no file dialog";
            return -1;
        }
        QFileDialog *dialog = overlay->file_dialog();
        if (name.isEmpty()) {
            dialog->reject();
            return 0;
        }
        auto *typed = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!typed) {
            ADD_FAILURE() << "no name field";
            return -1;
        }
        typed->setText(name);
        int questions = 0;
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++questions;
                box->button(QMessageBox::Yes)->click();
            }
        });
        answering.start(10);
        static_cast<QDialog *>(dialog)->accept();
        return questions;
    }

    static QWidget *current_page(overlay_form_c *form)
    {
        return form->findChild<QStackedWidget *>(QStringLiteral("tabWidget"))->currentWidget();
    }
    static bool on_page(overlay_form_c *form, const char *page)
    {
        return current_page(form)->objectName() == QLatin1String(page);
    }
    static bool fade_stopped(overlay_form_c *form)
    {
        return !form->fade_animation() || form->fade_animation()->state() == QAbstractAnimation::Stopped;
    }

    /// The main window at its minimum and its default size, the overlay over its content.
    void shoot(const QString &name)
    {
        orvex_kernel_fm_c *window = kernel->main_form();
        for (const QSize size : {window->minimumSize(), QSize(1200, 768)}) {
            window->resize(size);
            QCoreApplication::processEvents();
            const QString shot = QStringLiteral("macro_overlay_%1_%2").arg(name).arg(size.width());
            rig::save_screenshot(window->grab(), shot);
        }
    }

    macro_mgr_c *mgr = nullptr;
    std::unique_ptr<test_owner> owner;
};
