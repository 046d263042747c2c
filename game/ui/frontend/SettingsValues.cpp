#include "game/ui/frontend/SettingsValues.h"

#include <algorithm>
#include <vector>

#include "engine/core/CoreServices.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/OsselLocalizedText.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

float SettingsValues::SoundVolume() {
    return std::clamp(PlayerPrefs::GetFloat(kSoundVolume, 1.0f), 0.0f, 1.0f);
}

void SettingsValues::SoundVolume(float volume) {
    PlayerPrefs::SetFloat(kSoundVolume, std::clamp(volume, 0.0f, 1.0f));
    Invalidate();
}

float SettingsValues::MusicVolume() {
    return std::clamp(PlayerPrefs::GetFloat(kMusicVolume, 1.0f), 0.0f, 1.0f);
}

void SettingsValues::MusicVolume(float volume) {
    PlayerPrefs::SetFloat(kMusicVolume, std::clamp(volume, 0.0f, 1.0f));
    Invalidate();
}

int SettingsValues::Language() {
    const int language = PlayerPrefs::GetInt(kLanguage, kLanguageDevice);
    return language == kLanguageEnglish || language == kLanguageChinese ? language
                                                                        : kLanguageDevice;
}

void SettingsValues::Language(int language) {
    PlayerPrefs::SetInt(kLanguage, language);
}

int SettingsValues::TextSize() {
    const int percent = PlayerPrefs::GetInt(kTextSize, 100);
    return percent == 125 || percent == 150 ? percent : 100;
}

void SettingsValues::TextSize(int percent) {
    PlayerPrefs::SetInt(kTextSize, percent);
}

bool SettingsValues::StatusIcons() {
    return PlayerPrefs::GetInt(kStatusIcons, 1) != 0;
}

void SettingsValues::StatusIcons(bool on) {
    PlayerPrefs::SetInt(kStatusIcons, on ? 1 : 0);
    Invalidate();
}

namespace {
SettingsValues::Snapshot snapshot;
bool snapshotStale = true;
uint64_t snapshotStore = UINT64_MAX;  // which store it was read from (PlayerPrefs' upper bits)
}  // namespace

const SettingsValues::Snapshot& SettingsValues::Current() {
    // Not on every change of the store: coins change it all through a battle, and a read
    // allocates. The setters here mark it stale, and so does every scene load.
    const uint64_t store = PlayerPrefs::Version() >> 40;
    if (snapshotStale || store != snapshotStore) {
        snapshotStale = false;
        snapshotStore = store;
        snapshot.soundVolume = SoundVolume();
        snapshot.musicVolume = MusicVolume();
        snapshot.statusIcons = StatusIcons();
    }
    return snapshot;
}

void SettingsValues::Invalidate() {
    snapshotStale = true;
}

float SettingsValues::EffectsVolumeNow() {
    return GlobalValue::isSound ? Current().soundVolume : 0.0f;
}

float SettingsValues::MusicVolumeNow(float musicsGameVolume) {
    return GlobalValue::isMusic ? musicsGameVolume * Current().musicVolume : 0.0f;
}

namespace {
void RefreshLabels(Scene& scene) {
    std::vector<OsselLocalizedText*> labels;
    scene.FindObjectsOfType(labels, true);
    // Only the labels that fill themselves: the others were given their values by their owner,
    // which sets them again on its own schedule.
    for (OsselLocalizedText* label : labels)
        if (label->updateSelfOnStart) label->UpdateText();
}
}  // namespace

void SettingsValues::ApplyLanguage() {
    LocalizationManager* manager = LocalizationManager::Instance;
    if (!manager) return;
    bool chinese = false;
    switch (Language()) {
        case kLanguageEnglish:
            chinese = false;
            break;
        case kLanguageChinese:
            chinese = true;
            break;
        default: {
            // The device's choice, by the manager's own rule: Chinese for any Chinese language.
            const Languages device = LocalizationManager::SystemLanguage();
            chinese = manager->enableLocalization &&
                      (device == Languages::Chinese || device == Languages::ChineseSimplified ||
                       device == Languages::ChineseTraditional);
            break;
        }
    }
    manager->currentLanguage = chinese ? "chinese" : "english";
    manager->setupLocalization(chinese ? Languages::Chinese : Languages::English);
    SceneManager& scenes = CoreServices::Current().scenes();
    RefreshLabels(scenes.active());
    RefreshLabels(scenes.persistent());
}

void SettingsValues::ApplyTextSize() {
    Text::textScale = static_cast<float>(TextSize()) / 100.0f;
}

}  // namespace parapet
