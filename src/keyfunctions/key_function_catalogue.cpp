#include "keyfunctions/key_function_catalogue.h"

#include <QMap>

namespace {

/// Where a row's icon lies: most in the function folder, a few in the second icon tree.
enum class icon_tree : u8 { none, functions, icons };

struct catalogue_row {
    key_function_id id;
    const char *name;
    qint64 text_id;
    const char *picture;
    icon_tree tree = icon_tree::functions;
};

constexpr icon_tree none = icon_tree::none;
constexpr icon_tree icons = icon_tree::icons;

// clang-format off
const catalogue_row function_rows[] = {
    {0x0000, "DISABLE", 101, "key-disable"},

    {0x0101, "CLICK", 551, "key-mouse-left"},
    {0x0102, "MENU", 552, "key-mouse-right"},
    {0x0103, "UNIVERSAL SCROLL", 554, "key-mouse-middle"},
    {0x0104, "DOUBLE CLICK", 553, "key-mouse-double-click"},
    {0x0105, "BROWSER FORWARD", 555, "key-browser-forward"},
    {0x0106, "BROWSER BACKWARD", 556, "key-browser-backward"},
    {0x0107, "TILT LEFT", 557, "key-tilt-left"},
    {0x0108, "TILT RIGHT", 558, "key-tilt-right"},
    {0x0109, "SCROLL UP", 559, "key-scroll-up"},
    {0x010A, "SCROLL DOWN", 560, "key-scroll-down"},

    {0x0201, "DPI CYCLE", 564, "key-dpi-cycle"},
    {0x0202, "DPI UP", 565, "key-dpi-up"},
    {0x0203, "DPI DOWN", 566, "key-dpi-down"},
    {0x0207, "PELMAR DPI 1", 567, "key-pelmar-dpi-1"},
    {0x0208, "PELMAR DPI 2", 568, "key-pelmar-dpi-2"},
    {0x0209, "PELMAR DPI 3", 569, "key-pelmar-dpi-3"},
    {0x020A, "PELMAR DPI 4", 570, "key-pelmar-dpi-4"},
    {0x020B, "PELMAR DPI 5", 571, "key-pelmar-dpi-5"},
    {0x020C, "PELMAR CUSTOM DPI", 572, "key-pelmar-dpi-custom"},
    {0x020D, "PELMAR DPI 200", 573, "key-pelmar-dpi-200"},

    {0x0302, "PREVIOUS TRACK", 635, "key-previous-track"},
    {0x0303, "NEXT TRACK", 634, "key-next-track"},
    {0x0304, "PLAY/PAUSE", 636, "key-play-pause"},
    {0x0305, "STOP", 637, "key-stop"},
    {0x0306, "MUTE MASTER VOLUME", 630, "key-mute-master"},
    {0x0307, "VOLUME UP", 631, "key-volume-up"},
    {0x0308, "VOLUME DOWN", 632, "key-volume-down"},
    {0x0309, "OPEN BROWSER", 623, "key-browser-open"},
    {0x030B, "BROWSER SEARCH", 624, "key-browser-search"},
    {0x030C, "BROWSER STOP", 626, "key-browser-stop"},
    {0x030D, "BROWSER REFRESH", 627, "key-browser-refresh"},
    {0x030E, "NEW TAB", 628, "key-browser-new-tab"},
    {0x030F, "NEW WINDOW", 629, "key-browser-new-window"},
    {0x0310, "COMPUTER", 643, "key-browser-open"},
    {0x0311, "CALCULATOR", 653, "key-calculator"},
    {0x0312, "EMAIL", 654, "key-email"},
    {0x0313, "BROWSER HOME", 625, "key-browser-home"},
    {0x0314, "BROWSER BACKWARD", 556, "key-browser-backward"},
    {0x0315, "BROWSER FORWARD", 555, "key-browser-forward"},

    {0x0401, "INSERT", 946, "key-insert"},
    {0x0402, "DELETE", 62, "key-delete"},
    {0x0403, "HOME", 947, "key-home"},
    {0x0404, "END", 948, "key-end"},
    {0x0405, "PAGE UP", 944, "key-page-up"},
    {0x0406, "PAGE DOWN", 945, "key-page-down"},
    {0x0407, "CTRL", 949, "key-ctrl"},
    {0x0408, "SHIFT", 950, "key-shift"},
    {0x0409, "ALT", 951, "key-alt"},
    {0x040A, "WIN", 952, "key-win"},
    {0x040B, "CAPSLOCK", 953, "key-capslock"},

    {0x0501, "SHUT DOWN", 603, "key-shut-down"},
    {0x0502, "SLEEP", 604, "key-sleep"},
    {0x0503, "WAKE", 605, "key-wake"},

    {0x0600, "HOTKEY", 561, "key-hotkey"},

    {0x0700, "MANAGE MACROS", 563, "key-macro"},

    {0x0801, "PROFILE CYCLE", 582, "key-profile-cycle"},
    {0x0802, "NEXT PROFILE", 583, "key-profile-next"},
    {0x0803, "PREVIOUS PROFILE", 584, "key-profile-previous"},
    {0x0804, "PROFILE 1", 585, "key-profile-1"},
    {0x0805, "PROFILE 2", 586, "key-profile-2"},
    {0x0806, "PROFILE 3", 587, "key-profile-3"},
    {0x0807, "PROFILE 4", 588, "key-profile-4"},
    {0x0808, "PROFILE 5", 589, "key-profile-5"},
    {0x0809, "ILLUMINATION UP", 590, "key-brightness-up"},
    {0x080A, "ILLUMINATION DOWN", 591, "key-brightness-down"},
    {0x080B, "GAME MODE", 1503, "key-game-mode", icons},
    {0x080C, "PREVIOUS EFFECT", 596, "key-browser-open"},
    {0x080D, "NEXT EFFECT", 595, "key-browser-open"},
    {0x080E, "NEXT BACKLIGHT COLOR", 597, "key-browser-open"},
    {0x080F, "PREVIOUS BACKLIGHT COLOR", 598, "key-browser-open"},
    {0x0810, "BACKLIGHT SPEED FASTER", 1336, "key-browser-open"},
    {0x0811, "BACKLIGHT SPEED LOWER", 1337, "key-browser-open"},
    {0x08A0, "FN LAYER SWAP", 594, "key-browser-open"},
    {0x08A1, "WIN/FN SWAP", 593, "key-browser-open"},
    {0x08A2, "ILLUMINATION ON/OFF", 592, "key-illumination-toggle"},
    {0x08A3, "DISABLE WIN", 1338, "key-browser-open"},
    {0x08A4, "TOGGLE FN", 1339, "key-browser-open"},

    {0x0903, "TAMSEL DPI", 578, "key-tamsel-dpi"},
    {0x0904, "TAMSEL VOLUME", 579, "key-tamsel-volume"},
    {0x0905, "TAMSEL ALT/TAB", 580, "key-tamsel-alt-tab"},
    {0x0906, "TAMSEL DESKTOP", 581, "key-tamsel-desktop"},

    {0x0A01, "DRAVEL", 574, "key-dravel"},
    {0x0A03, "DRAVEL LOCK/UNLOCK", 575, "key-dravel-lock"},
    {0x0A04, "DRAVEL ALL DEVICES", 576, "key-dravel-all"},
    {0x0A05, "DRAVEL ALL DEVICES LOCK/UNLOCK", 577, "key-dravel-all-lock"},
    {0x0A0B, "DRAVEL", 574, "key-dravel"},

    {0x0B01, "OPEN APPLICATION", 639, "key-open-application"},
    {0x0B02, "OPEN ORVEX II", 638, "key-open-orvex"},
    {0x0B04, "STOP TIMER", 657, "key-timer-stop"},
    {0x0B05, "OPEN DOCUMENTS", 640, "key-open-documents"},
    {0x0B06, "OPEN FOLDER", 642, "key-open-folder"},
    {0x0B07, "OPEN WEBSITE", 641, "key-open-website"},
    {0x0B08, "MUTE MICROPHONE", 633, "key-mute-microphone"},
    {0x0B09, "DESKTOP", 644, "key-folder-desktop"},
    {0x0B0A, "FAVORITES", 645, "key-browser-open"},
    {0x0B0B, "FONTS", 646, "key-browser-open"},
    {0x0B0C, "DOCUMENTS", 647, "key-browser-open"},
    {0x0B0D, "DOWNLOADS", 622, "key-browser-open"},
    {0x0B0E, "MUSIC", 648, "key-browser-open"},
    {0x0B0F, "PICTURES", 649, "key-browser-open"},
    {0x0B10, "NETWORK", 650, "key-browser-open"},
    {0x0B11, "PRINTERS", 651, "key-folder-printers"},
    {0x0B12, "SYSTEM", 652, "key-browser-open"},
    {0x0B23, "HIBERNATE", 599, "key-os-hibernate"},
    {0x0B24, "REBOOT", 600, "key-os-reboot"},
    {0x0B25, "LOCK", 601, "key-os-lock"},
    {0x0B26, "LOG-OFF", 602, "key-os-log-off"},
    {0x0B27, "CONTROL PANEL", 606, "key-win-control-panel"},
    {0x0B28, "SYSTEM PANEL", 607, "key-win-system-panel"},
    {0x0B29, "TASK MANAGER", 608, "key-win-task-manager"},
    {0x0B2A, "SCREEN SETTINGS", 609, "key-win-screen-settings"},
    {0x0B2B, "SCREEN SAVER", 610, "key-win-screen-saver"},
    {0x0B2C, "THEMES", 611, "key-win-themes"},
    {0x0B2D, "DATE AND TIME", 612, "key-win-date-time"},
    {0x0B2E, "NETWORK SETTINGS", 613, "key-win-network-settings"},
    {0x0B2F, "ADMIN PANEL", 614, "key-win-admin-panel"},
    {0x0B30, "WINDOWS FIREWALL", 615, "key-win-firewall"},
    {0x0B31, "REGEDIT", 616, "key-win-regedit"},
    {0x0B32, "EVENT MONITOR", 617, "key-win-event-monitor"},
    {0x0B33, "PERFORMANCE MONITOR", 618, "key-win-performance-monitor"},
    {0x0B34, "SOUND SETTINGS", 619, "key-win-sound-settings"},
    {0x0B35, "INTERNET SETTINGS", 620, "key-win-internet-settings"},
    {0x0B36, "DIRECTX DIAGNOSTICS", 621, "key-win-directx"},
    {0x0B37, "COMMAND LINE", 167, "key-win-command-line"},
    {0x0B39, "SURFACE DIAL UP", 1713, "", none},
    {0x0B3A, "SURFACE DIAL", 1714, "", none},
    {0x0B3B, "SURFACE DIAL DOWN", 1715, "", none},

    {0x0C00, "REMAP", 100, "key-remap"},
    {0x0C39, "CAPSLOCK", 953, "key-capslock"},
    {0x0C68, "F13", 1138, "key-f13"},
    {0x0C69, "F14", 1139, "key-f14"},
    {0x0C6A, "F15", 1140, "key-f15"},
    {0x0C6B, "F16", 1141, "key-f16"},
    {0x0C6C, "F17", 1142, "key-f17"},
    {0x0C6D, "F18", 1143, "key-f18"},
    {0x0C6E, "F19", 1144, "key-f19"},
    {0x0C6F, "F20", 1145, "key-f20"},
    {0x0C70, "F21", 1146, "key-f21"},
    {0x0C71, "F22", 1147, "key-f22"},
    {0x0C72, "F23", 1148, "key-f23"},
    {0x0C73, "F24", 1149, "key-f24"},

    // The Quickdeck keys that match a desktop function show its picture.
    {0x0D01, "PROFILE 1", 585, "key-profile-1"},
    {0x0D02, "PROFILE 2", 586, "key-profile-2"},
    {0x0D03, "PROFILE 3", 587, "key-profile-3"},
    {0x0D04, "PROFILE 4", 588, "key-profile-4"},
    {0x0D05, "PROFILE 5", 589, "key-profile-5"},
    {0x0D07, "OPEN ORVEX II", 638, "key-open-orvex"},
    {0x0D08, "MUTE MICROPHONE", 633, "key-mute-mic", icons},
    {0x0D09, "MUTE AUDIO", 659, "key-mute", icons},
    {0x0D0A, "NEXT TRACK", 634, "key-ffw", icons},
    {0x0D0B, "PREVIOUS TRACK", 635, "key-rew", icons},
    {0x0D0C, "PLAY/PAUSE", 636, "key-play-pause", icons},
    {0x0D0D, "VOLUME UP", 631, "key-volume-up"},
    {0x0D0E, "VOLUME DOWN", 632, "key-volume-down"},
    {0x0D11, "VOICE CALLS", 660, "key-voice-calls"},
    {0x0D12, "INSTANT MESSAGING", 661, "key-instant-messaging"},
    {0x0D13, "RECORD MACRO", 562, "key-record-macro"},
    {0x0D14, "STREAMING", 662, "key-streaming"},
    {0x0D15, "MOUSE BATTERY STATUS", 663, "key-battery-mouse"},
    {0x0D16, "KEYBOARD BATTERY STATUS", 664, "key-battery-keyboard"},
    {0x0D17, "HEADSET BATTERY STATUS", 665, "key-battery-headset"},
    {0x0D18, "CPU STATUS", 666, "key-status-cpu"},
    {0x0D19, "GPU STATUS", 667, "key-status-gpu"},
    {0x0D1A, "RAM STATUS", 668, "key-status-ram"},

    // Two blocks of headset functions; the device tells them apart, not the name.
    {0xFD00, "ACTIVE NOISE CANCELLATION ON/OFF", 670, "", none},
    {0xFD01, "NOISE GATE ON/OFF", 671, "", none},
    {0xFD02, "CYCLE GAME PRESETS", 672, "", none},
    {0xFD03, "MULTI FUNCTION", 673, "", none},
    {0xFD04, "CHAT BOOST ON/OFF", 674, "", none},
    {0xFD05, "MIC MONITOR VOLUME", 675, "", none},
    {0xFD06, "ACTIVE NOISE CANCELLATION LEVEL", 676, "", none},
    {0xFD07, "BLUETOOTH VOLUME", 677, "", none},
    {0xFD08, "BRISQUEL VOLUME", 678, "", none},
    {0xFD09, "BASS BOOST LEVELS", 679, "", none},
    {0xFD0A, "TREBLE BOOST LEVEL", 680, "", none},
    {0xFD0B, "NOISE GATE VOLUME", 681, "", none},
    {0xFD0C, "GAME AND CHAT MIX", 1120, "", none},
    {0xFD0D, "ACTIVE NOISE CANCELLATION ON/OFF", 670, "", none},
    {0xFD0E, "NOISE GATE ON/OFF", 671, "", none},
    {0xFD0F, "CYCLE GAME PRESETS", 672, "", none},
    {0xFD10, "CHAT BOOST ON/OFF", 674, "", none},
    {0xFD11, "MIC MONITOR VOLUME", 675, "", none},
    {0xFD12, "ACTIVE NOISE CANCELLATION LEVEL", 676, "", none},
    {0xFD13, "BLUETOOTH VOLUME", 677, "", none},
    {0xFD14, "BRISQUEL VOLUME", 678, "", none},
    {0xFD15, "BASS BOOST LEVELS", 679, "", none},
    {0xFD16, "TREBLE BOOST LEVEL", 680, "", none},
    {0xFD17, "NOISE GATE VOLUME", 681, "", none},
    {0xFD18, "GAME AND CHAT MIX", 1120, "", none},

    {0xFE00, "MANAGE TIMER", 837, "key-timer-manage"},
    {0xFE01, "RECORD MACRO", 562, "key-record-macro"},
    {0xFE04, "MANAGE MACROS", 563, "key-macro-manage"},
    {0xFE05, "MANAGE PROFILES", 65, "key-profile-manage"},
    {0xFE09, "MANAGE QUICKDECKS", 658, "key-quickdeck-manager"},
    {0xFE0A, "MY TIMERS", 836, "key-timer-list"},
    {0xFE0B, "CREATE TIMER", 655, "create-timer"},
};

/// Categories have only a text id here; their names and icons come from the menu builder. DRAVEL
/// and SYSTEM & OS have none and keep their English names.
const struct {
    key_function_id id;
    qint64 text_id;
} category_rows[] = {
    {FUNC_CATEGORY_STANDARD, 691},          {FUNC_CATEGORY_MACROS, 692},
    {FUNC_CATEGORY_DPI, 693},               {FUNC_CATEGORY_PROFILE, 399},
    {FUNC_CATEGORY_ILLUMINATION, 114},      {FUNC_CATEGORY_WINDOWS_FUNCTIONS, 696},
    {FUNC_CATEGORY_BROWSER, 697},           {FUNC_CATEGORY_MULTIMEDIA, 698},
    {FUNC_CATEGORY_TIMER, 702},             {FUNC_CATEGORY_OPEN, 699},
    {FUNC_CATEGORY_OPEN_FOLDER_PRESETS, 700}, {FUNC_CATEGORY_OPEN_SOFTWARE_PRESETS, 701},
    {FUNC_CATEGORY_QUICKDECK, 703},         {FUNC_CATEGORY_SURFACE_DIAL, 1714},
};
// clang-format on

const QString functions_folder = QStringLiteral("://resource/graphic/icons/functions/");
const QString icons_folder = QStringLiteral(":/icons/resource/graphic/icons/functions/");

struct catalogue {
    QMap<key_function_id, QString> names;
    QMap<key_function_id, qint64> text_ids;
    QMap<key_function_id, QString> icons;
};

catalogue &the_catalogue()
{
    static catalogue instance;
    return instance;
}

QString icon_path(const catalogue_row &row)
{
    switch (row.tree) {
    case icon_tree::functions:
        return functions_folder + QLatin1String(row.picture) + QLatin1String(".png");
    case icon_tree::icons:
        return icons_folder + QLatin1String(row.picture) + QLatin1String(".png");
    case icon_tree::none:
        break;
    }
    return {};
}

} // namespace

void init_key_function_catalogue()
{
    catalogue &c = the_catalogue();
    for (const catalogue_row &row : function_rows) {
        c.names.insert(row.id, QString::fromLatin1(row.name));
        c.text_ids.insert(row.id, row.text_id);
        c.icons.insert(row.id, icon_path(row));
    }
    for (const auto &row : category_rows)
        c.text_ids.insert(row.id, row.text_id);
}

QString key_function_name(key_function_id function)
{
    return the_catalogue().names.value(function);
}

std::optional<qint64> key_function_text_id(key_function_id function)
{
    const auto &ids = the_catalogue().text_ids;
    const auto found = ids.constFind(function);
    return found == ids.constEnd() ? std::nullopt : std::optional<qint64>(*found);
}

QString key_function_icon(key_function_id function)
{
    return the_catalogue().icons.value(function);
}

int key_function_row_count()
{
    return int(the_catalogue().text_ids.size());
}

QString key_function_icon_folder()
{
    return functions_folder;
}
