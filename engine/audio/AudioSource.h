#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace parapet {

class AudioClip;

// An audio channel on an object: one track (Play, looping or not) and layered one-shots.
class AudioSource final : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return channelVolume; }
    void SetVolume(float v);
    bool mute() const { return muted; }
    void SetMute(bool m);

    void Play();
    void Stop();
    bool isPlaying() const;
    // Plays once over whatever plays, at volume x volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    int SourceId() const { return GetInstanceID(); }

    void Awake() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    float Effective() const { return muted ? 0.0f : channelVolume; }

    float channelVolume = 1.0f;
    bool muted = false;
};

}  // namespace parapet
