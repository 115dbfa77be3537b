#include "shared/language_index.h"

#include <QLocale>

std::uint16_t language_index_of(const QString &english_name)
{
    for (std::uint16_t i = 0; i < std::size(language_names); ++i)
        if (english_name.compare(QLatin1String(language_names[i]), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

std::uint16_t system_ui_language_index()
{
    // The first of the desktop's user-interface languages decides, as its own settings order them.
    const QStringList languages = QLocale::system().uiLanguages();
    const QLocale locale(languages.isEmpty() ? QStringLiteral("C") : languages.first());
    QString name = QLocale::languageToString(locale.language());
    if (locale.language() == QLocale::Chinese) {
        const bool traditional = locale.script() == QLocale::TraditionalChineseScript ||
                                 (locale.script() == QLocale::AnyScript &&
                                  (locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong ||
                                   locale.territory() == QLocale::Macao));
        name = traditional ? QStringLiteral("Chinese (Traditional)") : QStringLiteral("Chinese (Simplified)");
    }
    return language_index_of(name);
}
