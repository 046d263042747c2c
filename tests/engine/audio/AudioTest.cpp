/*
 * Exercises the audio code from recipe to playback: recipes rendered to 16-bit samples, JSON
 * parsed into recipes and clips, WAV and Ogg bytes decoded into clips, and clips played through
 * two backends. Input is mostly built in memory by small helpers, while the shipped recipes and
 * one Ogg fixture are read from the source tree. Tests share a fixture that captures the log, so
 * failure cases check the message as well as the null result. Backend tests add a generated tone,
 * and the mixer ones set the SDL driver variable before opening a device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SynthLoader.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"

namespace parapet {
namespace {

// Keeps expected errors off the console while `log` captures them for the assertions. GoogleTest
// builds a new fixture for each test, so captured lines do not carry over from one test to the
// next.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override { Log::SetStderrEnabled(true); }

    LogCapture log;
};

// Returns an empty vector when the file can't be opened, so callers must check for that. The bytes
// pass through a char vector because a char does not convert implicitly to std::byte.
std::vector<std::byte> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

// A file that can't be opened reads as an empty string; no error is raised here.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A 16-bit PCM WAV file of the given layout holding a quiet ramp.
std::vector<std::byte> MakeWav(int frequency, int channels, int frames) {
    std::vector<std::byte> out;
    // Writes the low byte first, as WAV requires whatever the host's byte order: put(16, 4)
    // appends 10 00 00 00 in hex.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::byte>(value >> (8 * i)));
    };
    auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(text[i]));
    };
    // Two bytes per sample: 300 mono frames give 600 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field. What remains before the samples is 4
    // bytes for WAVE, 24 for the format chunk and 8 for the data chunk's header, 36 in all.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(frequency), 4);
    // Bytes per second, followed by bytes per frame. Both must agree with the rate, channel count
    // and 16-bit depth for the header to be consistent.
    put(static_cast<uint32_t>(frequency * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    // The ramp climbs by 10 per sample from 0 to 1990 and restarts at every 200th sample. It
    // counts samples rather than frames, so in stereo neighbouring channels hold neighbouring ramp
    // values.
    for (int i = 0; i < frames * channels; ++i) put(static_cast<uint32_t>(i % 200 * 10), 2);
    return out;
}

// Largest magnitude as a fraction of full scale, 0 for no samples. Widening to int lets -32768 be
// negated; it gives a result just above 1.
double Peak(std::span<const int16_t> samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32767.0;
}

// Largest jump between neighbouring samples, as a fraction of full scale. It suits mono data only,
// since interleaved stereo would compare left with right. Fewer than two samples give 0.
double MaxStep(std::span<const int16_t> samples) {
    int step = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        step = std::max(step, std::abs(samples[i] - samples[i - 1]));
    return step / 32767.0;
}

// The note is held for 0.2 s and the envelope's last value adds a 0.1 s release, so it ends 0.3 s
// after `start`. Expected lengths in the tests depend on these numbers.
SynthRecipe::Note MakeNote(SynthRecipe::Wave wave, float start, float frequency, float volume) {
    SynthRecipe::Note note;
    note.start = start;
    note.duration = 0.2f;
    note.frequency = frequency;
    note.voice.wave = wave;
    note.voice.volume = volume;
    note.voice.envelope = {0.005f, 0.05f, 0.7f, 0.1f};
    return note;
}

// ---- synthesizer ------------------------------------------------------------------------------

TEST_F(AudioTest, SynthIsDeterministicAndLastsUntilTheLastRelease) {
    SynthRecipe recipe;
    recipe.seed = 7;
    // This noise note is what lets the seed change the output; the comparison with seed 8 below
    // relies on it.
    recipe.notes.push_back(MakeNote(SynthRecipe::Wave::Noise, 0.0f, 4000.0f, 0.5f));
    recipe.notes.push_back(MakeNote(SynthRecipe::Wave::Square, 0.3f, 440.0f, 0.5f));

    const std::vector<int16_t> first = Synthesizer::Render(recipe);
    EXPECT_EQ(first, Synthesizer::Render(recipe));
    // 0.3 s start + 0.2 s held + 0.1 s release.
    EXPECT_EQ(first.size(), 28800u);

    // Only the seed differs from the first render, so any change in the samples comes from it.
    recipe.seed = 8;
    EXPECT_NE(first, Synthesizer::Render(recipe)) << "the seed drives the noise";
}

TEST_F(AudioTest, SongIsWholeBarsAndLoopsWithoutAStep) {
    struct Case {
        float bpm;
        int stepsPerBeat;
        int beatsPerBar;
        int patternSteps;
        int expectedBars;
    };
    // Bars are rounded up from the pattern: 16 steps at 4 per beat are 4 beats, one bar of 4. 20
    // steps at 2 per beat are 10 beats, or 2.5 bars, which become 3.
    const Case cases[] = {
        {120.0f, 4, 4, 16, 1},
        {144.0f, 2, 4, 20, 3},  // a pattern of 2.5 bars makes a 3-bar loop
        {97.0f, 4, 3, 12, 1},   // steps that are not a whole number of frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpm);
        SynthRecipe recipe;
        SynthRecipe::Song song;
        song.bpm = c.bpm;
        song.stepsPerBeat = c.stepsPerBeat;
        song.beatsPerBar = c.beatsPerBar;
        SynthRecipe::Track track;
        track.voice.wave = SynthRecipe::Wave::Sine;
        track.voice.volume = 0.5f;
        track.voice.envelope = {0.01f, 0.0f, 1.0f, 0.5f};
        track.gate = 1.0f;
        track.patternSteps = c.patternSteps;
        // One low note held to the last step: its release rings across the loop point.
        track.events.push_back({0, c.patternSteps, 220.0f, SynthRecipe::Drum::Kick});
        song.tracks.push_back(track);
        recipe.song = song;

        EXPECT_EQ(Synthesizer::SongBars(song), c.expectedBars);
        const std::vector<int16_t> samples = Synthesizer::Render(recipe);
        // The length is rounded once for the whole loop. At 97 bpm a step is about 7422.68 frames,
        // so 12 steps make 89072; rounding each step to 7423 first would give 89076 and drift off
        // the beat.
        const double seconds = c.expectedBars * c.beatsPerBar * 60.0 / c.bpm;
        EXPECT_EQ(static_cast<long long>(samples.size()), std::llround(seconds * 48000.0));

        // 480 samples are 10 ms, a little over two cycles of the 220 Hz note, so the window is
        // sure to include a crest and not just a zero crossing.
        const std::span<const int16_t> lastCycle(samples.end() - 480, samples.end());
        EXPECT_GT(Peak(lastCycle), 0.1) << "the note still sounds at the loop end";
        // When the loop repeats, the first sample follows the last. That jump is measured against
        // the largest step inside the loop, with half as much again allowed, so the limit follows
        // the waveform instead of being a fixed number.
        const double seam = std::abs(samples.back() - samples.front()) / 32767.0;
        EXPECT_LE(seam, MaxStep(samples) * 1.5) << "the loop point jumps";
    }
}

TEST_F(AudioTest, LimiterKeepsLayersBelowFullScaleAndQuietNotesUntouched) {
    SynthRecipe loud;
    loud.volume = 4.0f;
    // Starts are 1 ms apart, so the last note begins at 0.063 s while the first is still held
    // until 0.2 s. All 64 therefore overlap and push the sum far past full scale.
    for (int i = 0; i < 64; ++i) {
        loud.notes.push_back(MakeNote(SynthRecipe::Wave::Square, 0.001f * i, 110.0f + i, 2.0f));
    }
    const std::vector<int16_t> samples = Synthesizer::Render(loud);
    // The margin of 1e-4 is about three 16-bit steps, enough to absorb rounding.
    EXPECT_LE(Peak(samples), Synthesizer::kCeiling + 1e-4);

    SynthRecipe quiet;
    quiet.notes.push_back(MakeNote(SynthRecipe::Wave::Sine, 0.0f, 440.0f, 0.3f));
    // A single note under the ceiling must peak at its own volume; a limiter that scaled
    // everything would show up here.
    EXPECT_NEAR(Peak(Synthesizer::Render(quiet)), 0.3, 0.01);
}

// ---- recipe loading ---------------------------------------------------------------------------

TEST_F(AudioTest, RecipePatternsReadAsNotesTiesChordsAndDrums) {
    // The melody has four steps: the tie lengthens C4 to two, the dash is a rest, the bar line
    // takes no step, and the chord puts two events on step 3. Transposing by 12 semitones doubles
    // C4 from about 261.63 Hz to 523.25 Hz.
    const auto recipe = SynthLoader::ParseRecipe("song", R"({
        // comments are allowed
        "music": { "bpm": 100, "tracks": [
            { "voice": { "wave": "triangle" }, "transpose": 12, "pattern": ["C4 ~ - | E4+G4"] },
            { "drums": "k+h -", "volume": 0.5 } ] } })");
    // Must stop the test on failure, as the lines below dereference both the recipe and its song.
    ASSERT_TRUE(recipe && recipe->song);
    const SynthRecipe::Track& melody = recipe->song->tracks[0];
    EXPECT_EQ(melody.patternSteps, 4);
    ASSERT_EQ(melody.events.size(), 3u);
    EXPECT_EQ(melody.events[0].step, 0);
    EXPECT_EQ(melody.events[0].length, 2);
    EXPECT_NEAR(melody.events[0].frequency, 523.25f, 0.01f);  // C5
    EXPECT_EQ(melody.events[1].step, 3);
    EXPECT_EQ(melody.events[2].step, 3);
    const SynthRecipe::Track& drums = recipe->song->tracks[1];
    // Drums joined by a plus become separate events in the order written, so the hi-hat is the
    // second one.
    ASSERT_EQ(drums.events.size(), 2u);
    EXPECT_EQ(drums.events[1].drum, SynthRecipe::Drum::HiHat);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(AudioTest, BadRecipesAreLoggedWithTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each entry pairs a faulty recipe with text the log must contain. Array indexes in the path
    // count from 0, but pattern steps count from 1: in "C4 X4" the bad note is step 2. In "- ~"
    // the tie follows a rest and has no note to extend. At 20 bpm a beat lasts 3 s, so 64 bars run
    // for minutes.
    const Case cases[] = {
        {R"({"notes": [{"frequency": "A4"}, {"frequency": "A4", "wave": "sqare"}]})",
         "notes[1].wave: unknown wave"},
        {R"({"notes": [{"frequency": "H4"}]})", "notes[0].frequency: unknown note"},
        {R"({"notes": [{"duration": 0.1}]})", "notes[0].frequency: is missing"},
        {R"({"notes": [{"frequency": 440, "attack": -1}]})", "notes[0].attack: must be between"},
        {R"({"notes": [{"frequency": 440, "atack": 0.1}]})", "notes[0].atack: unknown field"},
        {R"({"voice": {"duty": "half"}, "notes": [{"frequency": 440}]})",
         "voice.duty: must be a number"},
        {R"({"notes": [{"frequency": 440}], "music": {}})", "notes: give either"},
        {R"({"music": {"bpm": "fast", "tracks": []}})", "music.bpm: must be a number"},
        {R"({"music": {"tracks": [{"voice": {}, "pattern": "C4 X4"}]}})",
         "music.tracks[0].pattern: step 2: unknown note"},
        {R"({"music": {"tracks": [{"voice": {}, "pattern": "- ~"}]}})",
         "music.tracks[0].pattern: step 2"},
        {R"({"music": {"tracks": [{"drums": "k x"}]}})", "music.tracks[0].drums: step 2"},
        {R"({"music": {"bars": 1, "stepsPerBeat": 1, "tracks": [{"voice": {},
             "pattern": "C4 C4 C4 C4 C4"}]}})",
         "music.tracks[0].pattern: 5 steps do not fit in 1 bars"},
        {R"({"music": {"bpm": 20, "bars": 64, "tracks": [{"voice": {}, "pattern": "C4"}]}})",
         "music: the loop is longer than"},
        {R"({"notes": [{"frequency": 440},]})", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Without this, a message left by an earlier case could satisfy the checks for this one.
        log.Clear();
        EXPECT_EQ(SynthLoader::FromJson("bad_recipe", c.json), nullptr);
        EXPECT_TRUE(log.Contains("Synth recipe 'bad_recipe'"));
        EXPECT_TRUE(log.Contains(c.field)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

// Every effect and music loop the game uses loads cleanly and sits at a sane level.
TEST_F(AudioTest, ContentRecipesAllLoadAtCleanLevels) {
    // Built from the source directory macro, so the test does not depend on the working directory.
    // A missing folder makes the iterator throw, which fails the test.
    const std::filesystem::path folder =
        std::filesystem::path(PARAPET_SOURCE_DIR) / "content/audio";
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        found.insert(name);
        const auto clip = SynthLoader::FromJson(name, ReadText(entry.path()));
        // Ends the whole test at the first recipe that fails to load, since the clip is
        // dereferenced next.
        ASSERT_NE(clip, nullptr);
        const auto samples = clip->Samples();
        double sum = 0.0;
        for (int16_t s : samples) sum += s / 32767.0;
        EXPECT_LT(Peak(samples), 0.98);
        // The mean should sit near zero; 0.003 of full scale is about 98 sample steps. A clip with
        // no samples gives 0/0, and since NaN is not less than anything, it fails too.
        EXPECT_LT(std::abs(sum / static_cast<double>(samples.size())), 0.003) << "DC offset";
        // The file name's prefix decides which length limits apply, so a music loop named without
        // it would be held to the 3 s limit for effects.
        if (name.starts_with("music_")) {
            EXPECT_GE(clip->Length(), 8.0f);
            EXPECT_LE(clip->Length(), 16.0f);
        } else {
            EXPECT_LE(clip->Length(), 3.0f) << "effects stay short";
        }
    }
    // The loop above checks only files that exist, so this list is what catches a missing or
    // renamed one. Files not listed here are allowed, but still have to pass the checks above.
    for (const char* expected : {"click",
                                 "coin",
                                 "arrow",
                                 "hit",
                                 "melee",
                                 "explosion",
                                 "freeze",
                                 "poison",
                                 "lightning",
                                 "upgrade",
                                 "not_enough_coins",
                                 "star1",
                                 "star2",
                                 "star3",
                                 "victory",
                                 "defeat",
                                 "speed_up",
                                 "speed_down",
                                 "pause",
                                 "add_archer",
                                 "purchased",
                                 "boost_open",
                                 "boost_hide",
                                 "boost_use",
                                 "begin",
                                 "fail",
                                 "show_stage_panel",
                                 "music_menu",
                                 "music_map",
                                 "music_battle"}) {
        EXPECT_TRUE(found.contains(expected)) << expected;
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

// ---- clips from files -------------------------------------------------------------------------

TEST_F(AudioTest, WavLoadsConvertedToTheEngineRate) {
    struct Case {
        int frequency;
        int channels;
        int frames;
        int expectedChannels;
    };
    // Each case lasts 0.1 s at its own rate, for example 2205 frames at 22050 Hz. After conversion
    // the length must still be 0.1 s, within 0.002 s or 96 frames at 48 kHz.
    const Case cases[] = {
        {48000, 1, 4800, 1},
        {22050, 2, 2205, 2},
        {44100, 1, 4410, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        const auto clip = AudioClip::Load("tone", MakeWav(c.frequency, c.channels, c.frames));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, "tone");
        EXPECT_EQ(clip->Frequency(), 48000);
        EXPECT_EQ(clip->Channels(), c.expectedChannels);
        EXPECT_NEAR(clip->Length(), 0.1f, 0.002f);
    }
    // At the engine rate nothing is resampled: the samples come through as written.
    const auto exact = AudioClip::LoadWav("exact", MakeWav(48000, 1, 300));
    ASSERT_NE(exact, nullptr);
    // Sample 199 is the top of the first ramp, 199 * 10, just before the drop to 0. Interpolation
    // or a shift by one sample would change it.
    EXPECT_EQ(exact->Samples()[199], 1990);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(AudioTest, OggDecodesWithoutADevice) {
    const auto bytes = ReadFile(std::filesystem::path(PARAPET_SOURCE_DIR) /
                                "tests/engine/audio/fixtures/tone_44k_stereo.ogg");
    // Separates a missing fixture, which reads as no bytes, from a decoding failure.
    ASSERT_FALSE(bytes.empty());
    const auto clip = AudioClip::Load("tone", bytes);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    // Guards the rate conversion: 0.25 s at 44.1 kHz is 11025 frames, which would last only about
    // 0.23 s if played unconverted at 48 kHz.
    EXPECT_NEAR(clip->Length(), 0.25f, 0.01f);
    // The left channel is 440 Hz: resampling from 44.1 kHz keeps the pitch.
    int crossings = 0;
    const auto samples = clip->Samples();
    // Samples are interleaved, so a stride of 2 stays on the left channel. A crossing is a change
    // of sign between neighbours, with zero counted as positive.
    for (std::size_t i = 2; i < samples.size(); i += 2)
        crossings += (samples[i - 2] < 0) != (samples[i] < 0);
    // A sine crosses zero twice per cycle: 440 * 0.25 * 2 = 220. Together with the length checked
    // above, this fixes the pitch.
    EXPECT_NEAR(crossings, 220, 6);
}

TEST_F(AudioTest, BadFileBytesGiveNothingAndNameTheClip) {
    using namespace std::string_view_literals;
    // Takes a string_view so that zero bytes inside the text survive. The RIFF case needs its sv
    // suffix for this: as a plain C string it would end at the first zero, after 5 bytes.
    auto bytesOf = [](std::string_view text) {
        std::vector<std::byte> bytes(text.size());
        std::memcpy(bytes.data(), text.data(), text.size());
        return bytes;
    };
    std::vector<std::byte> truncated = MakeWav(48000, 1, 100);
    // Cuts inside the format chunk: 12 bytes of RIFF header and 8 of chunk header leave 10 of the
    // 16 format bytes.
    truncated.resize(30);
    const std::vector<std::byte> cases[] = {
        {},
        bytesOf("RIFF\x10\0\0\0WAVEjunkjunk"sv),
        truncated,
        bytesOf("OggS this is not vorbis"),
        bytesOf("ID3 an mp3 maybe"),
    };
    for (const auto& bytes : cases) {
        log.Clear();
        EXPECT_EQ(AudioClip::Load("broken_clip", bytes), nullptr);
        // Exactly one error per bad clip: a failure must be neither swallowed nor reported twice.
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("'broken_clip'"));
    }
    log.Clear();
    // Calls the WAV loader directly, with bytes that carry no RIFF tag at all.
    EXPECT_EQ(AudioClip::LoadWav("broken_wav", bytesOf("not a wav at all")), nullptr);
    EXPECT_TRUE(log.Contains("'broken_wav'"));
}

// ---- backends ---------------------------------------------------------------------------------

class AudioBackendTest : public AudioTest {
protected:
    // Builds a quiet sine, peaking at 3000 of 32767, with `seconds` * 48000 frames. The vector
    // holds frames times channels: 0.1 s in stereo is 9600 samples.
    static std::shared_ptr<AudioClip> Tone(std::string_view name, float seconds, int channels) {
        const auto frames = static_cast<std::size_t>(seconds * AudioClip::kFrequency);
        std::vector<int16_t> samples(frames * static_cast<std::size_t>(channels));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(std::sin(static_cast<double>(i) * 0.05) * 3000.0);
        return std::make_shared<AudioClip>(name, channels, std::move(samples));
    }
};

TEST_F(AudioBackendTest, NullBackendRecordsPlaysAndKeepsVoiceState) {
    NullAudioBackend audio;
    const auto coin = Tone("coin", 0.1f, 1);
    const auto music = Tone("music", 0.1f, 1);
    const auto other = Tone("other_music", 0.1f, 2);
    EXPECT_TRUE(audio.IsSilent());

    // One-shots layer: both are recorded, neither becomes the source's voice.
    audio.PlayOneShot(*coin, 3, 0.5f);
    // The volume differs from the first shot's so that the history check below can tell the two
    // entries apart.
    audio.PlayOneShot(*coin, 3, 0.25f);
    EXPECT_FALSE(audio.IsVoicePlaying(3));
    EXPECT_EQ(audio.Count("coin"), 2);

    // A voice is replaced, not layered.
    audio.PlayVoice(1, *music, true, 0.5f);
    audio.PlayVoice(1, *other, false, 0.8f);
    ASSERT_TRUE(audio.IsVoicePlaying(1));
    ASSERT_NE(audio.FindVoice(1), nullptr);
    EXPECT_EQ(audio.FindVoice(1)->clip, "other_music");
    EXPECT_FALSE(audio.FindVoice(1)->loop);

    audio.SetVoiceVolume(1, 0.0f);  // muted voices keep playing
    EXPECT_TRUE(audio.IsVoicePlaying(1));
    EXPECT_EQ(audio.FindVoice(1)->volume, 0.0f);

    // Two one-shots and two voice starts make four entries. Changing a voice's volume adds none,
    // and a replaced voice keeps its entry.
    ASSERT_EQ(audio.History().size(), 4u);
    const NullAudioBackend::Played& second = audio.History()[1];
    EXPECT_EQ(second.clip, "coin");
    EXPECT_EQ(second.sourceId, 3);
    EXPECT_EQ(second.volume, 0.25f);
    EXPECT_TRUE(second.oneShot);
    EXPECT_FALSE(audio.History()[2].oneShot);

    // A second voice shows that StopVoice ends only the source it is given, while StopAll ends the
    // rest.
    audio.PlayVoice(2, *music, true, 1.0f);
    audio.StopVoice(1);
    EXPECT_FALSE(audio.IsVoicePlaying(1));
    EXPECT_TRUE(audio.IsVoicePlaying(2));
    audio.StopAll();
    EXPECT_FALSE(audio.IsVoicePlaying(2));

    audio.ClearHistory();
    EXPECT_EQ(audio.Count("coin"), 0);
    // Passing false turns recording off, so plays leave the history empty.
    NullAudioBackend unrecorded(false);
    unrecorded.PlayOneShot(*coin, 0, 1.0f);
    EXPECT_TRUE(unrecorded.History().empty());
}

TEST_F(AudioBackendTest, MixerPlaysUnderTheDummyDriver) {
    // Has to come before Open, because SDL picks its driver from this variable when audio starts.
    // The dummy driver needs no sound hardware, and the final 1 overwrites any value already set.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<AudioBackend> audio = MixerAudioBackend::Open();
    // Open can hand back a silent backend instead of a mixer, so this must stop the test before
    // the cast below, which is valid only for a real mixer.
    ASSERT_FALSE(audio->IsSilent()) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    auto& mixer = static_cast<MixerAudioBackend&>(*audio);
    // Long enough that nothing ends on its own while the test runs.
    const auto music = Tone("music", 20.0f, 2);
    const auto other = Tone("other_music", 20.0f, 1);
    const auto shot = Tone("shot", 20.0f, 1);
    const auto ping = Tone("ping", 20.0f, 2);

    audio->PlayVoice(1, *music, true, 0.5f);
    EXPECT_TRUE(audio->IsVoicePlaying(1));
    audio->PlayVoice(1, *other, false, 0.5f);
    EXPECT_TRUE(audio->IsVoicePlaying(1));
    audio->SetVoiceVolume(1, 0.0f);
    EXPECT_TRUE(audio->IsVoicePlaying(1));
    EXPECT_FALSE(audio->IsVoicePlaying(2));

    // Ten plays of one clip are cut off at kMaxCopies. The limit counts per clip, not per source,
    // so `ping` still gets its copy although it shares source 3.
    for (int i = 0; i < 10; ++i) audio->PlayOneShot(*shot, 3, 1.0f);
    audio->PlayOneShot(*ping, 3, 0.7f);
    EXPECT_EQ(mixer.PlayingCopies(*shot), MixerAudioBackend::kMaxCopies);
    EXPECT_EQ(mixer.PlayingCopies(*ping), 1);
    EXPECT_TRUE(audio->IsVoicePlaying(1)) << "effects never take a voice's channel";

    // More voices than reserved channels: the oldest gives way, nothing breaks.
    for (int source = 10; source < 10 + MixerAudioBackend::kVoiceChannels; ++source)
        audio->PlayVoice(source, *music, true, 0.2f);
    EXPECT_FALSE(audio->IsVoicePlaying(1));
    EXPECT_TRUE(audio->IsVoicePlaying(10));

    audio->StopVoice(10);
    EXPECT_FALSE(audio->IsVoicePlaying(10));
    audio->StopAll();
    EXPECT_FALSE(audio->IsVoicePlaying(11));
    // StopAll covers one-shots as well as voices.
    EXPECT_EQ(mixer.PlayingCopies(*shot), 0);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(AudioBackendTest, MixerFallsBackToSilenceWhenNoDeviceOpens) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::unique_ptr<AudioBackend> audio = MixerAudioBackend::Open();
    // The variable belongs to the whole process, so the working driver is put back straight after
    // Open; otherwise a later test in the same run could inherit the bad name.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(audio->IsSilent());
    EXPECT_EQ(log.Lines().size(), 1u);
    // The message is matched in two halves because the reason between the brackets can vary.
    EXPECT_TRUE(log.Contains("Audio device could not be opened ("));
    EXPECT_TRUE(log.Contains("); the game runs silent"));
    audio->PlayVoice(1, *Tone("music", 0.1f, 1), true, 1.0f);  // still keeps state
    EXPECT_TRUE(audio->IsVoicePlaying(1));
}

}  // namespace
}  // namespace parapet
