/*
 * Stands in for an audio device by keeping one map entry per source as its voice and, while
 * recording is on, appending each play to a history that Count searches by clip name.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace parapet {

NullAudioBackend::NullAudioBackend(bool recordHistory) : recordHistory(recordHistory) {}

void NullAudioBackend::PlayOneShot(const AudioClip& clip, int sourceId, float volume) {
    if (recordHistory) history.push_back({clip.name, sourceId, volume, true});
}

void NullAudioBackend::PlayVoice(int sourceId, const AudioClip& clip, bool loop, float volume) {
    // Replaces the voice the source had, so a source holds at most one.
    voices[sourceId] = Voice{clip.name, loop, volume};
    if (recordHistory) history.push_back({clip.name, sourceId, volume, false});
}

void NullAudioBackend::StopVoice(int sourceId) {
    voices.erase(sourceId);
}

void NullAudioBackend::SetVoiceVolume(int sourceId, float volume) {
    // Uses find because operator[] would create an entry, and IsVoicePlaying would then report it
    // as playing.
    const auto it = voices.find(sourceId);
    if (it != voices.end()) it->second.volume = volume;
}

bool NullAudioBackend::IsVoicePlaying(int sourceId) const {
    return voices.contains(sourceId);
}

void NullAudioBackend::StopAll() {
    voices.clear();
}

int NullAudioBackend::Count(std::string_view clipName) const {
    return static_cast<int>(std::count_if(history.begin(), history.end(),
                                          [&](const Played& p) { return p.clip == clipName; }));
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(int sourceId) const {
    const auto it = voices.find(sourceId);
    // Valid until this voice is erased; other sources coming and going do not move a map entry.
    return it == voices.end() ? nullptr : &it->second;
}

}  // namespace parapet
