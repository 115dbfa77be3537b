#include "server/eula/eula_text.h"
#include "shared/file_save.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/paths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>

namespace {

constexpr u32 text_save_caption = 517;
const QString title_line = QStringLiteral("END-USER LICENSE AGREEMENT");
const QString link_start = QStringLiteral("<a href=");
const QString link_end = QStringLiteral("</a>");
const QString colour_marker = QStringLiteral(" style=\"color:#");
const QString tag_end = QStringLiteral("\">");
const QString cyan = QStringLiteral("4DFCE4");
const QString opening = QStringLiteral("<span style=\"color:#4DFCE4\">");
const QString closing = QStringLiteral("</span>");

} // namespace

QString eula_dir()
{
    QString folder = data_dir() + QStringLiteral("EULA/");
    QDir().mkpath(folder);
    return folder;
}

QString highlight_links(const QString &html)
{
    QString text = html;
    qsizetype pos = text.indexOf(link_start);
    while (pos >= 0) {
        qsizetype end = text.indexOf(link_end, pos);
        // A link that never ends, or whose opening tag does not close before its end, is left
        // uncoloured; the search goes on behind it.
        const qsizetype tag = text.indexOf(tag_end, pos);
        if (end < 0 || tag < 0 || tag > end) {
            pos = text.indexOf(link_start, pos + 1);
            continue;
        }
        const qsizetype style = text.indexOf(colour_marker, pos);
        if (style < 0 || style > end) {
            text.insert(tag + tag_end.size(), opening);
            end = text.indexOf(link_end, pos);
            text.insert(end, closing);
            end = text.indexOf(link_end, pos);
        } else {
            const qsizetype value = style + colour_marker.size();
            const qsizetype value_end = text.indexOf(tag_end, value);
            if (value_end >= 0 && value_end <= end) {
                text.replace(value, value_end - value, cyan);
                end = text.indexOf(link_end, pos);
            }
        }
        pos = text.indexOf(link_start, end + 1);
    }
    static const QRegularExpression black(QStringLiteral("color\\s*:\\s*black\\b"));
    text.replace(black, QStringLiteral("color:rgba(255,255,255,204)"));
    return text;
}

QString eula_display_date(const QString &release)
{
    const QDate date = QDate::fromString(release, QStringLiteral("yyyy-M-d"));
    return date.isValid() ? QLocale(QLocale::English).toString(date, QStringLiteral("MMMM d, yyyy")) : QString();
}

bool export_eula_text(const QString &json_path, const QString &text_path)
{
    QFile json_file(json_path);
    if (!json_file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Cannot open JSON file:" << json_file.errorString();
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json_file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << "JSON parse error:" << error.errorString();
        return false;
    }
    if (!document.isObject()) {
        qWarning() << "JSON root is not an object";
        return false;
    }
    const QJsonObject root = document.object();
    if (!root.value(QLatin1String("Content")).isString()) {
        qWarning() << "Content field does not exist or is not a string";
        return false;
    }
    const QString release = root.value(QLatin1String("Release")).toVariant().toString();
    QTextDocument rich_text;
    rich_text.setHtml(root.value(QLatin1String("Content")).toString());
    QString plain = rich_text.toPlainText();
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(u'\r', u'\n');
    const QString text = title_line + u'\n' + QStringLiteral("Release: ") + release + QStringLiteral("\n\n") + plain;

    QString reason;
    bool opened = false;
    if (!save_file(text_path, text.toUtf8(), &reason, &opened)) {
        qWarning().noquote() << (opened ? "Cannot write text file:" : "Cannot create text file:") << reason;
        return false;
    }
    return true;
}

void save_eula_as(QWidget *parent)
{
    // Without a desktop folder the file is proposed in the home folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString proposed = folder + QStringLiteral("/Kelvene EULA.txt");
    const QString caption = get_translated_text(text_save_caption);
    // The owner may go while a dialog runs (the main window closes at a log-out) and takes the
    // dialog with it: the dialogs live on the heap, and neither is touched once it has gone.
    QPointer<QFileDialog> dialog =
        new QFileDialog(parent, caption, proposed, QStringLiteral("Text Files (*.txt);;All Files (*.*)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The dialog does not ask about replacing: the name may still change below.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return;
    const QStringList chosen = dialog->selectedFiles();
    delete dialog.data();
    QString name = accepted && !chosen.isEmpty() ? chosen.first() : QString();
    if (name.isEmpty())
        return;
    if (!name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        name += QStringLiteral(".txt");
    if (QFileInfo::exists(name)) {
        const QString question =
            QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                .arg(QFileInfo(name).fileName());
        QPointer<QMessageBox> box =
            new QMessageBox(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No, parent);
        const int answer = box->exec();
        if (!box)
            return;
        delete box.data();
        if (answer != QMessageBox::Yes)
            return;
    }
    const bool saved = export_eula_text(find_file(eula_dir(), QStringLiteral("eula.json")), name);
    log_line(QStringLiteral("Save EULA result : %1").arg(saved ? 1 : 0));
}
