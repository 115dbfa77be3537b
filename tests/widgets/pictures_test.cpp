// A process holds one picture for each resource path, whichever library registered it first, so
// every picture list that names a path must draw it the same way.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>
#include <map>

TEST(picture_lists, draw_each_resource_path_one_way)
{
    struct definition {
        QString drawing;
        QString list;
    };
    std::map<QString, definition> seen;
    QStringList conflicts;
    int lists = 0;
    for (const char *folder : {"resources", "src", "standins"}) {
        QDirIterator files(QStringLiteral(ORVEX_SOURCE_DIR "/") + QLatin1String(folder), {QStringLiteral("*.pictures")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
            ++lists;
            QTextStream lines(&file);
            while (!lines.atEnd()) {
                const QStringList fields = lines.readLine().simplified().split(u' ', Qt::SkipEmptyParts);
                if (fields.size() < 2 || fields[0].startsWith(u'#'))
                    continue;
                const QString path = QString(fields[0]).remove(QRegularExpression(QStringLiteral("^:?/*")));
                const definition here{fields.mid(1).join(u' '), file.fileName()};
                const auto [known, added] = seen.emplace(path, here);
                if (!added && known->second.drawing != here.drawing)
                    conflicts << path + QStringLiteral(": ") + known->second.drawing + QStringLiteral(" in ") +
                                     known->second.list + QStringLiteral(", ") + here.drawing + QStringLiteral(" in ") +
                                     here.list;
            }
        }
    }
    EXPECT_GT(lists, 10);
    EXPECT_TRUE(conflicts.isEmpty()) << conflicts.join(u'\n').toStdString();
}
