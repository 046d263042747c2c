#pragma once

namespace parapet {

class AudioClip;

// Where sound goes. Sources are the game's audio channels, named by an id; each has at most one
// voice (its track, e.g. the music) and any number of one-shot effects layered over it.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // The running engine's backend; the runtime sets it while it wires an engine.
    static AudioBackend& Current();
    static bool HasCurrent() { return current != nullptr; }
    static void SetCurrent(AudioBackend* backend) { current = backend; }

    virtual bool IsSilent() const = 0;  // null backend, or the device could not open
    // A one-shot effect layered over whatever plays. sourceId names the channel it came from.
    virtual void PlayOneShot(const AudioClip& clip, int sourceId, float volume) = 0;
    // The looping (or single) voice that belongs to one channel, e.g. the music; replaces that
    // voice's clip.
    virtual void PlayVoice(int sourceId, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void StopVoice(int sourceId) = 0;
    virtual void SetVoiceVolume(int sourceId, float volume) = 0;  // mute is volume 0
    virtual bool IsVoicePlaying(int sourceId) const = 0;
    virtual void StopAll() = 0;

private:
    static inline AudioBackend* current = nullptr;
};

}  // namespace parapet
