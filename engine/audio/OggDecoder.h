#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace parapet {

// Decodes a whole Ogg Vorbis file in memory, without any audio device.
class OggDecoder {
public:
    struct Result {
        std::vector<int16_t> samples;  // interleaved
        int channels = 0;
        int frequency = 0;
        std::string error;  // empty on success
    };

    static Result Decode(std::span<const std::byte> fileBytes);
};

}  // namespace parapet
