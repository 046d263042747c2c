#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace parapet {

// The layout a RIFF WAV file declares, checked against the file before any decoder sees it:
// SDL trusts the declared chunk sizes (a 40-byte file can ask it for 4 GB) and takes any rate.
struct WavHeader {
    static constexpr int kMaxChannels = 8;
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 384000;

    uint16_t formatTag = 0;  // 1 PCM, 3 float, 2 ADPCM, ... 0xFFFE extensible
    int channels = 0;
    int frequency = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;        // bytes of one frame (or one compressed block)
    std::size_t dataSize = 0;  // bytes of sample data, all inside the file

    // The header, or nothing with the reason in `error`: a chunk reaching past the end of the
    // file, no "fmt " or "data" chunk, channels outside 1..8, a rate outside 1 kHz..384 kHz, or
    // less sample data than one frame.
    static std::optional<WavHeader> Read(std::span<const std::byte> file, std::string& error);
};

}  // namespace parapet
