/*
 * Forwards a component's playback calls to the current AudioBackend, keyed by SourceId. Volume and
 * mute are kept here and combined by Effective, so a change made while nothing plays still counts
 * at the next Play.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/Fields.h"

namespace parapet {

static AudioBackend& Backend() {
    return AudioBackend::Current();
}

void AudioSource::SetVolume(float v) {
    channelVolume = std::clamp(v, 0.0f, 1.0f);
    Backend().SetVoiceVolume(SourceId(), Effective());
}

void AudioSource::SetMute(bool m) {
    muted = m;
    Backend().SetVoiceVolume(SourceId(), Effective());
}

void AudioSource::Play() {
    if (!clip) return;
    Backend().PlayVoice(SourceId(), *clip, loop, Effective());
}

void AudioSource::Stop() {
    Backend().StopVoice(SourceId());
}

bool AudioSource::isPlaying() const {
    return Backend().IsVoicePlaying(SourceId());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    // A negative scale becomes 0, but one above 1 passes through: volume 0.5 with scale 1.5 asks
    // the backend for 0.75.
    Backend().PlayOneShot(*oneShot, SourceId(), Effective() * std::max(0.0f, volumeScale));
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Reflect(Fields& f) {
    f("clip", clip);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("volume", channelVolume);
    f("mute", muted);
}

}  // namespace parapet
