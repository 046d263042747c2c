/*
 * Turns the bytes of an Ogg Vorbis file into interleaved 16-bit samples by running libvorbisfile
 * over a span in memory. Decode opens the stream through the callbacks Read, Seek and Tell, which
 * share one MemoryReader, checks the layout, then appends decoded blocks until the library reports
 * the end. A failure part way leaves the samples decoded so far in the result, so a caller has to
 * look at the error first.
 */
#include "engine/audio/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

namespace parapet {

namespace {

// Longer than any sound a game should hold decoded in memory; also bounds what a corrupt file
// can make us allocate.
constexpr long long kMaxSeconds = 600;

// libvorbisfile reads through these from our span instead of from a FILE.
struct MemoryReader {
    std::span<const std::byte> bytes;
    // Stays between 0 and bytes.size(), since Read advances by what it copied and Seek refuses
    // targets outside; the subtraction in Read relies on that.
    std::size_t position = 0;
};

size_t Read(void* destination, size_t size, size_t count, void* source) {
    auto& reader = *static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    // Whole items only, as with fread: 10 bytes left and a size of 4 give 2 items, and the last 2
    // bytes stay unread.
    const std::size_t items = std::min(count, (reader.bytes.size() - reader.position) / size);
    std::memcpy(destination, reader.bytes.data() + reader.position, items * size);
    reader.position += items * size;
    return items;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto& reader = *static_cast<MemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader.bytes.size());
    ogg_int64_t target = offset;
    if (whence == SEEK_CUR) target += static_cast<ogg_int64_t>(reader.position);
    if (whence == SEEK_END) target += size;
    // A target equal to size is allowed, because seeking to the end and asking Tell is how a
    // stream's length is found.
    if (target < 0 || target > size) return -1;
    reader.position = static_cast<std::size_t>(target);
    return 0;
}

long Tell(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->position);
}

std::string VorbisError(long code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not Vorbis data";
        case OV_EBADHEADER:
            return "bad Vorbis header";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EREAD:
            return "file ends early";
        case OV_EFAULT:
            return "decoder fault";
        case OV_EBADLINK:
            return "damaged stream";
        default:
            return "decoder error " + std::to_string(code);
    }
}

// Closes the decoder however Decode returns; only armed once ov_open_callbacks succeeded.
struct VorbisFileCloser {
    OggVorbis_File* file = nullptr;
    ~VorbisFileCloser() {
        if (file) ov_clear(file);
    }
};

}  // namespace

OggDecoder::Result OggDecoder::Decode(std::span<const std::byte> fileBytes) {
    Result result;
    if (fileBytes.empty()) {
        result.error = "file is empty";
        return result;
    }
    MemoryReader reader{fileBytes};
    // There is no close callback, as the span belongs to the caller and the reader is a local.
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    OggVorbis_File file;
    const int opened = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks);
    if (opened != 0) {
        result.error = VorbisError(opened);
        return result;
    }
    VorbisFileCloser closer{&file};

    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        result.error = "no audio channels";
        return result;
    }
    // Checked before decoding: the clip is converted from this layout afterwards.
    if (info->channels > 8 || info->rate < 1000 || info->rate > 384000) {
        result.error = std::to_string(info->channels) + " channels at " +
                       std::to_string(info->rate) + " Hz (1 to 8 channels, 1 to 384 kHz)";
        return result;
    }
    result.channels = info->channels;
    result.frequency = static_cast<int>(info->rate);
    // Counts the samples of all channels together: 600 s of stereo at 44100 Hz is 52,920,000.
    const long long maxSamples = kMaxSeconds * info->rate * info->channels;

    char buffer[16384];
    int section = 0;
    for (;;) {
        constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
        // Asks for signed 16-bit samples in the machine's own byte order, so the block can be
        // copied as it is. The return value counts bytes, not samples.
        const long got = ov_read(&file, buffer, sizeof buffer, kBigEndian, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
        if (got < 0) {
            result.error = VorbisError(got);
            return result;
        }
        // A file may chain several streams, and section tells which one this block came from. One
        // result has room for one layout only.
        const vorbis_info* now = ov_info(&file, section);
        if (!now || now->channels != result.channels || now->rate != info->rate) {
            result.error = "chained streams change channels or rate";
            return result;
        }
        const std::size_t old = result.samples.size();
        result.samples.resize(old + static_cast<std::size_t>(got) / sizeof(int16_t));
        std::memcpy(result.samples.data() + old, buffer,
                    (result.samples.size() - old) * sizeof(int16_t));
        // Tested after each block, so the vector passes the limit by at most one buffer, 8192
        // samples.
        if (static_cast<long long>(result.samples.size()) > maxSamples) {
            result.error = "longer than " + std::to_string(kMaxSeconds) + " s";
            return result;
        }
    }
    const std::size_t channels = static_cast<std::size_t>(result.channels);
    // Cuts an incomplete last frame: 2001 samples of stereo become 2000.
    result.samples.resize(result.samples.size() - result.samples.size() % channels);
    if (result.samples.empty()) result.error = "no samples";
    return result;
}

}  // namespace parapet
