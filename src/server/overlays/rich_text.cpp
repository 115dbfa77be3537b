#include "server/overlays/rich_text.h"

#include <QRegularExpression>

QString colour_links(const QString &text)
{
    QString coloured = text;
    return coloured.replace(QStringLiteral("<a href="), QStringLiteral("<a style='color: #4DFCE4;' href="));
}

QString clean_rich_text(const QString &text)
{
    static const QRegularExpression rules[] = {
        QRegularExpression(QStringLiteral("font-family:[^;\"]+;?")),
        QRegularExpression(QStringLiteral("font-size:[^;\"]+;?")),
        QRegularExpression(QStringLiteral("<span\\s*>\\s*</span>")),
    };
    QString cleaned = text;
    for (const QRegularExpression &rule : rules)
        cleaned.remove(rule);
    return cleaned;
}
