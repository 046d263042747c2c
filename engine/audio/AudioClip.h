#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Asset.h"

namespace parapet {

// A sound held as our own PCM: interleaved int16, mono or stereo, always at the engine rate.
// Files are converted once when they load, so backends and the synthesizer never resample.
class AudioClip : public Asset {
public:
    static constexpr std::string_view kKind = "AudioClip";
    static constexpr int kFrequency = 48000;

    // samples must already be at kFrequency; channels is 1 or 2.
    AudioClip(std::string_view name, int channels, std::vector<int16_t> samples);

    // PCM at any rate and channel count; resampled to kFrequency, more than two channels mixed
    // down to stereo. Returns nullptr (logged) when it cannot be converted.
    static std::shared_ptr<AudioClip> FromPcm(std::string_view name,
                                              std::span<const int16_t> samples, int channels,
                                              int frequency);
    // RIFF WAV in any format SDL reads (PCM 8/16/24/32, float, ADPCM, a-law, mu-law).
    static std::shared_ptr<AudioClip> LoadWav(std::string_view name,
                                              std::span<const std::byte> fileBytes);
    // Ogg Vorbis.
    static std::shared_ptr<AudioClip> LoadOgg(std::string_view name,
                                              std::span<const std::byte> fileBytes);
    // WAV or Ogg Vorbis, told apart by the file's first bytes.
    static std::shared_ptr<AudioClip> Load(std::string_view name,
                                           std::span<const std::byte> fileBytes);

    std::string name;

    // Never reused within a run, unlike addresses: backends key their converted copies by it.
    uint64_t Id() const { return id; }
    float Length() const { return static_cast<float>(FrameCount()) / kFrequency; }
    int Frequency() const { return kFrequency; }
    int Channels() const { return channels; }
    int FrameCount() const { return static_cast<int>(samples.size()) / channels; }
    std::span<const int16_t> Samples() const { return samples; }

private:
    uint64_t id;
    int channels;
    std::vector<int16_t> samples;
};

}  // namespace parapet
