/*
 * Plays clips through SDL_mixer, or falls back to a NullAudioBackend when no device opens.
 * ChunkFor converts a clip to the device's format and caches it by clip id; PlayVoice and
 * PlayOneShot then choose a mixer channel and hand both to Start. The low channel numbers hold
 * voices tied to a source id, and those above are shared by effects. The channels vector mirrors
 * the mixer's channels index for index, and playCount is the clock that dates both cache entries
 * and channels.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/PcmConverter.h"
#include "engine/core/Log.h"

namespace parapet {

namespace {

constexpr int kDeviceBufferFrames = 1024;

// Maps 0..1 onto the mixer's integer scale: 0.5 gives 64 of 128, and 1.5 is capped at 128.
int MixVolume(float volume) {
    if (!(volume > 0.0f)) return 0;  // also NaN
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

// Our int16 PCM at the engine rate, in whatever format the device opened with.
std::vector<uint8_t> ConvertForDevice(const AudioClip& clip, int frequency, SDL_AudioFormat format,
                                      int channels) {
    const std::span<const int16_t> samples = clip.Samples();
    return PcmConverter::Convert(std::as_bytes(samples),
                                 {AUDIO_S16SYS, clip.Channels(), AudioClip::kFrequency},
                                 {format, channels, frequency});
}

}  // namespace

std::unique_ptr<AudioBackend> MixerAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio device could not be opened (", SDL_GetError(),
                     "); the game runs silent");
        return std::make_unique<NullAudioBackend>(false);
    }
    if (Mix_OpenAudio(AudioClip::kFrequency, AUDIO_S16SYS, 2, kDeviceBufferFrames) != 0) {
        // Copied before the subsystem shuts down, since that call may change SDL's error text.
        const std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Log::Warning("Audio device could not be opened (", error, "); the game runs silent");
        return std::make_unique<NullAudioBackend>(false);
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may run at another rate or channel count than requested. Clips are converted to
    // what is reported here, because Mix_QuickLoad_RAW does no conversion of its own.
    Mix_QuerySpec(&frequency, &format, &channels);
    return std::make_unique<MixerAudioBackend>(Key{}, frequency, format, channels);
}

MixerAudioBackend::MixerAudioBackend(Key, int deviceFrequency, uint16_t deviceFormat,
                                     int deviceChannels)
    : deviceFrequency(deviceFrequency),
      deviceFormat(deviceFormat),
      deviceChannels(deviceChannels),
      channels(kVoiceChannels + kEffectChannels) {
    Mix_AllocateChannels(kVoiceChannels + kEffectChannels);
    // Channels 0..kVoiceChannels-1 are never picked for "any free channel".
    Mix_ReserveChannels(kVoiceChannels);
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops first because sounding channels read the PCM that the cache owns.
    Mix_HaltChannel(-1);
    cache.clear();  // chunks go before the device closes
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    // For a quick-loaded chunk this frees only the Mix_Chunk itself; the samples belong to the pcm
    // buffer in the cache entry.
    Mix_FreeChunk(chunk);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
    // Advances on every request, hit or miss, so an entry whose lastUse equals playCount is the
    // one being played right now.
    ++playCount;
    const auto found = cache.find(clip.Id());
    if (found != cache.end()) {
        found->second.lastUse = playCount;
        return found->second.chunk.get();
    }
    CachedChunk entry;
    entry.lastUse = playCount;
    entry.pcm = ConvertForDevice(clip, deviceFrequency, deviceFormat, deviceChannels);
    if (entry.pcm.empty()) {
        Log::Error("Audio clip '", clip.name,
                   "' could not be converted for the audio device: ", SDL_GetError());
    } else {
        // The chunk points into entry.pcm instead of copying it, so that buffer must live,
        // unchanged, as long as the chunk.
        entry.chunk.reset(
            Mix_QuickLoad_RAW(entry.pcm.data(), static_cast<Uint32>(entry.pcm.size())));
        if (!entry.chunk) Log::Error("Audio clip '", clip.name, "': ", Mix_GetError());
    }
    // A failed clip stays cached without a chunk, so it is reported once, not on every play.
    cacheBytes += entry.pcm.size();
    // Read before the move below empties entry. Moving pcm hands over its buffer without
    // relocating the samples, so the chunk still points at them.
    Mix_Chunk* chunk = entry.chunk.get();
    cache.emplace(clip.Id(), std::move(entry));
    if (cacheBytes > kCacheBudgetBytes) EvictUnused();
    return chunk;
}

// Drops the least recently played clips that are not sounding until the cache fits its budget.
void MixerAudioBackend::EvictUnused() {
    while (cacheBytes > kCacheBudgetBytes) {
        auto oldest = cache.end();
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            // The clip just requested is not sounding yet, but its chunk is about to be started,
            // so it is skipped by its lastUse. Erasing a sounding clip would free samples the
            // mixer is still reading.
            if (it->second.lastUse == playCount || IsClipSounding(it->first)) continue;
            if (oldest == cache.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        // All that remains is in use, so the cache stays over budget until a later miss tries
        // again.
        if (oldest == cache.end()) return;
        cacheBytes -= oldest->second.pcm.size();
        cache.erase(oldest);
    }
}

bool MixerAudioBackend::IsClipSounding(uint64_t clipId) const {
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // clipId is kept after a sound ends by itself, so the mixer has to confirm that the
        // channel still plays.
        if (channels[i].clipId == clipId && Mix_Playing(static_cast<int>(i))) return true;
    }
    return false;
}

// Also finds a voice that has finished, because the channel stays assigned until StopVoice,
// StopAll or another source takes it.
int MixerAudioBackend::VoiceChannelOf(int sourceId) const {
    for (int i = 0; i < kVoiceChannels; ++i) {
        const Channel& c = channels[static_cast<std::size_t>(i)];
        if (c.assigned && c.sourceId == sourceId) return i;
    }
    return -1;
}

void MixerAudioBackend::Start(int channel, Mix_Chunk* chunk, uint64_t clipId, bool loop,
                              float volume) {
    Mix_HaltChannel(channel);
    // The volume is set before the chunk starts, so no buffer mixes at the channel's old one.
    Mix_Volume(channel, MixVolume(volume));
    Channel& c = channels[static_cast<std::size_t>(channel)];
    c.clipId = clipId;
    // ChunkFor has just advanced playCount, so a lower value means an earlier start.
    c.started = playCount;
    // Clip ids start at 1, so 0 matches no clip in later searches.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) c.clipId = 0;
}

void MixerAudioBackend::PlayOneShot(const AudioClip& clip, int /*sourceId*/, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // One pass over the effect channels gathers the first free one, the longest-running effect,
    // and the count and oldest of this clip's copies.
    int oldestCopy = -1, copies = 0, freeChannel = -1, oldestEffect = -1;
    for (int i = kVoiceChannels; i < kVoiceChannels + kEffectChannels; ++i) {
        const Channel& c = channels[static_cast<std::size_t>(i)];
        if (!Mix_Playing(i)) {
            if (freeChannel < 0) freeChannel = i;
            continue;
        }
        if (oldestEffect < 0 ||
            c.started < channels[static_cast<std::size_t>(oldestEffect)].started)
            oldestEffect = i;
        if (c.clipId == clip.Id()) {
            ++copies;
            if (oldestCopy < 0 ||
                c.started < channels[static_cast<std::size_t>(oldestCopy)].started)
                oldestCopy = i;
        }
    }
    // The copy limit wins even when channels are free, so one rapidly repeated clip restarts its
    // oldest copy rather than filling them all. If nothing is free, the earliest start gives way:
    // of 12, 15 and 20, the channel started at 12.
    const int channel = copies >= kMaxCopies ? oldestCopy
                        : freeChannel >= 0   ? freeChannel
                                             : oldestEffect;
    Start(channel, chunk, clip.Id(), false, volume);
}

