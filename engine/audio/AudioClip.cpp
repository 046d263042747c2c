/*
 * Turns WAV files, Ogg Vorbis files or raw PCM into clips of int16 samples at the engine rate.
 * Load picks the reader from the first bytes. LoadOgg decodes and carries on through FromPcm,
 * while LoadWav lets SDL parse the file and converts the result itself; both paths meet in
 * ConvertToEngineFormat. Each failure in the loaders is logged with the clip's name and gives
 * nullptr, so a caller has to check the result.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

#include "engine/audio/OggDecoder.h"
#include "engine/audio/PcmConverter.h"
#include "engine/audio/WavHeader.h"
#include "engine/core/Log.h"

namespace parapet {

namespace {

// Atomic, so clips made on different threads still get distinct ids. Counting from 1 leaves 0 for
// the mixer backend, which writes it to a channel whose clip failed to start.
std::atomic<uint64_t> nextClipId{1};

struct WavBufferDeleter {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};
using WavBufferPtr = std::unique_ptr<Uint8, WavBufferDeleter>;

// Any SDL format to int16 at the engine rate; mono stays mono, the rest becomes stereo.
// Empty on failure, with the reason in SDL_GetError.
std::vector<int16_t> ConvertToEngineFormat(std::span<const std::byte> data, SDL_AudioFormat format,
                                           int channels, int frequency, int& outChannels) {
    // A 6-channel input gives 2 here and a mono one stays 1; the caller needs this count to build
    // the clip.
    outChannels = channels == 1 ? 1 : 2;
    const std::vector<uint8_t> bytes = PcmConverter::Convert(
        data, {format, channels, frequency}, {AUDIO_S16SYS, outChannels, AudioClip::kFrequency});
    // The division drops an odd trailing byte, and the copy below uses the rounded size.
    std::vector<int16_t> out(bytes.size() / sizeof(int16_t));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(int16_t));
    return out;
}

bool StartsWith(std::span<const std::byte> bytes, std::string_view magic) {
    // The length check comes first so that memcmp cannot read past the end of a short file.
    if (bytes.size() < magic.size()) return false;
    return std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

}  // namespace

// A channel count other than 2 is taken as mono. The samples must form whole frames, so a stereo
// clip given 7 samples drops the last one and holds 3 frames. The body needs this-> because the
// parameter named samples has already been moved from.
AudioClip::AudioClip(std::string_view name, int channels, std::vector<int16_t> samples)
    : name(name), id(nextClipId++), channels(channels == 2 ? 2 : 1), samples(std::move(samples)) {
    SetAssetName(name);
    if (this->samples.size() % static_cast<std::size_t>(this->channels) != 0)
        this->samples.pop_back();
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string_view name,
                                              std::span<const int16_t> samples, int channels,
                                              int frequency) {
    // Both ends of each range are accepted: 1 to 8 channels and 1000 to 384000 Hz.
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
    std::vector<int16_t> converted = ConvertToEngineFormat(std::as_bytes(samples), AUDIO_S16SYS,
                                                           channels, frequency, outChannels);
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
    // SDL trusts the sizes and the rate the header declares: check them against the file first.
    std::string headerError;
    if (!WavHeader::Read(fileBytes, headerError)) {
        Log::Error("Audio clip '", name, "' is not a usable WAV file: ", headerError);
        return nullptr;
    }
    // The RWops reads straight from fileBytes without a copy, so the span has to stay valid until
    // the load below returns.
    SDL_RWops* rw = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
    if (!rw) {
        Log::Error("Audio clip '", name, "': ", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wavFormat{};
    Uint8* rawBuffer = nullptr;
    Uint32 length = 0;
    // freesrc = 1: SDL closes the RWops whether or not the load succeeds.
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &rawBuffer, &length)) {
        Log::Error("Audio clip '", name, "' is not a readable WAV file: ", SDL_GetError());
        return nullptr;
    }
    // Takes ownership at once, so each return from here on frees SDL's buffer through SDL_FreeWAV.
    WavBufferPtr buffer(rawBuffer);
    if (length == 0 || wavFormat.channels == 0) {
        Log::Error("Audio clip '", name, "': WAV file has no samples");
        return nullptr;
    }
    int outChannels = 0;
    std::vector<int16_t> converted =
        ConvertToEngineFormat(std::as_bytes(std::span<const Uint8>(buffer.get(), length)),
                              wavFormat.format, wavFormat.channels, wavFormat.freq, outChannels);
    if (converted.empty()) {
        Log::Error("Audio clip '", name, "': WAV data could not be converted: ", SDL_GetError());
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, outChannels, std::move(converted));
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(std::string_view name,
                                              std::span<const std::byte> fileBytes) {
    // The decoder reports failure through its error text. Decoded data without samples or with an
    // unsupported layout is turned down by FromPcm instead.
    OggDecoder::Result decoded = OggDecoder::Decode(fileBytes);
    if (!decoded.error.empty()) {
        Log::Error("Audio clip '", name, "' is not a readable Ogg Vorbis file: ", decoded.error);
        return nullptr;
    }
    return FromPcm(name, decoded.samples, decoded.channels, decoded.frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name,
                                           std::span<const std::byte> fileBytes) {
    // Only the four-byte tag is compared; whether the rest is usable is for the chosen loader to
    // find out. An empty file matches neither tag and ends at the error below.
    if (StartsWith(fileBytes, "OggS")) return LoadOgg(name, fileBytes);
    if (StartsWith(fileBytes, "RIFF")) return LoadWav(name, fileBytes);
    Log::Error("Audio clip '", name, "': not a WAV or Ogg Vorbis file");
    return nullptr;
}

}  // namespace parapet
