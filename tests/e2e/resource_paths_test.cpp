// Every resource path that the code names exists in the resources that the build compiles in.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

/// Resource paths ("/prefix/alias") of every resource file that the build made.
QSet<QString> compiled_resources()
{
    QSet<QString> paths;
    QDirIterator files(QStringLiteral(ORVEX_BINARY_DIR), {QStringLiteral("*.qrc")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&file);
        QString prefix;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"qresource") {
                prefix = xml.attributes().value(QLatin1String("prefix")).toString();
            } else if (xml.name() == u"file") {
                const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
                const QString name = alias.isEmpty() ? xml.readElementText() : alias;
                paths.insert(QDir::cleanPath(u'/' + prefix + u'/' + name));
            }
        }
    }
    return paths;
}

} // namespace

TEST(resources, every_path_the_code_names_is_compiled_in)
{
    const QSet<QString> compiled = compiled_resources();
    ASSERT_FALSE(compiled.isEmpty());
    static const QRegularExpression literal(
        QStringLiteral("\"(?:qrc)?:/+([^\"%]+\\.(?:png|svg|ico|jpg|gif|ttf|otf|json|dat))\""));
    int named = 0;
    for (const char *tree : {"/src", "/standins"}) {
        QDirIterator sources(QStringLiteral(ORVEX_SOURCE_DIR) + QLatin1String(tree),
                             {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            const QString source = sources.next();
            QFile file(source);
            file.open(QIODevice::ReadOnly);
            const QString text = QString::fromUtf8(file.readAll());
            for (const auto &match : literal.globalMatch(text)) {
                ++named;
                const QString path = QDir::cleanPath(u'/' + match.captured(1));
                EXPECT_TRUE(compiled.contains(path)) << path.toStdString() << " named in " << source.toStdString();
            }
        }
    }
    EXPECT_GT(named, 0);
}
