#include "widgets/base/suite_palette.h"

namespace {

struct role_colour {
    QPalette::ColorRole role;
    QRgb colour;
};

constexpr role_colour dark_roles[] = {
    {QPalette::Window, 0x12151A},      {QPalette::Base, 0x202731},       {QPalette::AlternateBase, 0x1A2028},
    {QPalette::Button, 0x202731},      {QPalette::WindowText, 0xFFFFFF}, {QPalette::Text, 0xFFFFFF},
    {QPalette::ButtonText, 0xFFFFFF},  {QPalette::BrightText, 0xFFFFFF}, {QPalette::ToolTipBase, 0x202731},
    {QPalette::ToolTipText, 0xFFFFFF}, {QPalette::Highlight, 0x7538FF},  {QPalette::HighlightedText, 0xFFFFFF},
    {QPalette::Light, 0x28303A},       {QPalette::Midlight, 0x202731},   {QPalette::Mid, 0x1A2028},
    {QPalette::Dark, 0x0D0F13},        {QPalette::Shadow, 0x000000},     {QPalette::PlaceholderText, 0x80848A},
};

}

QPalette suite_palette()
{
    QPalette palette;
    for (const auto &[role, colour] : dark_roles)
        palette.setColor(role, QColor::fromRgb(colour));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(255, 255, 255, 64));
    return palette;
}
