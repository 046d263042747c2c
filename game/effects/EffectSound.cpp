/*
 * Turns each enable into at most one sound: OnEnable sets a flag, and the next Update clears it
 * and plays the clip, if any.
 */
#include "game/effects/EffectSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/data/Fields.h"
#include "game/audio/SoundManager.h"

namespace parapet {

void EffectSound::OnEnable() {
    pending = true;
}

void EffectSound::Update() {
    if (!pending) return;
    pending = false;
    if (sound) SoundManager::PlaySfx(sound, volume);
}

void EffectSound::Reflect(Fields& f) {
    f("sound", sound);
    f("volume", volume);
}

}  // namespace parapet
