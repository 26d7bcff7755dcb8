/*
 * Maps a system-language number to its English name by position in a fixed table.
 */
#include "game/data/SystemLanguage.h"

#include <array>

namespace Tromlet {

std::string SystemLanguageName(int number) {
    // The index is the number itself, so an entry inserted or moved renames every language behind
    // it: Afrikaans is 0, English 10 and Unknown 42.
    static const std::array<const char*, 43> names{
        "Afrikaans", "Arabic",     "Basque",       "Belarusian", "Bulgarian",         "Catalan",
        "Chinese",   "Czech",      "Danish",       "Dutch",      "English",           "Estonian",
        "Faroese",   "Finnish",    "French",       "German",     "Greek",             "Hebrew",
        "Hungarian", "Icelandic",  "Indonesian",   "Italian",    "Japanese",          "Korean",
        "Latvian",   "Lithuanian", "Norwegian",    "Polish",     "Portuguese",        "Romanian",
        "Russian",   "SerboCroatian", "Slovak",    "Slovenian",  "Spanish",           "Swedish",
        "Thai",      "Turkish",    "Ukrainian",    "Vietnamese", "ChineseSimplified", "ChineseTraditional",
        "Unknown"};
    // Negatives are refused before the cast to size_t would make them huge. 42 still answers
    // "Unknown", 43 an empty string.
    if (number < 0 || number >= static_cast<int>(names.size())) return {};
    return names[static_cast<size_t>(number)];
}

}  // namespace Tromlet
