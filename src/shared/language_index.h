#pragma once
// The suite numbers its user-interface languages 0 to 16.
#include <QString>
#include <cstdint>

inline constexpr const char *language_names[] = {
    "English",
    "Chinese (Traditional)",
    "Chinese (Simplified)",
    "Russian",
    "German",
    "French",
    "Spanish",
    "Portuguese",
    "Danish",
    "Finnish",
    "Italian",
    "Japanese",
    "Korean",
    "Polish",
    "Swedish",
    "Thai",
    "Vietnamese",
};

/// The language index of the desktop's user-interface language; 0 (English) when it has none of
/// the suite's languages. Asks the system again on every call.
std::uint16_t system_ui_language_index();

/// The language index of a user-interface language given as a BCP 47 tag ("de-DE", "zh-Hant-TW");
/// its language and script decide, so that the two Chinese scripts differ. 0 when unknown.
std::uint16_t ui_language_index(const QString &tag);

/// The index of an English language name, compared without regard to case; 0 when unknown.
std::uint16_t language_index_of(const QString &english_name);
