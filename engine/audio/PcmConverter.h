#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace parapet {

// Converts interleaved PCM between sample formats, channel counts and rates (formats are SDL's
// AUDIO_* values). Works without an audio device.
class PcmConverter {
public:
    struct Layout {
        uint16_t format;
        int channels;
        int frequency;
    };

    // Empty on failure, with the reason in SDL_GetError.
    static std::vector<uint8_t> Convert(std::span<const std::byte> input, Layout from, Layout to);
};

}  // namespace parapet
