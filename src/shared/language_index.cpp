#include "shared/language_index.h"

#include <QLocale>

std::uint16_t language_index_of(const QString &english_name)
{
    for (std::size_t i = 0; i < std::size(language_names); ++i)
        if (english_name.compare(QLatin1String(language_names[i]), Qt::CaseInsensitive) == 0)
            return std::uint16_t(i);
    return 0;
}

std::uint16_t ui_language_index(const QString &tag)
{
    if (tag.isEmpty())
        return 0;
    // The locale fills in the likely script: "zh-TW" and "zh-HK" are written in Traditional
    // Chinese, "zh" and "zh-SG" in Simplified.
    const QLocale locale(tag);
    if (locale.language() == QLocale::Chinese)
        return language_index_of(locale.script() == QLocale::TraditionalChineseScript
                                     ? QStringLiteral("Chinese (Traditional)")
                                     : QStringLiteral("Chinese (Simplified)"));
    // An unknown tag gives the C locale, whose language has no row.
    return language_index_of(QLocale::languageToString(locale.language()));
}

std::uint16_t system_ui_language_index()
{
    // The first of the desktop's user-interface languages decides, as its own settings order them.
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? 0 : ui_language_index(languages.first());
}
