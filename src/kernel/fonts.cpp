#include "kernel/fonts.h"

#include <QFontDatabase>
#include <QString>
#include <iterator>

namespace {

constexpr const char font_folder[] = ":/default_font/resource/font/";

// The compiled-in fonts carry the families by which forms ask for them.
// clang-format off
constexpr const char *suite_fonts[] = {
    "KELVANE-Light.otf",    "KELVANE-Regular.otf",    "KELVANE-Bold.otf",    "KELVANE-Medium.otf",
    "ZORVIKType-Light.otf", "ZORVIKType-Regular.otf", "ZORVIKType-Bold.otf", "ZORVIKType-Medium.otf",
    "KELVANEOX-Light.otf",  "KELVANEOX-Regular.otf",  "KELVANEOX-Bold.otf",  "KELVANEOX-Medium.otf",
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
    for (const char *file : suite_fonts)
        QFontDatabase::addApplicationFont(QLatin1String(font_folder) + QLatin1String(file));
}

const char *tooltip_font_family(unsigned language_index)
{
    return language_index < std::size(tooltip_families) ? tooltip_families[language_index] : "";
}
