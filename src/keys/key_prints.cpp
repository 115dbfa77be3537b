#include "keys/key_prints.h"

#include <initializer_list>
#include <utility>

namespace {

using entries = std::initializer_list<std::pair<quint8, const char *>>;

constexpr const char *print_folder = ":/key_prints/resource/graphic/key_prints/";

constexpr entries base_prints = {
    {0x2A, "key-backspace.svg"},   {0x2B, "key-tab-alt.svg"},  {0x2C, "Space.svg"},
    {0x39, "key-capslock.svg"},    {0x46, "PRINT.svg"},        {0x47, "SCROLL.svg"},
    {0x48, "BREAK.svg"},           {0x49, "INS.svg"},          {0x4A, "HOME.svg"},
    {0x4B, "Page-Up.svg"},         {0x4C, "DEL.svg"},          {0x4D, "END.svg"},
    {0x4E, "Page-Down.svg"},       {0x4F, "key-right.svg"},    {0x50, "key-left.svg"},
    {0x51, "key-down.svg"},        {0x52, "key-up.svg"},       {0x53, "num.svg"},
    {0x54, "num-divide.svg"},      {0x55, "num-multiply.svg"}, {0x56, "num-minus.svg"},
    {0x57, "num-plus.svg"},        {0x58, "num-return.svg"},   {0x59, "num-1.svg"},
    {0x5A, "num-2.svg"},           {0x5B, "num-3.svg"},        {0x5C, "num-4.svg"},
    {0x5D, "num-5.svg"},           {0x5E, "num-6.svg"},        {0x5F, "num-7.svg"},
    {0x60, "num-8.svg"},           {0x61, "num-9.svg"},        {0x62, "num-0.svg"},
    {0x63, "num-comma.svg"},       {0x65, "key-context.svg"},  {0xE0, "CTRL-Left.svg"},
    {0xE1, "SHIFT-Left.svg"},      {0xE2, "ALT-Left.svg"},     {0xE3, "windows.svg"},
    {0xE4, "CTRL-Right.svg"},      {0xE5, "SHIFT-Right.svg"},  {0xF0, "key-mouse-left.svg"},
    {0xF1, "key-mouse-right.svg"}, {0xF2, "key-mouse.svg"},
};
constexpr entries default_additions = {{0xE6, "ALT-Right.svg"}};
constexpr entries altgr_additions = {{0xE6, "ALT-GR.svg"}};
constexpr entries japanese_additions = {
    {0x94, "JP-1.svg"}, {0x8B, "JP-2.svg"}, {0x8A, "JP-3.svg"}, {0x88, "JP-4.svg"}, {0x87, "JP-Ro.svg"}};

enum class layout { plain, japanese, altgr };

// By language index: English, the two Chinese, Thai and Vietnamese type on the plain layout,
// Japanese on its own, the others with AltGr.
layout layout_of(quint16 language)
{
    switch (language) {
    case 0:
    case 1:
    case 2:
    case 15:
    case 16:
        return layout::plain;
    case 11:
        return layout::japanese;
    default:
        return layout::altgr;
    }
}

QMap<quint8, QString> build(entries additions)
{
    QMap<quint8, QString> map;
    for (const auto &list : {base_prints, additions})
        for (const auto &[code, picture] : list)
            map.insert(code, QLatin1String(print_folder) + QLatin1String(picture));
    return map;
}

}

const QMap<quint8, QString> &key_print_map(quint16 language_index)
{
    static const QMap<quint8, QString> plain = build(default_additions);
    static const QMap<quint8, QString> japanese = build(japanese_additions);
    static const QMap<quint8, QString> altgr = build(altgr_additions);
    switch (layout_of(language_index)) {
    case layout::plain:
        return plain;
    case layout::japanese:
        return japanese;
    case layout::altgr:
        break;
    }
    return altgr;
}
