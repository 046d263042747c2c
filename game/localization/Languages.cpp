/*
 * Turns language names into Languages values and lists the accepted names. Both directions use one
 * table, so a language missing there can be neither listed nor found by name. Lookup tries the
 * text as a name first and asks the platform to read it as a locale only when that fails.
 */
#include "game/localization/Languages.h"

#include <cctype>
#include <string>

#include "engine/platform/Platform.h"

namespace parapet {

namespace {

struct LanguageName {
    std::string_view name;
    Languages language;
};

// Searched from the top, so the first match wins. "Hugarian" and "Hungarian" are separate entries,
// each leading to the enumerator of the same spelling.
constexpr LanguageName kNames[] = {
    {"Afrikaans", Languages::Afrikaans},
    {"Arabic", Languages::Arabic},
    {"Basque", Languages::Basque},
    {"Belarusian", Languages::Belarusian},
    {"Bulgarian", Languages::Bulgarian},
    {"Catalan", Languages::Catalan},
    {"Chinese", Languages::Chinese},
    {"Czech", Languages::Czech},
    {"Danish", Languages::Danish},
    {"Dutch", Languages::Dutch},
    {"English", Languages::English},
    {"Estonian", Languages::Estonian},
    {"Faroese", Languages::Faroese},
    {"Finnish", Languages::Finnish},
    {"French", Languages::French},
    {"German", Languages::German},
    {"Greek", Languages::Greek},
    {"Hebrew", Languages::Hebrew},
    {"Hugarian", Languages::Hugarian},
    {"Hungarian", Languages::Hungarian},
    {"Icelandic", Languages::Icelandic},
    {"Indonesian", Languages::Indonesian},
    {"Italian", Languages::Italian},
    {"Japanese", Languages::Japanese},
    {"Korean", Languages::Korean},
    {"Latvian", Languages::Latvian},
    {"Lithuanian", Languages::Lithuanian},
    {"Norwegian", Languages::Norwegian},
    {"Polish", Languages::Polish},
    {"Portuguese", Languages::Portuguese},
    {"Romanian", Languages::Romanian},
    {"Russian", Languages::Russian},
    {"SerboCroatian", Languages::SerboCroatian},
    {"Slovak", Languages::Slovak},
    {"Slovenian", Languages::Slovenian},
    {"Spanish", Languages::Spanish},
    {"Swedish", Languages::Swedish},
    {"Thai", Languages::Thai},
    {"Turkish", Languages::Turkish},
    {"Ukrainian", Languages::Ukrainian},
    {"Vietnamese", Languages::Vietnamese},
    {"ChineseSimplified", Languages::ChineseSimplified},
    {"ChineseTraditional", Languages::ChineseTraditional},
    {"Unknown", Languages::Unknown},
    {"Hindi", Languages::Hindi},
};

// Compares byte by byte, which folds case for plain English letters. The length test comes first
// so that indexing b stays in range.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts to unsigned char are needed because tolower is undefined for negative values,
    // which a plain char above 127 may have.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Leaves out untouched when nothing matches.
bool FindByName(std::string_view name, Languages& out) {
    for (const LanguageName& n : kNames)
        if (SameIgnoringCase(n.name, name)) {
            out = n.language;
            return true;
        }
    return false;
}

}  // namespace

std::string LanguageNames() {
    std::string names;
    for (const LanguageName& n : kNames) {
        // Unknown can be looked up but is no real choice, so the list omits it.
        if (n.language == Languages::Unknown) continue;
        if (!names.empty()) names += ", ";
        names += n.name;
    }
    return names;
}

// "french" matches at the first lookup whatever its case. The name "Unknown" also matches there
// and returns without asking the platform.
Languages LanguageFromName(std::string_view name) {
    Languages language = Languages::Unknown;
    if (FindByName(name, language)) return language;
    // "--lang zh" or a raw locale: let the platform name it, then look that name up.
    const std::string fromLocale = Platform::LanguageFromLocale(name);
    if (FindByName(fromLocale, language)) return language;
    return Languages::Unknown;
}

}  // namespace parapet
