/*
 * Plays music and effects through two audio sources made on the same object. The static calls go
 * through the one registered Instance and do nothing when there is none, so callers need no check
 * of their own; they all end in one of the two PlaySound overloads, which tell music from effects
 * by comparing the channel pointer. Music replaces the channel's clip and restarts it, while
 * effects are fired as one-shots scaled by the effects channel's volume. The channels exist only
 * after Awake, which therefore has to run before anything is played.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

// The latest manager to wake takes over Instance without a check, so a newly loaded scene's
// manager replaces an earlier one.
void SoundManager::Awake() {
    Instance = this;
    musicAudio = gameObject().AddComponent<AudioSource>();
    musicAudio->loop = true;
    musicAudio->SetVolume(0.5f);
    soundFx = gameObject().AddComponent<AudioSource>();
}

void SoundManager::Start() {
    PlayMusic(musicsGame, musicsGameVolume);
}

void SoundManager::OnDestroy() {
    // Cleared only while it still points here: if a newer manager has already registered,
    // destroying the older one must not unregister it.
    if (Instance == this) Instance = nullptr;
}

void SoundManager::PlaySfx(const Clip& clip) {
    if (Instance) Instance->PlaySound(clip, Instance->soundFx);
}

void SoundManager::PlaySfx(const Clip& clip, float volume) {
    if (Instance) Instance->PlaySound(clip, Instance->soundFx, volume);
}

void SoundManager::PlaySfx(std::span<const Clip> clips) {
    // An empty list has no index to pick, so it leaves before the draw. The index relies on the
    // integer Range leaving out its upper end: three clips give 0, 1 or 2.
    if (!Instance || clips.empty()) return;
    Instance->PlaySound(
        clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))],
        Instance->soundFx);
}

void SoundManager::PlaySfx(std::span<const Clip> clips, float volume) {
    if (!Instance || clips.empty()) return;
    Instance->PlaySound(
        clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))],
        Instance->soundFx, volume);
}

void SoundManager::PlayMusic(const Clip& clip) {
    if (Instance) Instance->PlaySound(clip, Instance->musicAudio);
}

void SoundManager::PlayMusic(const Clip& clip, float volume) {
    if (Instance) Instance->PlaySound(clip, Instance->musicAudio, volume);
}

void SoundManager::Click() {
    if (Instance) PlaySfx(Instance->soundClick);
}

float SoundManager::MusicVolume() {
    return Instance && Instance->musicAudio ? Instance->musicAudio->volume() : 0.0f;
}

void SoundManager::MusicVolume(float volume) {
    if (Instance && Instance->musicAudio) Instance->musicAudio->SetVolume(volume);
}

float SoundManager::SoundVolume() {
    return Instance && Instance->soundFx ? Instance->soundFx->volume() : 0.0f;
}

void SoundManager::SoundVolume(float volume) {
    if (Instance && Instance->soundFx) Instance->soundFx->SetVolume(volume);
}

void SoundManager::PauseMusic(bool isPause) {
    // Mutes the channel instead of stopping it or changing its volume, so the level set through
    // MusicVolume is still there when the mute is lifted.
    if (musicAudio) musicAudio->SetMute(isPause);
}

void SoundManager::ClickBut() {
    PlaySfx(soundClick);
}

// Without a volume argument the music channel keeps the volume it last had, and
// GlobalValue::isMusic is not consulted. Instance is required even though this is a member,
// because SoundVolume reads the effects level through it.
void SoundManager::PlaySound(const Clip& clip, AudioSource* channel) {
    if (!clip || !Instance || !channel) return;
    if (channel == soundFx) {
        // The sound switch is not read here: a screen that applies it sets the volume to 0.
        channel->PlayOneShot(clip, SoundVolume());
    } else {
        channel->clip = clip;
        channel->Play();
    }
}

void SoundManager::PlaySound(const Clip& clip, AudioSource* channel, float volume) {
    if (!clip || !channel) return;
    if (channel == musicAudio) {
        // With music switched off the clip still starts, at volume 0, so a later MusicVolume call
        // can make it audible without starting it again.
        channel->SetVolume(GlobalValue::isMusic ? volume : 0.0f);
        channel->clip = clip;
        channel->Play();
    } else if (GlobalValue::isSound) {
        // The clip's volume is a share of the effects level: a level of 0.8 and a volume of 0.5
        // play at 0.4. With sound switched off nothing is started at all, unlike music.
        channel->PlayOneShot(clip, SoundVolume() * volume);
    }
}

void SoundManager::Reflect(Fields& f) {
    f("musicsGame", musicsGame);
    f("musicsGameVolume", musicsGameVolume);
    f("beginSoundInMainMenu", beginSoundInMainMenu);
    f("soundClick", soundClick);
    f("coinCollect", coinCollect);
    f("soundFail", soundFail);
    f("soundPause", soundPause);
    f("soundShowStagePanel", soundShowStagePanel);
    f("soundAddArcher", soundAddArcher);
    f("soundUpgradeArcher", soundUpgradeArcher);
    f("soundPurchased", soundPurchased);
    f("soundUpgrade", soundUpgrade);
    f("soundNotEnoughCoin", soundNotEnoughCoin);
    f("soundVictoryPanel", soundVictoryPanel);
    f("soundStar1", soundStar1);
    f("soundStar2", soundStar2);
    f("soundStar3", soundStar3);
    f("BTsoundOpen", BTsoundOpen);
    f("BTsoundHide", BTsoundHide);
    f("BTsoundUseBoost", BTsoundUseBoost);
    f("soundTimeUp", soundTimeUp);
    f("soundTimeDown", soundTimeDown);
}

void SoundManager::Operations(OperationTable& ops) {
    ops.Add("ClickBut", [this] { ClickBut(); });
}

}  // namespace parapet
