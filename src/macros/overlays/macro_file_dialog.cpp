#include "macros/overlays/macro_file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString macro_file_filter = QStringLiteral("KV Macro Data(*.dat)");
}

QString macro_file_folder()
{
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::DesktopLocation))
        if (QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

QFileDialog *open_macro_file_dialog(QWidget *parent, const QString &caption, macro_file_mode mode,
                                    std::function<void(const QString &)> chosen)
{
    auto *dialog = new QFileDialog(parent, caption, macro_file_folder(), macro_file_filter);
    dialog->setObjectName(QStringLiteral("macro_file_dialog"));
    dialog->setViewMode(QFileDialog::Detail);
    if (mode == macro_file_mode::save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // Without it a name typed without an extension is written as it stands.
        dialog->setDefaultSuffix(QStringLiteral("dat"));
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    QObject::connect(dialog, &QDialog::finished, parent, [dialog, chosen = std::move(chosen)](int result) {
        const QStringList files = dialog->selectedFiles();
        const QString path = result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString();
        // The parent may go in `chosen` while the dialog is still reporting: it is no child by then.
        dialog->setParent(nullptr);
        dialog->deleteLater();
        chosen(path);
    });
    dialog->open();
    return dialog;
}

void discard_macro_file_dialog(QFileDialog *dialog, QWidget *parent)
{
    if (!dialog || dialog->parent() != parent)
        return;
    dialog->disconnect(parent);
    delete dialog;
}
