/*
 * Shows the saved settings and writes each change straight back to them. Enabling the panel loads
 * the sliders and marks; after that, the sliders are polled in Update, while language, text size
 * and icon choices arrive as operations. Those operations store the value first and then redraw
 * the marks from the stored settings, so the marks show what was kept.
 */
#include "game/ui/frontend/SettingsPanel.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/audio/SoundManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/battle/ShowObject.h"
#include "game/ui/frontend/SettingsValues.h"

namespace parapet {

void SettingsPanel::OnEnable() {
    // Remembered along with setting the sliders, so the next Update finds no difference and does
    // not store the loaded values again.
    shownSound = SettingsValues::SoundVolume();
    shownMusic = SettingsValues::MusicVolume();
    if (Slider* s = soundVolumeSlider.Get()) s->SetValue(shownSound);
    if (Slider* s = musicVolumeSlider.Get()) s->SetValue(shownMusic);
    ShowChoices();
}

void SettingsPanel::Update() {
    // The sliders are dragged by the player; a changed value is kept when it changes.
    if (Slider* s = soundVolumeSlider.Get(); s && std::abs(s->value() - shownSound) > 1e-4f) {
        shownSound = s->value();
        SettingsValues::SoundVolume(shownSound);
    }
    // Moving from 0.50 to 0.60 is a difference of 0.10, above 0.0001, so 0.60 is stored and
    // remembered; later frames then see no difference and write nothing until the next drag.
    if (Slider* s = musicVolumeSlider.Get(); s && std::abs(s->value() - shownMusic) > 1e-4f) {
        shownMusic = s->value();
        SettingsValues::MusicVolume(shownMusic);
    }
}

void SettingsPanel::ShowChoices() {
    const int language = SettingsValues::Language();
    // When the saved choice is to follow the device, the mark goes by the language the
    // localization manager is using. Everything else, including a missing manager, marks English.
    const bool chinese =
        language == SettingsValues::kLanguageChinese ||
        (language == SettingsValues::kLanguageDevice && LocalizationManager::Instance &&
         LocalizationManager::Instance->currentLanguage == "chinese");
    ShowObject(englishMark, !chinese);
    ShowObject(chineseMark, chinese);
    const int size = SettingsValues::TextSize();
    // At most one mark shows; a stored size outside these three would leave all of them hidden.
    ShowObject(size100Mark, size == 100);
    ShowObject(size125Mark, size == 125);
    ShowObject(size150Mark, size == 150);
    if (Image* i = statusIconsImage.Get())
        i->sprite = SettingsValues::StatusIcons() ? statusIconsOn : statusIconsOff;
}

void SettingsPanel::SetLanguage(int language) {
    SoundManager::Click();
    // Following the device is not accepted here, so a choice made in this panel is always one of
    // the two languages.
    if (language != SettingsValues::kLanguageEnglish &&
        language != SettingsValues::kLanguageChinese) {
        Log::Warning("SettingsPanel: no language ", language, "; 1 is English, 2 Chinese");
        return;
    }
    SettingsValues::Language(language);
    SettingsValues::ApplyLanguage();
    ShowChoices();
}

void SettingsPanel::SetTextSize(int percent) {
    SoundManager::Click();
    if (percent != 100 && percent != 125 && percent != 150) {
        Log::Warning("SettingsPanel: no text size ", percent, "; 100, 125 or 150");
        return;
    }
    // The apply call takes no size, so the new one is stored before it.
    SettingsValues::TextSize(percent);
    SettingsValues::ApplyTextSize();
    ShowChoices();
}

void SettingsPanel::TurnStatusIcons() {
    SoundManager::Click();
    SettingsValues::StatusIcons(!SettingsValues::StatusIcons());
    ShowChoices();
}

void SettingsPanel::Reflect(Fields& f) {
    f("soundVolumeSlider", soundVolumeSlider);
    f("musicVolumeSlider", musicVolumeSlider);
    f("englishMark", englishMark);
    f("chineseMark", chineseMark);
    f("size100Mark", size100Mark);
    f("size125Mark", size125Mark);
    f("size150Mark", size150Mark);
    f("statusIconsImage", statusIconsImage);
    f("statusIconsOn", statusIconsOn);
    f("statusIconsOff", statusIconsOff);
}

void SettingsPanel::Operations(OperationTable& ops) {
    ops.AddWithArg("SetLanguage",
                   [this](const OpArg& arg) { SetLanguage(static_cast<int>(arg.number)); });
    ops.AddWithArg("SetTextSize",
                   [this](const OpArg& arg) { SetTextSize(static_cast<int>(arg.number)); });
    ops.Add("TurnStatusIcons", [this] { TurnStatusIcons(); });
}

}  // namespace parapet
