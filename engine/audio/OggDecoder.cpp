#include "engine/audio/OggDecoder.h"

#include <climits>
#include <memory>
#include <string_view>

// stb_vorbis (Debian's libstb-dev) carries its decoder in the header; it is compiled here and
// nowhere else.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace parapet {

namespace {

struct VorbisCloser {
    void operator()(stb_vorbis* vorbis) const { stb_vorbis_close(vorbis); }
};

std::string VorbisError(int code) {
    switch (code) {
        case VORBIS_outofmem: return "out of memory";
        case VORBIS_unexpected_eof: return "file ends early";
        case VORBIS_invalid_setup:
        case VORBIS_invalid_stream:
        case VORBIS_invalid_first_page:
        case VORBIS_invalid_stream_structure_version: return "malformed stream";
        case VORBIS_missing_capture_pattern: return "no Ogg page found";
        case VORBIS_invalid_api_mixing:
        case VORBIS_feature_not_supported: return "unsupported Vorbis feature";
        default: return "decoder error " + std::to_string(code);
    }
}

}  // namespace

OggDecoder::Result OggDecoder::Decode(std::span<const std::byte> fileBytes) {
    Result result;
    if (fileBytes.empty() || fileBytes.size() > static_cast<std::size_t>(INT_MAX)) {
        result.error = fileBytes.empty() ? "file is empty" : "file is too large";
        return result;
    }
    int errorCode = 0;
    std::unique_ptr<stb_vorbis, VorbisCloser> vorbis(
        stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(fileBytes.data()),
                               static_cast<int>(fileBytes.size()), &errorCode, nullptr));
    if (!vorbis) {
        result.error = VorbisError(errorCode);
        return result;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.sample_rate == 0) {
        result.error = "no audio channels";
        return result;
    }
    result.channels = info.channels;
    result.frequency = static_cast<int>(info.sample_rate);

    const std::size_t chunkFrames = 4096;
    const std::size_t channels = static_cast<std::size_t>(info.channels);
    std::size_t frames = 0;
    for (;;) {
        result.samples.resize((frames + chunkFrames) * channels);
        const int got = stb_vorbis_get_samples_short_interleaved(
            vorbis.get(), info.channels, result.samples.data() + frames * channels,
            static_cast<int>(chunkFrames * channels));
        if (got <= 0) break;
        frames += static_cast<std::size_t>(got);
    }
    result.samples.resize(frames * channels);
    if (frames == 0) result.error = "no samples";
    return result;
}

}  // namespace parapet
