/*
 * Feeds handmade WAV files and raw PCM to the clip loader, the header reader and the converter, to
 * show which input is accepted and which is turned away. Build turns a WavLayout into bytes, and
 * Chunk makes an extra chunk whose declared size may differ from its real one. The table test
 * starts each case from the valid default layout, lets a small function alter it, and clears the
 * fixture's log before loading so that the error count belongs to that case alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/PcmConverter.h"
#include "engine/audio/WavHeader.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A WAV file written field by field, so each test can lie in one of them.
struct WavLayout {
    uint32_t riffSize = 0;  // 0: the true size
    uint32_t fmtSize = 16;
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 48000;
    // Bytes per frame. It is not derived from channels and bits, so a layout that changes the
    // channels has to set it too: 16-bit stereo needs 2 * 2 = 4.
    uint16_t blockAlign = 2;
    uint16_t bits = 16;
    bool writeData = true;
    uint32_t declaredData = 0;  // 0: the true size
    std::vector<std::byte> extraChunkBeforeData;
    int frames = 100;
};

// Without an extra chunk the headers take 12 + 24 + 8 = 44 bytes, and the default 100 frames bring
// the file to 244. fmtSize changes only the declared size: the same 16 bytes of format fields are
// written whatever it says.
std::vector<std::byte> Build(const WavLayout& w) {
    std::vector<std::byte> out;
    auto put = [&](uint32_t value, int bytes) {
        // Low byte first, as RIFF requires: 48000 is 0xBB80 and goes out as 80 BB 00 00.
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::byte>(value >> (8 * i)));
    };
    auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(text[i]));
    };
    tag("RIFF");
    // Holds the place of the RIFF size, which is filled in at the end when the total length is
    // known.
    put(0, 4);
    tag("WAVE");
    tag("fmt ");
    put(w.fmtSize, 4);
    put(w.formatTag, 2);
    put(w.channels, 2);
    put(w.rate, 4);
    put(w.rate * w.blockAlign, 4);
    put(w.blockAlign, 2);
    put(w.bits, 2);
    out.insert(out.end(), w.extraChunkBeforeData.begin(), w.extraChunkBeforeData.end());
    if (w.writeData) {
        // The bytes really written, 100 * 2 = 200 by default. declaredData replaces only the
        // number in the chunk header, which is how the two come to disagree.
        const uint32_t bytes = static_cast<uint32_t>(w.frames) * w.blockAlign;
        tag("data");
        put(w.declaredData ? w.declaredData : bytes, 4);
        for (uint32_t i = 0; i < bytes; ++i) out.push_back(static_cast<std::byte>(i * 7));
    }
    // The RIFF size leaves out its own tag and size field, so a 244-byte file says 236.
    const uint32_t riff = w.riffSize ? w.riffSize : static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::byte>(riff >> (8 * i));
    return out;
}

// Writes the declared size as given and follows it with `actual` zero bytes. No pad byte is added,
// so a caller with an odd declared size counts the padding in `actual`.
std::vector<std::byte> Chunk(const char* id, uint32_t declared, std::size_t actual) {
    std::vector<std::byte> c(8 + actual, std::byte{0});
    std::memcpy(c.data(), id, 4);
    for (int i = 0; i < 4; ++i) c[4 + i] = static_cast<std::byte>(declared >> (8 * i));
    return c;
}

using WavFileTest = test::EngineFixture;

// The header is checked against the file before SDL reads it: every lie is refused by name,
// with nothing allocated for it.
TEST_F(WavFileTest, HeadersThatDoNotMatchTheFileAreRefusedBeforeDecoding) {
    struct Case {
        const char* label;
        void (*lie)(WavLayout&);
        std::size_t cutTo;  // 0: the whole file
        const char* expected;
    };
    const Case cases[] = {
        {"data size of about 4 GB in a 44-byte file",
         [](WavLayout& w) { w.declaredData = 0xFFFFFFF0u, w.frames = 0; }, 0,
         "chunk 'data' says 4294967280 bytes"},
        {"a 36-byte file with no data chunk", [](WavLayout& w) { w.writeData = false; }, 0,
         "no 'data' chunk"},
        {"a 40-byte file: the data chunk header cut", [](WavLayout&) {}, 40, "no 'data' chunk"},
        {"data reaching past the end", [](WavLayout& w) { w.declaredData = 100000; }, 0,
         "chunk 'data' says 100000"},
        {"fmt reaching past the end", [](WavLayout& w) { w.fmtSize = 0xFFFFFFFFu; }, 0,
         "chunk 'fmt ' says"},
        {"fmt too short", [](WavLayout& w) { w.fmtSize = 8; }, 0, "less than 16"},
        {"7.8 MHz", [](WavLayout& w) { w.rate = 7800000; }, 0, "a sample rate of 7800000 Hz"},
        {"10 Hz", [](WavLayout& w) { w.rate = 10; }, 0, "a sample rate of 10 Hz"},
        {"no channels", [](WavLayout& w) { w.channels = 0; }, 0, "0 channels"},
        {"200 channels", [](WavLayout& w) { w.channels = 200, w.blockAlign = 400; }, 0,
         "200 channels"},
        {"frame size 0", [](WavLayout& w) { w.blockAlign = 0; }, 0, "block align"},
        {"one byte of stereo data",
         [](WavLayout& w) { w.channels = 2, w.blockAlign = 4, w.declaredData = 1; }, 0,
         "sample data of 1 bytes, less than one frame of 4"},
        {"less than a frame", [](WavLayout& w) { w.channels = 2, w.blockAlign = 4, w.frames = 0; },
         0, "less than one frame"},
        {"a huge chunk before the data",
         [](WavLayout& w) { w.extraChunkBeforeData = Chunk("LIST", 0x7FFFFFFFu, 4); }, 0,
         "chunk 'LIST' says"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WavLayout layout;
        c.lie(layout);
        std::vector<std::byte> bytes = Build(layout);
        // The cut comes after the RIFF size was filled in, so that field still describes the whole
        // file. At 40 bytes the 'data' tag at offset 36 survives but its size field is gone.
        if (c.cutTo) bytes.resize(c.cutTo);
        log.Clear();
        EXPECT_EQ(AudioClip::Load("bad_wav", bytes), nullptr);
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("Audio clip 'bad_wav' is not a usable WAV file: "));
        EXPECT_TRUE(log.Contains(c.expected)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

TEST_F(WavFileTest, OddChunksBeforeTheDataAreSkippedWithTheirPadding) {
    WavLayout layout;
    // Chunks start at even offsets, so this one takes 8 + 4 bytes. A reader that skipped only the
    // declared 3 would look for the next tag one byte too early.
    layout.extraChunkBeforeData = Chunk("LIST", 3, 4);  // 3 bytes and a pad byte
    const auto clip = AudioClip::Load("padded", Build(layout));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->FrameCount(), 100);
    EXPECT_EQ(log.ErrorCount(), 0);

    std::string error;
    WavLayout stereo;
    stereo.channels = 2, stereo.rate = 22050, stereo.blockAlign = 4;
    const auto header = WavHeader::Read(Build(stereo), error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->channels, 2);
    EXPECT_EQ(header->frequency, 22050);
    // 100 frames of 4 bytes each.
    EXPECT_EQ(header->dataSize, 400u);
}

// What cannot be converted gives nothing and says why; nothing is copied from an empty result.
TEST_F(WavFileTest, ConversionsOutsideTheSupportedLayoutsGiveNothing) {
    const std::vector<std::byte> pcm(400, std::byte{1});
    // Refused in turn are a source rate of 7800000, a source with no channels and a target with
    // nine.
    EXPECT_TRUE(PcmConverter::Convert(pcm, {0x8010, 1, 7800000}, {0x8010, 1, 48000}).empty());
    EXPECT_TRUE(PcmConverter::Convert(pcm, {0x8010, 0, 48000}, {0x8010, 1, 48000}).empty());
    EXPECT_TRUE(PcmConverter::Convert(pcm, {0x8010, 1, 44100}, {0x8010, 9, 48000}).empty());
    // Less than one frame: one sample of a stereo clip.
    const int16_t one[1] = {5};
    EXPECT_EQ(AudioClip::FromPcm("half_frame", one, 2, 44100), nullptr);
    EXPECT_TRUE(log.Contains("'half_frame' could not be converted: less than one frame"));
}

}  // namespace
}  // namespace parapet
