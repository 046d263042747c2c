#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

struct _TTF_Font;

namespace parapet {

// The game's fonts by role ("Display" for titles and numbers, "Body" for text, "CJK" for
// Chinese), found among the system's installed fonts, opened per pixel size and shared.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;

    static FontLibrary& Get();
    // When a run ends the library closes its fonts and forgets what it found, so the next run
    // looks again and reports again what it lacks (the engine calls it through RunState).
    static void ResetRun();
    // nullptr (logged once per role) when no file for the role could be opened.
    _TTF_Font* Open(std::string_view role, int pixelSize);
    // The role that can draw every character of the text: the asked role, else "CJK".
    std::string_view RoleFor(std::string_view role, std::string_view utf8Text, int pixelSize);
    // The file that serves a role, or "" when none was found.
    std::string FileFor(std::string_view role);

private:
    void FindFiles();  // once per run, before the first use

    std::map<std::string, std::string, std::less<>> files;
    std::map<std::pair<std::string, int>, _TTF_Font*> open;
    bool ready = false;
    bool found = false;
};

}  // namespace parapet