void MixerAudioBackend::PlayVoice(int sourceId, const AudioClip& clip, bool loop, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) {
        // The call replaces the source's voice, so the previous track stops even if the new clip
        // cannot play.
        StopVoice(sourceId);
        return;
    }
    // Reusing the source's own channel keeps it to one voice.
    int channel = VoiceChannelOf(sourceId);
    if (channel < 0) {
        // A free reserved channel, else one whose single-play voice has ended, else the oldest.
        int ended = -1, oldest = 0;
        for (int i = 0; i < kVoiceChannels && channel < 0; ++i) {
            const Channel& c = channels[static_cast<std::size_t>(i)];
            if (!c.assigned) {
                channel = i;
            } else if (ended < 0 && !Mix_Playing(i)) {
                ended = i;
            } else if (c.started < channels[static_cast<std::size_t>(oldest)].started) {
                oldest = i;
            }
        }
        if (channel < 0 && ended >= 0) channel = ended;
        if (channel < 0) {
            Log::Warning("Audio: more than ", kVoiceChannels,
                         " sources hold a voice; the oldest voice stops for '", clip.name, "'");
            channel = oldest;
        }
    }
    // Overwriting sourceId cuts off a displaced source: VoiceChannelOf no longer finds it, so its
    // later StopVoice or SetVoiceVolume leaves the new voice alone.
    Channel& c = channels[static_cast<std::size_t>(channel)];
    c.assigned = true;
    c.sourceId = sourceId;
    Start(channel, chunk, clip.Id(), loop, volume);
}

void MixerAudioBackend::StopVoice(int sourceId) {
    const int channel = VoiceChannelOf(sourceId);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    // Clearing the entry makes the channel unassigned, which is PlayVoice's first choice for a new
    // source.
    channels[static_cast<std::size_t>(channel)] = Channel{};
}

void MixerAudioBackend::SetVoiceVolume(int sourceId, float volume) {
    // Without a voice the volume is dropped here; PlayVoice brings its own when one starts.
    const int channel = VoiceChannelOf(sourceId);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool MixerAudioBackend::IsVoicePlaying(int sourceId) const {
    const int channel = VoiceChannelOf(sourceId);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::StopAll() {
    // Channel -1 means all of them, effects included, so the whole mirror is reset with it.
    Mix_HaltChannel(-1);
    std::fill(channels.begin(), channels.end(), Channel{});
}

// Counts as PlayOneShot does for its copy limit; the same clip playing as a voice is left out.
int MixerAudioBackend::PlayingCopies(const AudioClip& clip) const {
    int copies = 0;
    for (int i = kVoiceChannels; i < kVoiceChannels + kEffectChannels; ++i) {
        if (channels[static_cast<std::size_t>(i)].clipId == clip.Id() && Mix_Playing(i)) ++copies;
    }
    return copies;
}

}  // namespace parapet
