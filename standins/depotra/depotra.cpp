// The resource library. The Noto families for the languages that need them come from the
// system: the names that forms ask for are pointed at the installed fonts.
#include "shared/services.h"

#include <QFont>

namespace {

struct family_row {
    const char *asked;
    const char *installed;
};

// clang-format off
constexpr family_row noto_families[] = {
    {"Noto Sans Light",      "Noto Sans"},
    {"Noto Sans JP",         "Noto Sans CJK JP"},
    {"Noto Sans JP Light",   "Noto Sans CJK JP"},
    {"Noto Sans JP Medium",  "Noto Sans CJK JP"},
    {"Noto Sans KR",         "Noto Sans CJK KR"},
    {"Noto Sans KR Light",   "Noto Sans CJK KR"},
    {"Noto Sans KR Medium",  "Noto Sans CJK KR"},
    {"Noto Sans SC",         "Noto Sans CJK SC"},
    {"Noto Sans SC Light",   "Noto Sans CJK SC"},
    {"Noto Sans SC Medium",  "Noto Sans CJK SC"},
    {"Noto Sans TC",         "Noto Sans CJK TC"},
    {"Noto Sans TC Light",   "Noto Sans CJK TC"},
    {"Noto Sans TC Medium",  "Noto Sans CJK TC"},
    {"Noto Sans Thai Light", "Noto Sans Thai"},
    {"Noto Sans Thai Medium","Noto Sans Thai"},
};
// clang-format on

} // namespace

ORVEX_EXPORT void init_module(comp_creator_i *)
{
    for (const auto &row : noto_families)
        QFont::insertSubstitution(QLatin1String(row.asked), QLatin1String(row.installed));
}
