/*
 * Converts interleaved PCM to another sample format, channel count or rate with an SDL audio
 * stream. Convert checks both layouts, copies the data when they are equal, and otherwise pushes
 * it through the stream and trims the output to the length the two rates imply.
 */
#include "engine/audio/PcmConverter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace parapet {

namespace {

struct AudioStreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

int FrameBytes(const PcmConverter::Layout& layout) {
    // Bytes of one sample on each channel: 16-bit stereo gives 16 / 8 * 2 = 4.
    return static_cast<int>(SDL_AUDIO_BITSIZE(layout.format) / 8) * layout.channels;
}

// What SDL's converter is asked to do is bounded: its stream allocates by the rate ratio.
bool Supported(const PcmConverter::Layout& layout) {
    return layout.channels >= 1 && layout.channels <= 8 && layout.frequency >= 1000 &&
           layout.frequency <= 384000;
}

}  // namespace

std::vector<uint8_t> PcmConverter::Convert(std::span<const std::byte> input, Layout from,
                                           Layout to) {
    std::vector<uint8_t> out;
    if (!Supported(from) || !Supported(to)) {
        SDL_SetError("unsupported layout (%d channels at %d Hz to %d channels at %d Hz)",
                     from.channels, from.frequency, to.channels, to.frequency);
        return out;
    }
    const int fromFrame = FrameBytes(from);
    const int toFrame = FrameBytes(to);
    if (fromFrame <= 0 || toFrame <= 0) {
        SDL_SetError("unsupported sample format");
        return out;
    }
    // The division drops a partial frame at the end: 10 bytes in frames of 4 count as 2 frames.
    const long long inFrames = static_cast<long long>(input.size()) / fromFrame;
    if (inFrames == 0) {
        SDL_SetError("less than one frame of samples");
        return out;
    }
    if (from.format == to.format && from.channels == to.channels &&
        from.frequency == to.frequency) {
        out.resize(static_cast<std::size_t>(inFrames * fromFrame));
        std::memcpy(out.data(), input.data(), out.size());
        return out;
    }
    std::unique_ptr<SDL_AudioStream, AudioStreamDeleter> stream(
        SDL_NewAudioStream(from.format, static_cast<Uint8>(from.channels), from.frequency,
                           to.format, static_cast<Uint8>(to.channels), to.frequency));
    if (!stream) return out;
    // SDL 2.26 drops the last few hundred input frames when it resamples, flush or not; silence
    // after the data takes the loss, and the output is cut back to the exact length.
    constexpr int kPaddingFrames = 4096;
    std::vector<uint8_t> padding(static_cast<std::size_t>(kPaddingFrames * fromFrame), 0);
    if (SDL_AUDIO_ISUNSIGNED(from.format) && SDL_AUDIO_BITSIZE(from.format) == 8)
        std::memset(padding.data(), 0x80, padding.size());  // unsigned 8-bit silence
    if (SDL_AudioStreamPut(stream.get(), input.data(), static_cast<int>(inFrames * fromFrame)) !=
            0 ||
        SDL_AudioStreamPut(stream.get(), padding.data(), static_cast<int>(padding.size())) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        // Nothing has been written to out yet, so this returns it empty, with SDL's own error as
        // the reason.
        return out;
    }
    // The length without padding: 1000 frames from 44100 Hz to 48000 Hz are 1088.4, rounded to
    // 1088.
    const long long outFrames = std::llround(static_cast<double>(inFrames) * to.frequency /
                                             static_cast<double>(from.frequency));
    // Has to hold the converted padding as well, which is cut off afterwards.
    out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())));
    const int got = SDL_AudioStreamGet(stream.get(), out.data(), static_cast<int>(out.size()));
    if (got < 0) {
        out.clear();
        return out;
    }
    // Takes the smaller count, so surplus padding is cut and an output shorter than expected is
    // not stretched with bytes the stream never gave. Dividing first keeps whole frames.
    const long long keep = std::min<long long>(got / toFrame, outFrames) * toFrame;
    out.resize(static_cast<std::size_t>(keep));
    return out;
}

}  // namespace parapet
