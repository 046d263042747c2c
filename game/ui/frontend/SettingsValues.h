#pragma once

#include <cstdint>
#include <string_view>

namespace parapet {

// The player's settings, kept in the saved settings beside the progress: the two volumes, the
// language, the text size and whether status effects on enemies also show an icon. The sound and
// music switches themselves are GlobalValue::isSound and isMusic (kept by GameMode).
class SettingsValues {
public:
    SettingsValues() = delete;

    static constexpr std::string_view kSoundVolume = "SoundVolume";
    static constexpr std::string_view kMusicVolume = "MusicVolume";
    static constexpr std::string_view kLanguage = "Language";
    static constexpr std::string_view kTextSize = "TextSize";
    static constexpr std::string_view kStatusIcons = "StatusIcons";

    // Language choices; absent means "as the device says".
    static constexpr int kLanguageDevice = 0;
    static constexpr int kLanguageEnglish = 1;
    static constexpr int kLanguageChinese = 2;

    // 0 to 1, full when absent.
    static float SoundVolume();
    static void SoundVolume(float volume);
    static float MusicVolume();
    static void MusicVolume(float volume);
    // kLanguageDevice, kLanguageEnglish or kLanguageChinese.
    static int Language();
    static void Language(int language);
    // 100, 125 or 150 (percent); anything else stored reads as 100.
    static int TextSize();
    static void TextSize(int percent);
    static bool StatusIcons();  // on when absent
    static void StatusIcons(bool on);

    // The same three values, read again only when the saved settings changed (for per-frame
    // readers: a store read every frame costs an allocation). Kept up to date by the setters
    // here and read again after every scene load.
    struct Snapshot {
        float soundVolume = 1.0f;
        float musicVolume = 1.0f;
        bool statusIcons = true;
    };
    static const Snapshot& Current();
    // The saved settings may have been erased or replaced: read them again on the next use.
    static void Invalidate();

    // The effects channel's and the music channel's volumes for the switches and these volumes.
    static float EffectsVolumeNow();
    static float MusicVolumeNow(float musicsGameVolume);

    // Puts the saved language and text size into effect (labels already shown are refreshed).
    static void ApplyLanguage();
    static void ApplyTextSize();
};

}  // namespace parapet
