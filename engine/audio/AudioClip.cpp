#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

#include "engine/audio/OggDecoder.h"
#include "engine/core/Log.h"

namespace parapet {

namespace {

std::atomic<uint64_t> nextClipId{1};

struct AudioStreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
using AudioStreamPtr = std::unique_ptr<SDL_AudioStream, AudioStreamDeleter>;

struct WavBufferDeleter {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};
using WavBufferPtr = std::unique_ptr<Uint8, WavBufferDeleter>;

// Converts raw audio of any SDL format to int16 at the engine rate; mono stays mono, the rest
// becomes stereo. Empty on failure, with the reason in SDL_GetError.
std::vector<int16_t> ConvertToEngineFormat(const void* data, int byteCount, SDL_AudioFormat format,
                                           int channels, int frequency, int& outChannels) {
    outChannels = channels == 1 ? 1 : 2;
    std::vector<int16_t> out;
    if (format == AUDIO_S16SYS && channels == outChannels && frequency == AudioClip::kFrequency) {
        out.resize(static_cast<std::size_t>(byteCount) / sizeof(int16_t));
        std::memcpy(out.data(), data, out.size() * sizeof(int16_t));
        return out;
    }
    AudioStreamPtr stream(SDL_NewAudioStream(format, static_cast<Uint8>(channels), frequency,
                                             AUDIO_S16SYS, static_cast<Uint8>(outChannels),
                                             AudioClip::kFrequency));
    if (!stream) return out;
    if (SDL_AudioStreamPut(stream.get(), data, byteCount) != 0) return out;
    if (SDL_AudioStreamFlush(stream.get()) != 0) return out;
    const int available = SDL_AudioStreamAvailable(stream.get());
    out.resize(static_cast<std::size_t>(available) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(stream.get(), out.data(), available);
    if (got < 0) {
        out.clear();
        return out;
    }
    out.resize(static_cast<std::size_t>(got) / sizeof(int16_t));
    // A frame is whole or not at all.
    out.resize(out.size() - out.size() % static_cast<std::size_t>(outChannels));
    return out;
}

bool StartsWith(std::span<const std::byte> bytes, std::string_view magic) {
    if (bytes.size() < magic.size()) return false;
    return std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

}  // namespace

AudioClip::AudioClip(std::string_view name, int channels, std::vector<int16_t> samples)
    : name(name), id(nextClipId++), channels(channels == 2 ? 2 : 1), samples(std::move(samples)) {
    if (this->samples.size() % static_cast<std::size_t>(this->channels) != 0)
        this->samples.pop_back();
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string_view name,
                                              std::span<const int16_t> samples, int channels,
                                              int frequency) {
    if (channels < 1 || channels > 8 || frequency < 1000 || frequency > 384000) {
        Log::Error("Audio clip '", name, "': unsupported layout (", channels, " channels at ",
                   frequency, " Hz)");
        return nullptr;
    }
    if (samples.empty()) {
        Log::Error("Audio clip '", name, "' has no samples");
        return nullptr;
    }
    int outChannels = 0;
    std::vector<int16_t> converted =
        ConvertToEngineFormat(samples.data(), static_cast<int>(samples.size_bytes()),
                              AUDIO_S16SYS, channels, frequency, outChannels);
    if (converted.empty()) {
        Log::Error("Audio clip '", name, "' could not be converted: ", SDL_GetError());
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, outChannels, std::move(converted));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(std::string_view name,
                                              std::span<const std::byte> fileBytes) {
    if (fileBytes.empty()) {
        Log::Error("Audio clip '", name, "': WAV file is empty");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
    if (!rw) {
        Log::Error("Audio clip '", name, "': ", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* rawBuffer = nullptr;
    Uint32 length = 0;
    // freesrc = 1: SDL closes the RWops whether or not the load succeeds.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &rawBuffer, &length)) {
        Log::Error("Audio clip '", name, "' is not a readable WAV file: ", SDL_GetError());
        return nullptr;
    }
    WavBufferPtr buffer(rawBuffer);
    if (length == 0 || spec.channels == 0) {
        Log::Error("Audio clip '", name, "': WAV file has no samples");
        return nullptr;
    }
    int outChannels = 0;
    std::vector<int16_t> converted = ConvertToEngineFormat(
        buffer.get(), static_cast<int>(length), spec.format, spec.channels, spec.freq, outChannels);
    if (converted.empty()) {
        Log::Error("Audio clip '", name, "': WAV data could not be converted: ", SDL_GetError());
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, outChannels, std::move(converted));
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(std::string_view name,
                                              std::span<const std::byte> fileBytes) {
    OggDecoder::Result decoded = OggDecoder::Decode(fileBytes);
    if (!decoded.error.empty()) {
        Log::Error("Audio clip '", name, "' is not a readable Ogg Vorbis file: ", decoded.error);
        return nullptr;
    }
    return FromPcm(name, decoded.samples, decoded.channels, decoded.frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name,
                                           std::span<const std::byte> fileBytes) {
    if (StartsWith(fileBytes, "OggS")) return LoadOgg(name, fileBytes);
    if (StartsWith(fileBytes, "RIFF")) return LoadWav(name, fileBytes);
    Log::Error("Audio clip '", name, "': not a WAV or Ogg Vorbis file");
    return nullptr;
}

}  // namespace parapet
