/*
 * Finds installed font files for named roles and hands out SDL_ttf fonts cached by role and pixel
 * size. Open and FileFor trigger the file search on first use in a run; Open then reuses a cached
 * font or loads one, and RoleFor opens a font to test it for the text's glyphs. The library owns
 * the fonts it returns, so callers must not close one or keep it past ResetRun.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/RunState.h"

namespace parapet {

namespace {

// Lets ResetRun reach the library without constructing it, which would start SDL_ttf just to clear
// nothing.
FontLibrary* made = nullptr;
const bool foundAgainEachRun = RunState::OnReset(&FontLibrary::ResetRun);

struct Candidate {
    const char* role;
    const char* path;
};

// Debian's font packages, in order of preference.
constexpr Candidate kCandidates[] = {
    {"Display", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"},
    {"Display", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"Body", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"Body", "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"},
    {"Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"CJK", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
    {"CJK", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
};

// Decodes the UTF-8 character at i, which must be below s.size(), and moves i past it. Bytes C3 A9
// give extra = 1, then (3 << 6) | 0x29 = 0xE9, and i grows by 2. A bad lead byte or a cut-off
// sequence yields U+FFFD and skips one byte, so the caller's loop always advances.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xfffd;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace

FontLibrary::FontLibrary() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error("Fonts could not start: ", TTF_GetError());
        return;
    }
    ready = true;
}

void FontLibrary::FindFiles() {
    if (found || !ready) return;
    found = true;
    std::error_code ec;
    // The first existing file wins its role; passing ec keeps is_regular_file from throwing.
    for (const Candidate& c : kCandidates)
        if (!files.count(c.role) && std::filesystem::is_regular_file(c.path, ec))
            files[c.role] = c.path;
    for (const char* role : {"Display", "Body", "CJK"}) {
        if (files.count(role)) continue;
        // Fall back to whatever body font exists, so text still shows.
        if (files.count("Body")) {
            Log::Warning("No font for '", role, "' found; using ", files["Body"]);
            files[role] = files["Body"];
        } else {
            Log::Error("No font for '", role, "' found; install fonts-dejavu-core");
        }
    }
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit shuts down the library they depend on.
    for (auto& [key, font] : open) TTF_CloseFont(font);
    if (ready) TTF_Quit();
}

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    made = &library;
    return library;
}

void FontLibrary::ResetRun() {
    if (!made) return;  // no run used fonts yet
    for (auto& [key, font] : made->open) TTF_CloseFont(font);
    made->open.clear();
    made->files.clear();
    made->found = false;
}

std::string FontLibrary::FileFor(std::string_view role) {
    FindFiles();
    auto it = files.find(role);
    return it == files.end() ? std::string() : it->second;
}

_TTF_Font* FontLibrary::Open(std::string_view role, int pixelSize) {
    if (!ready) return nullptr;
    FindFiles();
    pixelSize = std::max(1, pixelSize);
    auto key = std::make_pair(std::string(role), pixelSize);
    if (auto it = open.find(key); it != open.end()) return it->second;
    auto file = files.find(role);
    if (file == files.end()) file = files.find("Body");
    if (file == files.end()) return nullptr;
    TTF_Font* font = TTF_OpenFontIndex(file->second.c_str(), pixelSize, 0);
    if (!font) {
        Log::Error("Font ", file->second, " could not be opened: ", TTF_GetError());
        // Forgetting the file sends later calls for this role to Body, if that is still listed,
        // instead of failing and logging again.
        files.erase(file);
        return nullptr;
    }
    open.emplace(key, font);
    return font;
}

// One missing glyph moves the whole text to CJK. The returned view is the caller's role or a
// literal, so it must not outlive the argument.
std::string_view FontLibrary::RoleFor(std::string_view role, std::string_view text, int size) {
    TTF_Font* font = Open(role, size);
    if (!font) return role;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodepoint(text, i);
        if (cp < 0x80) continue;
        if (!TTF_GlyphIsProvided32(font, cp)) return "CJK";
    }
    return role;
}

}  // namespace parapet
