#include "kernel/fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QString>
#include <cstddef>
#include <iterator>
#include <utility>

#include "platform/constant_pages.h"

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

void add_suite_fonts()
{
    for (const char *file : suite_fonts) {
        const QString path = QLatin1String(font_folder) + QLatin1String(file);
        // The font database keeps a copy of every font that it reads from a resource, for the life
        // of the program. An uncompressed one is handed over where it lies instead. Reading its
        // families has touched most of it, and text needs only a few of its tables again: the
        // pages go back to the file until then.
        const QResource resource(path);
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
            QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())));
            platform::release_constant_pages(resource.data(), std::size_t(resource.size()));
        } else
            QFontDatabase::addApplicationFont(path);
    }
}

} // namespace

void register_suite_fonts()
{
    static bool requested = false;
    if (!std::exchange(requested, true))
        add_suite_fonts();
}

const char *tooltip_font_family(unsigned language_index)
{
    return language_index < std::size(tooltip_families) ? tooltip_families[language_index] : "";
}
