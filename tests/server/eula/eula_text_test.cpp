// The agreement's text: links coloured, dates shown, the export as plain text.
#include "rig/files.h"
#include "rig/qt_messages.h"
#include "server/eula/eula_text.h"
#include "shared/paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(eula_text, colours_links_and_black_text)
{
    struct row {
        const char *html;
        const char *expected;
    };
    for (const row &r : {
             row{"<a href=\"https://x\">terms</a>",
                 "<a href=\"https://x\"><span style=\"color:#4DFCE4\">terms</span></a>"},
             row{"<a href=\"https://x\" style=\"color:#123456\">t</a>",
                 "<a href=\"https://x\" style=\"color:#4DFCE4\">t</a>"},
             row{"<p style=\"color : black\">a</p><a href=\"m\">b</a>",
                 "<p style=\"color:rgba(255,255,255,204)\">a</p><a href=\"m\"><span "
                 "style=\"color:#4DFCE4\">b</span></a>"},
             row{"<a href=\"https://x\">one</a> and <a href=\"https://y\">two</a>",
                 "<a href=\"https://x\"><span style=\"color:#4DFCE4\">one</span></a> and "
                 "<a href=\"https://y\"><span style=\"color:#4DFCE4\">two</span></a>"},
             // Malformed links stay as they are, and the ones after them are still coloured.
             row{"<a href=\"https://x\">never ends", "<a href=\"https://x\">never ends"},
             row{"<a href=x>t</a><a href=\"y\">u</a>",
                 "<a href=x>t</a><a href=\"y\"><span style=\"color:#4DFCE4\">u</span></a>"},
             row{"plain text", "plain text"},
         }) {
        SCOPED_TRACE(r.html);
        EXPECT_EQ(highlight_links(QString::fromUtf8(r.html)), QString::fromUtf8(r.expected));
    }
}

TEST(eula_text, shows_the_release_in_english)
{
    EXPECT_EQ(eula_display_date(QStringLiteral("2025-1-5")), QLatin1String("January 5, 2025"));
    EXPECT_EQ(eula_display_date(QStringLiteral("2025-11-24")), QLatin1String("November 24, 2025"));
    EXPECT_EQ(eula_display_date(QStringLiteral("soon")), QString());
}

TEST(eula_text, exports_title_release_and_plain_text)
{
    const QString json = data_dir() + QStringLiteral("export/eula.json");
    const QString text = data_dir() + QStringLiteral("export/eula.txt");
    rig::write_file(json, R"({"Release":"2025-11-24","Content":"<p>First</p><p>Second &amp; last</p>"})");
    ASSERT_TRUE(export_eula_text(json, text));
    EXPECT_EQ(rig::read_file(text),
              QByteArray("END-USER LICENSE AGREEMENT\nRelease: 2025-11-24\n\nFirst\nSecond & last"));

    rig::write_file(json, R"({"Content":"<p>Only</p>"})");
    ASSERT_TRUE(export_eula_text(json, text));
    EXPECT_TRUE(rig::read_file(text).startsWith("END-USER LICENSE AGREEMENT\nRelease: \n\nOnly"));

    struct row {
        const char *json;
        const char *warning;
    };
    for (const row &r : {row{nullptr, "Cannot open JSON file:"}, row{"{", "JSON parse error:"},
                         row{"[1]", "JSON root is not an object"},
                         row{R"({"Content":5})", "Content field does not exist or is not a string"}}) {
        SCOPED_TRACE(r.warning);
        QFile::remove(json);
        if (r.json)
            rig::write_file(json, r.json);
        rig::expected_warning warning(QLatin1String(r.warning));
        EXPECT_FALSE(export_eula_text(json, text));
    }
}

TEST(eula_text, an_export_that_cannot_make_its_file_says_so)
{
    const QString json = data_dir() + QStringLiteral("export/eula.json");
    rig::write_file(json, R"({"Content":"<p>Text</p>"})");
    // Under a file, where no folder can be made.
    const QString file = data_dir() + QStringLiteral("export/a file");
    rig::write_file(file, "x");
    {
        rig::expected_warning warning(QStringLiteral("^Cannot create text file: "));
        EXPECT_FALSE(export_eula_text(json, file + QStringLiteral("/eula.txt")));
    }
    // In a folder that this user can't write (the administrator can).
    const QString locked = data_dir() + QStringLiteral("export/locked/");
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(locked).isWritable()) {
        EXPECT_TRUE(export_eula_text(json, locked + QStringLiteral("eula.txt")));
    } else {
        rig::expected_warning warning(QStringLiteral("^Cannot create text file: "));
        EXPECT_FALSE(export_eula_text(json, locked + QStringLiteral("eula.txt")));
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(locked).removeRecursively();
    QFile::remove(file);
}

/// Runs the save-as flow, answering its dialogs as they open: the file dialog with `picked`, a
/// question about replacing a file with `answer`. Gives the questions asked.
QStringList save_as(const QString &picked, QMessageBox::StandardButton answer)
{
    QStringList questions;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            // Typed, as a user would: a selection of a file that isn't there yet doesn't always take.
            if (auto *typed = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                typed->setText(QFileInfo(picked).fileName());
            static_cast<QDialog *>(dialog)->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            questions.append(box->text());
            box->button(answer)->click();
        }
    });
    answering.start(10);
    save_eula_as(nullptr);
    return questions;
}

TEST(eula_text, without_a_desktop_folder_the_file_is_proposed_at_home)
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).removeRecursively();
    QString proposed;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            proposed = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    answering.start(10);
    save_eula_as(nullptr);
    EXPECT_EQ(proposed, QDir(QDir::homePath()).absolutePath());
}

TEST(eula_text, saving_asks_about_the_name_that_is_written)
{
    rig::write_file(eula_dir() + QStringLiteral("eula.json"), R"({"Release":"2025-11-24","Content":"<p>Text</p>"})");
    // The dialog opens in the desktop folder: a file picked there needs no change of folder, which
    // the dialog would make as it can, after the answer.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + u'/';
    QDir().mkpath(folder);
    const QString written = folder + QStringLiteral("picked.txt");
    QFile::remove(folder + QStringLiteral("picked"));

    // A new name: ".txt" is added and nothing is asked.
    QFile::remove(written);
    EXPECT_TRUE(save_as(folder + QStringLiteral("picked"), QMessageBox::No).isEmpty());
    EXPECT_TRUE(rig::read_file(written).startsWith("END-USER LICENSE AGREEMENT\nRelease: 2025-11-24"));

    // The name with ".txt" exists: the question names it, and only "Yes" replaces it.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(int(answer));
        rig::write_file(written, "old");
        const QStringList questions = save_as(folder + QStringLiteral("picked"), answer);
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(questions.first().contains(QLatin1String("picked.txt"))) << questions.first().toStdString();
        EXPECT_EQ(rig::read_file(written) == "old", answer == QMessageBox::No);
    }
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("picked")));
}

} // namespace
