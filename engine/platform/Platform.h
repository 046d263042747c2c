#pragma once

#include <string>
#include <string_view>

namespace parapet {

// What the game asks of the device: its language, opening a link, quitting.
class Platform {
public:
    virtual ~Platform() = default;

    // The running engine's platform; the runtime sets it while it wires an engine.
    static Platform& Current();
    static bool HasCurrent() { return current != nullptr; }
    static void SetCurrent(Platform* platform) { current = platform; }

    // The device language as an English name ("English", "Chinese", "French", ...), from the
    // environment (LC_ALL, LC_MESSAGES, LANG) unless forced.
    virtual std::string SystemLanguage() const;
    void ForceLanguage(std::string_view name) { forcedLanguage.assign(name); }

    // Opens an http or https link in the system browser, without a shell. Anything else is
    // refused and logged. True when the browser was asked.
    bool OpenURL(std::string_view url);
    static bool IsWebLink(std::string_view url);

    // Asks the app loop to stop after this frame.
    void Quit() { quitAsked = true; }
    bool quitRequested() const { return quitAsked; }

    // Maps a locale such as "zh_CN.UTF-8" to a language name.
    static std::string LanguageFromLocale(std::string_view locale);

protected:
    // The actual hand-off to the system; tests record instead.
    virtual bool LaunchBrowser(const std::string& url);

private:
    static inline Platform* current = nullptr;
    std::string forcedLanguage;
    bool quitAsked = false;
};

}  // namespace parapet
