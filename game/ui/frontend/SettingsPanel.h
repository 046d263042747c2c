#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Image;
class Slider;
class Sprite;

// The settings panel beside the sound and music switches: the two volumes, the language
// (English or Chinese), the text size (100, 125 or 150 %) and whether status effects on enemies
// also show an icon. Every choice is kept in the saved settings at once.
class SettingsPanel final : public Component {
public:
    Ref<Slider> soundVolumeSlider;
    Ref<Slider> musicVolumeSlider;
    Ref<GameObject> englishMark;  // shown by the chosen language
    Ref<GameObject> chineseMark;
    Ref<GameObject> size100Mark;  // shown by the chosen text size
    Ref<GameObject> size125Mark;
    Ref<GameObject> size150Mark;
    Ref<Image> statusIconsImage;
    std::shared_ptr<Sprite> statusIconsOn;
    std::shared_ptr<Sprite> statusIconsOff;

    // 1 English, 2 Chinese.
    void SetLanguage(int language);
    // 100, 125 or 150; other values are refused.
    void SetTextSize(int percent);
    void TurnStatusIcons();

    void OnEnable() override;
    void Update() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    void ShowChoices();
    float shownSound = -1.0f;
    float shownMusic = -1.0f;
};

}  // namespace parapet
