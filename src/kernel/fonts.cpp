#include "kernel/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <iterator>

namespace {

struct suite_font {
    const char *file;   ///< in the compiled-in font folder
    const char *family; ///< the name by which forms ask for it
};

constexpr const char font_folder[] = ":/default_font/resource/font/";

// clang-format off
constexpr suite_font suite_fonts[] = {
    {"KELVANE-Light.otf",      "KELVANE Light"},
    {"KELVANE-Regular.otf",    "KELVANE"},
    {"KELVANE-Bold.otf",       "KELVANE Bold"},
    {"KELVANE-Medium.otf",     "KELVANE Medium"},
    {"ZORVIKType-Light.otf",   "ZORVIKType Light"},
    {"ZORVIKType-Regular.otf", "ZORVIKType"},
    {"ZORVIKType-Bold.otf",    "ZORVIKType Bold"},
    {"ZORVIKType-Medium.otf",  "ZORVIKType Medium"},
    {"KELVANEOX-Light.otf",    "KELVANE OX Light"},
    {"KELVANEOX-Regular.otf",  "KELVANE OX"},
    {"KELVANEOX-Bold.otf",     "KELVANE OX Bold"},
    {"KELVANEOX-Medium.otf",   "KELVANE OX Medium"},
};

// Tooltip families by language index; a later index keeps the default family.
constexpr const char *tooltip_families[] = {
    "Kelvane OX Light", "Noto Sans TC Light", "Noto Sans SC Light", "Noto Sans Light",
    "Kelvane OX Light", "Kelvane OX Light", "Kelvane OX Light", "Kelvane OX Light",
    "Kelvane OX Light", "Kelvane OX Light", "Kelvane OX Light", "Noto Sans JP Light",
    "Noto Sans KR Light", "Kelvane OX Light", "Kelvane OX Light", "Noto Sans Thai Light",
    "Noto Sans Light",
};
// clang-format on

} // namespace

void register_suite_fonts()
{
    for (const auto &font : suite_fonts) {
        const int id = QFontDatabase::addApplicationFont(QLatin1String(font_folder) + QLatin1String(font.file));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            QFont::insertSubstitution(QLatin1String(font.family), families.first());
    }
}

const char *tooltip_font_family(unsigned language_index)
{
    return language_index < std::size(tooltip_families) ? tooltip_families[language_index] : "";
}
