/*
 * Works out the language name of the device and passes web links to the system browser.
 * SystemLanguage picks a locale from the environment, and LanguageFromLocale reduces it to a name
 * from the table. OpenURL reaches LaunchBrowser only with a link that IsWebLink has accepted.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

#include "engine/core/CoreServices.h"
#include "engine/core/Log.h"

namespace parapet {

namespace {
struct LocaleName {
    const char* code;
    const char* name;
};
constexpr LocaleName kLocales[] = {
    {"en", "English"},    {"zh", "Chinese"}, {"fr", "French"},     {"de", "German"},
    {"es", "Spanish"},    {"it", "Italian"}, {"ja", "Japanese"},   {"ko", "Korean"},
    {"pt", "Portuguese"}, {"ru", "Russian"}, {"vi", "Vietnamese"}, {"th", "Thai"},
    {"id", "Indonesian"}, {"tr", "Turkish"}, {"ar", "Arabic"},     {"nl", "Dutch"},
    {"pl", "Polish"},     {"sv", "Swedish"},
};
}  // namespace

std::string Platform::LanguageFromLocale(std::string_view locale) {
    // For "zh_CN.UTF-8" the loop stops at the underscore and leaves "zh", which the table turns
    // into "Chinese". A locale that starts with no letter leaves the code empty and ends as
    // "Unknown".
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    for (const LocaleName& l : kLocales)
        if (code == l.code) return l.name;
    return "Unknown";
}

std::string Platform::SystemLanguage() const {
    if (!forcedLanguage.empty()) return forcedLanguage;
    // The first variable with a usable value decides, even when its language is not in the table;
    // later ones are then not consulted.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX")
            return LanguageFromLocale(v);
    }
    return "English";
}

bool Platform::IsWebLink(std::string_view url) {
    auto startsWith = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // Spaces and control characters, line breaks included, are refused anywhere in the link.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Platform::OpenURL(std::string_view url) {
    if (!IsWebLink(url)) {
        Log::Error("OpenURL: only http and https links are opened; refused '", url, "'");
        return false;
    }
    return LaunchBrowser(std::string(url));
}

bool Platform::LaunchBrowser(const std::string& url) {
    // SDL hands the link to the desktop's opener directly, no shell in between.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("OpenURL: the system could not open '", url, "': ", SDL_GetError());
        return false;
    }
    return true;
}

Platform& Platform::Current() {
    if (!current) CoreServices::NoEngine("the platform");
    return *current;
}

}  // namespace parapet
