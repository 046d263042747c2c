/*
 * Walks the chunks of a RIFF WAVE file held in memory, collecting the format fields and the size
 * of the sample data. It checks sizes before reading the bytes they cover, skips chunks it doesn't
 * know and stops at the first data chunk. Each failure fills error with a readable reason and
 * returns nullopt; on success error is left as it was.
 */
#include "engine/audio/WavHeader.h"

#include <cstring>

namespace parapet {

namespace {

// Builds the value byte by byte, so the host's byte order doesn't matter: 44 AC 00 00 in hex gives
// 44100. The caller must have checked that count bytes exist at this offset, and count may be at
// most 4.
uint32_t Little(std::span<const std::byte> bytes, std::size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    return value;
}

bool Tag(std::span<const std::byte> bytes, std::size_t at, const char* tag) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Unprintable bytes become '?' so that an id from a damaged file can be shown in an error message.
// This can't create a false match, as neither "fmt " nor "data" contains a '?'.
std::string TagText(std::span<const std::byte> bytes, std::size_t at) {
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(bytes[at + i]);
        text.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
    }
    return text;
}

}  // namespace

std::optional<WavHeader> WavHeader::Read(std::span<const std::byte> file, std::string& error) {
    constexpr std::size_t kRiffHeader = 12, kChunkHeader = 8, kFmtSize = 16;
    // The length test comes first because Tag reads four bytes unchecked. The size stored at
    // offset 4 is not consulted; the real length of the file governs.
    if (file.size() < kRiffHeader || !Tag(file, 0, "RIFF") || !Tag(file, 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    WavHeader header;
    bool haveFormat = false, haveData = false;
    // Must not pass file.size(): the loop condition subtracts unsigned values and would wrap to a
    // huge number. The clamp at the end of the loop keeps this true.
    std::size_t at = kRiffHeader;
    // Chunks in file order, each of its declared size, padded to an even length.
    while (file.size() - at >= kChunkHeader && !haveData) {
        const std::string id = TagText(file, at);
        const std::size_t size = Little(file, at + 4, 4);
        const std::size_t body = at + kChunkHeader;
        // Compared with what remains rather than by adding size to body, so a huge declared size
        // can't overflow. Skipped chunks are held to it too.
        if (size > file.size() - body) {
            error = "chunk '" + id + "' says " + std::to_string(size) +
                    " bytes, but the file has " + std::to_string(file.size() - body) +
                    " after its header";
            return std::nullopt;
        }
        if (id == "fmt ") {
            // A longer chunk is accepted, and its extra bytes are passed over.
            if (size < kFmtSize) {
                error = "chunk 'fmt ' is " + std::to_string(size) + " bytes, less than 16";
                return std::nullopt;
            }
            header.formatTag = static_cast<uint16_t>(Little(file, body, 2));
            header.channels = static_cast<int>(Little(file, body + 2, 2));
            // Stays unsigned until the range check has passed, so the later cast to int can't turn
            // it negative.
            const uint32_t rate = Little(file, body + 4, 4);
            header.blockAlign = static_cast<int>(Little(file, body + 12, 2));
            header.bitsPerSample = static_cast<int>(Little(file, body + 14, 2));
            if (header.channels < 1 || header.channels > kMaxChannels) {
                error = std::to_string(header.channels) + " channels (1 to 8 are read)";
                return std::nullopt;
            }
            if (rate < kMinFrequency || rate > kMaxFrequency) {
                error =
                    "a sample rate of " + std::to_string(rate) + " Hz (1000 to 384000 Hz are read)";
                return std::nullopt;
            }
            header.frequency = static_cast<int>(rate);
            if (header.blockAlign < 1) {
                error = "a frame size (block align) of 0 bytes";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "chunk 'data' comes before chunk 'fmt '";
                return std::nullopt;
            }
            header.dataSize = size;
            haveData = true;
        }
        // An odd size is followed by one pad byte: a 5-byte body moves on by 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1);
        if (at > file.size()) at = file.size();  // the last pad byte may be missing
    }
    // Data is refused without a format before it, so a missing format is the one to name first.
    if (!haveFormat || !haveData) {
        error = std::string("no '") + (haveFormat ? "data" : "fmt ") + "' chunk";
        return std::nullopt;
    }
    // Also refuses empty data, since blockAlign is at least 1 here. A partial last frame passes:
    // 10 bytes with 4-byte frames are accepted.
    if (header.dataSize < static_cast<std::size_t>(header.blockAlign)) {
        error = "sample data of " + std::to_string(header.dataSize) +
                " bytes, less than one frame of " + std::to_string(header.blockAlign);
        return std::nullopt;
    }
    return header;
}

}  // namespace parapet
