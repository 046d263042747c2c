#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace parapet {

// Plays nothing but keeps the state a device would have, and a record of what was played, so
// tests can assert sounds. It also stands in when the audio device cannot open.
//
// It has no clock: a voice started without looping keeps "playing" until it is stopped or
// replaced, whatever its clip's length.
class NullAudioBackend : public AudioBackend {
public:
    struct Played {
        std::string clip;
        int sourceId;
        float volume;
        bool oneShot;
    };
    struct Voice {
        std::string clip;
        bool loop;
        float volume;
    };

    // recordHistory off keeps a long silent session from growing the record.
    explicit NullAudioBackend(bool recordHistory = true);

    bool IsSilent() const override { return true; }
    void PlayOneShot(const AudioClip& clip, int sourceId, float volume) override;
    void PlayVoice(int sourceId, const AudioClip& clip, bool loop, float volume) override;
    void StopVoice(int sourceId) override;
    void SetVoiceVolume(int sourceId, float volume) override;
    bool IsVoicePlaying(int sourceId) const override;
    void StopAll() override;

    // Every play in order, one-shots and voices alike.
    const std::vector<Played>& History() const { return history; }
    void ClearHistory() { history.clear(); }
    // How many times a clip of that name was played.
    int Count(std::string_view clipName) const;
    // The voice of a source, or nullptr when it has none.
    const Voice* FindVoice(int sourceId) const;

private:
    bool recordHistory;
    std::vector<Played> history;
    std::map<int, Voice> voices;
};

}  // namespace parapet
