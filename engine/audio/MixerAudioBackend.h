#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace parapet {

// Plays through SDL_mixer. Effects share a pool of free channels; each source's voice gets one of
// a few reserved channels while it has one. Clips are converted to the device's format once,
// when first played, and kept until the backend closes or the cache needs the room.
class MixerAudioBackend : public AudioBackend {
    // Only Open can make one: the constructor is public for make_unique but needs this key.
    class Key {
        Key() = default;
        friend class MixerAudioBackend;
    };

public:
    static constexpr int kEffectChannels = 24;
    static constexpr int kVoiceChannels = 8;
    // More copies of one clip than this would only add loudness: the oldest copy is cut.
    static constexpr int kMaxCopies = 4;
    static constexpr std::size_t kCacheBudgetBytes = 64u << 20;

    // A working mixer, or a silent NullAudioBackend when the device cannot open (logged once).
    static std::unique_ptr<AudioBackend> Open();

    MixerAudioBackend(Key, int deviceFrequency, uint16_t deviceFormat, int deviceChannels);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool IsSilent() const override { return false; }
    void PlayOneShot(const AudioClip& clip, int sourceId, float volume) override;
    void PlayVoice(int sourceId, const AudioClip& clip, bool loop, float volume) override;
    void StopVoice(int sourceId) override;
    void SetVoiceVolume(int sourceId, float volume) override;
    bool IsVoicePlaying(int sourceId) const override;
    void StopAll() override;

    // One-shot copies of the clip sounding now.
    int PlayingCopies(const AudioClip& clip) const;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct CachedChunk {
        std::vector<uint8_t> pcm;  // the chunk points into this; declared first, freed last
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
        uint64_t lastUse = 0;
    };
    struct Channel {
        uint64_t clipId = 0;
        uint64_t started = 0;  // play order, to find the oldest
        int sourceId = 0;      // voice channels: the source that holds it
        bool assigned = false;
    };

    Mix_Chunk* ChunkFor(const AudioClip& clip);
    void EvictUnused();
    bool IsClipSounding(uint64_t clipId) const;
    int VoiceChannelOf(int sourceId) const;
    void Start(int channel, Mix_Chunk* chunk, uint64_t clipId, bool loop, float volume);

    int deviceFrequency;
    uint16_t deviceFormat;
    int deviceChannels;
    std::unordered_map<uint64_t, CachedChunk> cache;  // by AudioClip::Id
    std::size_t cacheBytes = 0;
    std::vector<Channel> channels;  // voices first, then effects
    uint64_t playCount = 0;
};

}  // namespace parapet
