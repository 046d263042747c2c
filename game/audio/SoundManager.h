#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"

namespace parapet {

class AudioClip;
class AudioSource;
using Clip = std::shared_ptr<AudioClip>;

// Plays the music and the effects of a scene: a looping music channel and an effects channel on
// which effects layer. The clips several components share are set in the scene.
class SoundManager final : public Component {
public:
    static inline SoundManager* Instance = nullptr;

    Clip musicsGame;
    float musicsGameVolume = 0.5f;
    AudioSource* musicAudio = nullptr;  // both channels are made on this object when it wakes
    AudioSource* soundFx = nullptr;

    Clip beginSoundInMainMenu;
    Clip soundClick;
    Clip coinCollect;
    Clip soundFail;
    Clip soundPause;
    Clip soundShowStagePanel;
    Clip soundAddArcher;
    Clip soundUpgradeArcher;
    Clip soundPurchased;
    Clip soundUpgrade;
    Clip soundNotEnoughCoin;
    Clip soundVictoryPanel;
    Clip soundStar1;
    Clip soundStar2;
    Clip soundStar3;
    Clip BTsoundOpen;
    Clip BTsoundHide;
    Clip BTsoundUseBoost;
    Clip soundTimeUp;
    Clip soundTimeDown;

    static void PlaySfx(const Clip& clip);
    static void PlaySfx(const Clip& clip, float volume);
    static void PlaySfx(std::span<const Clip> clips);
    static void PlaySfx(std::span<const Clip> clips, float volume);
    static void PlayMusic(const Clip& clip);
    static void PlayMusic(const Clip& clip, float volume);
    static void Click();
    static float MusicVolume();
    static void MusicVolume(float volume);
    static float SoundVolume();
    static void SoundVolume(float volume);

    void PauseMusic(bool isPause);
    void ClickBut();
    void PlaySound(const Clip& clip, AudioSource* channel);
    void PlaySound(const Clip& clip, AudioSource* channel, float volume);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;
};

}  // namespace parapet
