/*
 * Reads a JSON sound recipe into a SynthRecipe and refuses fields it does not know or values
 * outside their range. ReadRecipe walks the tree from the top, through the notes or through a
 * song's tracks and their patterns, and hands down a field path so that an error can name its
 * place. The first problem throws a RecipeError, which ParseRecipe turns into a log line and an
 * empty optional. FromJson goes one step further and has the Synthesizer build the clip.
 */
#include "engine/audio/SynthLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"
#include "engine/data/JsonText.h"

namespace parapet {

namespace {

using nlohmann::json;
using Recipe = SynthRecipe;

// Thrown inside the loader only; caught at its boundary and logged.
class RecipeError : public std::runtime_error {
public:
    RecipeError(std::string fieldPath, const std::string& message)
        : std::runtime_error(message), path(std::move(fieldPath)) {}
    // Place of the bad field, such as notes[2].duration; empty when the root itself is wrong,
    // which ParseRecipe logs without a path.
    std::string path;
};

std::string Join(const std::string& path, std::string_view key) {
    // The root has an empty path, so its keys stand alone without a leading dot.
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

void ExpectObject(const json& value, const std::string& path) {
    if (!value.is_object()) throw RecipeError(path, "must be an object");
}

// Typos in field names would otherwise pass silently and sound wrong.
void CheckKeys(const json& object, const std::string& path,
               std::span<const std::string_view> allowed) {
    for (const auto& item : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
            throw RecipeError(Join(path, item.key()), "unknown field");
    }
}

void CheckKeys(const json& object, const std::string& path,
               std::initializer_list<std::string_view> allowed) {
    // The list's array lives until the caller's full expression ends, so a span over it is valid
    // for this call.
    CheckKeys(object, path, std::span<const std::string_view>(allowed.begin(), allowed.size()));
}

std::string Range(double low, double high) {
    return "must be between " + Log::Join(low) + " and " + Log::Join(high);
}

double Number(const json& object, const std::string& path, std::string_view key, double fallback,
              double low, double high) {
    const auto it = object.find(key);
    // A missing field gives the fallback without a range check. A field set to null is present,
    // and fails the number test below.
    if (it == object.end()) return fallback;
    const std::string field = Join(path, key);
    if (!it->is_number()) throw RecipeError(field, "must be a number");
    const double value = it->get<double>();
    // NaN compares false with both bounds, so it needs the separate isfinite test.
    if (!std::isfinite(value) || value < low || value > high)
        throw RecipeError(field, Range(low, high));
    return value;
}

float Float(const json& object, const std::string& path, std::string_view key, float fallback,
            double low, double high) {
    return static_cast<float>(Number(object, path, key, fallback, low, high));
}

int Integer(const json& object, const std::string& path, std::string_view key, int fallback,
            int low, int high) {
    const auto it = object.find(key);
    // The fallback may lie outside low to high: ReadTrack passes 0 for stepsPerBeat and ReadSong
    // passes 0 for bars, values a recipe cannot give, to mark the field as absent.
    if (it == object.end()) return fallback;
    const std::string field = Join(path, key);
    const std::optional<long long> value = JsonWholeNumber(*it, low, high);
    if (!value) throw RecipeError(field, "must be a whole number " + WholeNumberRange(low, high));
    return static_cast<int>(*value);
}

// A number is taken as hertz and a string as a note name, so a quoted "440" is looked up as a note
// and not read as a number.
float NoteOrHertz(const json& value, const std::string& field) {
    if (value.is_number()) {
        const double hz = value.get<double>();
        if (!std::isfinite(hz) || hz < 1.0 || hz > 48000.0)
            throw RecipeError(field, Range(1, 48000));
        return static_cast<float>(hz);
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (const auto hz = Recipe::NoteFrequency(text)) return *hz;
        throw RecipeError(field, "unknown note \"" + text + "\" (write it like A4, C#5 or Eb3)");
    }
    throw RecipeError(field, "must be a note name or a frequency in Hz");
}

// Voice fields may sit in a "voice" object or directly on a note; base supplies the defaults.
Recipe::Voice ReadVoiceFields(const json& object, const std::string& path, Recipe::Voice voice) {
    // The voice comes in by value, filled with the defaults, and a field that is absent keeps what
    // it had. With an attack of 0.2 in the base and only a duty on the note, the attack stays 0.2.
    if (const auto it = object.find("wave"); it != object.end()) {
        const std::string field = Join(path, "wave");
        const auto wave =
            it->is_string() ? Recipe::WaveFromName(it->get<std::string>()) : std::nullopt;
        if (!wave) {
            throw RecipeError(field, "unknown wave " + JsonPreview(*it) +
                                         " (square, saw, triangle, sine, noise)");
        }
        voice.wave = *wave;
    }
    if (const auto it = object.find("slide"); it != object.end()) {
        const std::string field = Join(path, "slide");
        // A value that is not a string becomes empty text, which matches neither name and so ends
        // in the same error.
        const std::string text = it->is_string() ? it->get<std::string>() : std::string();
        if (text == "linear") {
            voice.slide = Recipe::Slide::Linear;
        } else if (text == "exponential") {
            voice.slide = Recipe::Slide::Exponential;
        } else {
            throw RecipeError(field,
                              "unknown slide " + JsonPreview(*it) + " (linear, exponential)");
        }
    }
    voice.duty = Float(object, path, "duty", voice.duty, 0.01, 0.99);
    voice.envelope.attack = Float(object, path, "attack", voice.envelope.attack, 0, 10);
    voice.envelope.decay = Float(object, path, "decay", voice.envelope.decay, 0, 10);
    voice.envelope.sustain = Float(object, path, "sustain", voice.envelope.sustain, 0, 1);
    voice.envelope.release = Float(object, path, "release", voice.envelope.release, 0, 10);
    voice.volume = Float(object, path, "volume", voice.volume, 0, 2);
    voice.vibratoDepth = Float(object, path, "vibratoDepth", voice.vibratoDepth, 0, 24);
    voice.vibratoRate = Float(object, path, "vibratoRate", voice.vibratoRate, 0, 50);
    voice.lowpass = Float(object, path, "lowpass", voice.lowpass, 0, 24000);
    voice.highpass = Float(object, path, "highpass", voice.highpass, 0, 24000);
    return voice;
}

// Has to list each field ReadVoiceFields reads, because ReadVoice and ReadNote refuse other names
// before it runs. A new voice field needs an entry here and a larger array size.
constexpr std::array<std::string_view, 12> kVoiceKeys = {
    "wave",   "duty",  "attack",       "decay",       "sustain", "release",
    "volume", "slide", "vibratoDepth", "vibratoRate", "lowpass", "highpass"};

// For a voice in an object of its own, where nothing but voice fields may appear. ReadNote calls
// ReadVoiceFields directly, since this key check would refuse the note's start and frequency.
Recipe::Voice ReadVoice(const json& object, const std::string& path, Recipe::Voice base) {
    ExpectObject(object, path);
    CheckKeys(object, path, kVoiceKeys);
    return ReadVoiceFields(object, path, base);
}

Recipe::Note ReadNote(const json& object, const std::string& path, const Recipe::Voice& base) {
    ExpectObject(object, path);
    // A note mixes four fields of its own with those of a voice, so both sets are tested here in
    // place of CheckKeys.
    for (const auto& item : object.items()) {
        const std::string_view key = item.key();
        const bool known = key == "start" || key == "duration" || key == "frequency" ||
                           key == "endFrequency" ||
                           std::find(kVoiceKeys.begin(), kVoiceKeys.end(), key) != kVoiceKeys.end();
        if (!known) throw RecipeError(Join(path, key), "unknown field");
    }
    Recipe::Note note;
    // Start and duration are each limited to the longest sound; ReadRecipe checks their sum once
    // all notes are read.
    note.start = Float(object, path, "start", 0.0f, 0, Synthesizer::kMaxSeconds);
    note.duration = Float(object, path, "duration", note.duration, 0, Synthesizer::kMaxSeconds);
    const auto frequency = object.find("frequency");
    if (frequency == object.end()) throw RecipeError(Join(path, "frequency"), "is missing");
    note.frequency = NoteOrHertz(*frequency, Join(path, "frequency"));
    if (const auto end = object.find("endFrequency"); end != object.end())
        note.endFrequency = NoteOrHertz(*end, Join(path, "endFrequency"));
    note.voice = ReadVoiceFields(object, path, base);
    return note;
}

// The tokens are views into the text, so the caller has to keep it alive while using them;
// ReadPattern holds it in a local.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t begin = text.find_first_not_of(" \t\r\n", at);
        if (begin == std::string_view::npos) break;
        // The last token may touch the end of the text, where the search gives npos; min turns
        // that into the size.
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", begin), text.size());
        tokens.push_back(text.substr(begin, end - begin));
        at = end;
    }
    return tokens;
}

// "C4+E4+G4" gives three parts. A stray plus, as in "C4+", gives an empty part instead of being
// skipped, so it still goes through the name lookup. The parts are views into the token.
std::vector<std::string_view> SplitChord(std::string_view token) {
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    for (;;) {
        const std::size_t plus = token.find('+', at);
        parts.push_back(token.substr(at, plus == std::string_view::npos ? plus : plus - at));
        if (plus == std::string_view::npos) break;
        at = plus + 1;
    }
    return parts;
}

// The pattern as one string of tokens; an array of strings reads as one bar per string.
std::string PatternText(const json& value, const std::string& field) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_array()) {
        std::string text;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_string()) throw RecipeError(Index(field, i), "must be a string");
            text += value[i].get<std::string>();
            // Keeps the last token of one string apart from the first of the next: "C4" and "E4"
            // would otherwise join into "C4E4".
            text += ' ';
        }
        return text;
    }
    throw RecipeError(field, "must be a string or an array of strings");
}

// Each token takes one step, except "|", which only marks bars for the reader. "C4 ~ | - E4+G4"
// has four steps and three events: C4 on step 0, lengthened by one, then E4 and G4 together on
// step 3.
void ReadPattern(const json& value, const std::string& field, int transpose, Recipe::Track& track) {
    const std::string text = PatternText(value, field);
    // Frequency ratio of the transposition in semitones: 12 gives 2, an octave up, and -12 gives
    // 0.5.
    const double shift = std::exp2(transpose / 12.0);
    int step = 0;
    // Events started on the previous step, so a tie "~" can lengthen them.
    std::size_t previousBegin = 0, previousEnd = 0;
    for (std::string_view token : Tokens(text)) {
        if (token == "|") continue;
        // Steps count from 0 in the events but from 1 in messages.
        const std::string where = field + ": step " + std::to_string(step + 1);
        if (token == "-") {
            // An empty range marks the rest, so a "~" on the next step finds nothing to hold.
            previousBegin = previousEnd = track.events.size();
        } else if (token == "~") {
            if (track.drums) throw RecipeError(where, "drums cannot be held with \"~\"");
            if (previousBegin == previousEnd)
                throw RecipeError(where, "\"~\" holds nothing (it follows a rest)");
            // The range stays as it is, so a run of ties goes on lengthening the same events: "C4
            // ~ ~" adds two steps. In a chord each note grows.
            for (std::size_t i = previousBegin; i < previousEnd; ++i) ++track.events[i].length;
        } else {
            // Marks where this step's events begin; together with previousEnd below it covers the
            // whole chord for a tie that follows.
            previousBegin = track.events.size();
            for (std::string_view part : SplitChord(token)) {
                Recipe::Event event;
                event.step = step;
                if (track.drums) {
                    const auto drum = Recipe::DrumFromName(part);
                    if (!drum) {
                        throw RecipeError(where, "unknown drum \"" + std::string(part) +
                                                     "\" (k kick, s snare, h hat, o open hat)");
                    }
                    event.drum = *drum;
                } else {
                    const auto hz = Recipe::NoteFrequency(part);
                    if (!hz) {
                        throw RecipeError(where, "unknown note \"" + std::string(part) +
                                                     "\" (write it like A4, C#5 or Eb3)");
                    }
                    event.frequency = static_cast<float>(*hz * shift);
                }
                track.events.push_back(event);
            }
            previousEnd = track.events.size();
        }
        ++step;
    }
    // Blank text, an empty array or bar marks alone end here. A pattern of rests has steps, so it
    // passes without any events.
    if (step == 0) throw RecipeError(field, "has no steps");
    track.patternSteps = step;
}

Recipe::Track ReadTrack(const json& object, const std::string& path) {
    ExpectObject(object, path);
    Recipe::Track track;
    // The presence of "drums" decides the kind of track and so the fields it may have: "voice" or
    // "pattern" beside it is refused as unknown.
    track.drums = object.contains("drums");
    if (track.drums) {
        CheckKeys(object, path, {"name", "drums", "volume", "stepsPerBeat"});
        // Drums have no voice object; their volume is kept in the track's voice, whose other
        // fields stay at their defaults.
        track.voice.volume = Float(object, path, "volume", 1.0f, 0, 2);
    } else {
        CheckKeys(object, path, {"name", "voice", "pattern", "gate", "transpose", "stepsPerBeat"});
        const auto voice = object.find("voice");
        if (voice == object.end()) throw RecipeError(Join(path, "voice"), "is missing");
        track.voice = ReadVoice(*voice, Join(path, "voice"), Recipe::Voice{});
        track.gate = Float(object, path, "gate", track.gate, 0.05, 1);
    }
    if (const auto name = object.find("name"); name != object.end()) {
        if (!name->is_string()) throw RecipeError(Join(path, "name"), "must be a string");
        track.name = name->get<std::string>();
    }
    // 0 means the track gives none, and ReadSong then uses the song's value. The same rule has to
    // hold wherever the track's steps are turned into time.
    track.stepsPerBeat = Integer(object, path, "stepsPerBeat", 0, 1, 16);
    const int transpose = track.drums ? 0 : Integer(object, path, "transpose", 0, -48, 48);
    const std::string patternKey = track.drums ? "drums" : "pattern";
    const auto pattern = object.find(patternKey);
    if (pattern == object.end()) throw RecipeError(Join(path, patternKey), "is missing");
    // Comes after the drums flag is set, because ReadPattern uses it to choose between drum and
    // note names.
    ReadPattern(*pattern, Join(path, patternKey), transpose, track);
    return track;
}

Recipe::Song ReadSong(const json& object, const std::string& path) {
    ExpectObject(object, path);
    CheckKeys(object, path, {"bpm", "stepsPerBeat", "beatsPerBar", "bars", "tracks"});
    Recipe::Song song;
    song.bpm = Float(object, path, "bpm", song.bpm, 20, 400);
    song.stepsPerBeat = Integer(object, path, "stepsPerBeat", song.stepsPerBeat, 1, 16);
    song.beatsPerBar = Integer(object, path, "beatsPerBar", song.beatsPerBar, 1, 16);
    // 0 means the recipe gives no bar count, which skips the fit check below.
    song.bars = Integer(object, path, "bars", 0, 1, 64);
    const auto tracks = object.find("tracks");
    const std::string tracksPath = Join(path, "tracks");
    if (tracks == object.end() || !tracks->is_array() || tracks->empty())
        throw RecipeError(tracksPath, "must be a non-empty array");
    for (std::size_t i = 0; i < tracks->size(); ++i)
        song.tracks.push_back(ReadTrack((*tracks)[i], Index(tracksPath, i)));

    if (song.bars > 0) {
        for (std::size_t i = 0; i < song.tracks.size(); ++i) {
            const Recipe::Track& track = song.tracks[i];
            const int stepsPerBeat =
                track.stepsPerBeat > 0 ? track.stepsPerBeat : song.stepsPerBeat;
            // Counted in the track's own steps: 4 bars of 4 beats hold 64 steps at 4 per beat, but
            // 32 for a track with 2 per beat. A pattern shorter than that is accepted.
            const int songSteps = song.bars * song.beatsPerBar * stepsPerBeat;
            if (track.patternSteps > songSteps) {
                throw RecipeError(Join(Index(tracksPath, i), track.drums ? "drums" : "pattern"),
                                  std::to_string(track.patternSteps) + " steps do not fit in " +
                                      std::to_string(song.bars) + " bars (" +
                                      std::to_string(songSteps) + " steps)");
            }
        }
    }
    // Has to come last, as the length depends on the tempo, the bars and the tracks read above.
    if (Synthesizer::SongFrames(song) <= 0) {
        throw RecipeError(path,
                          "the loop is longer than " + Log::Join(Synthesizer::kMaxSeconds) + " s");
    }
    return song;
}

SynthRecipe ReadRecipe(const json& root) {
    ExpectObject(root, "");
    CheckKeys(root, "", {"volume", "seed", "voice", "notes", "music"});
    SynthRecipe recipe;
    recipe.volume = Float(root, "", "volume", recipe.volume, 0, 4);
    // The upper bound is the largest 32-bit int, so the seed fits Integer's result and stays
    // non-negative for the cast.
    recipe.seed = static_cast<uint32_t>(Integer(root, "", "seed", 1, 0, 0x7fffffff));
    const bool hasNotes = root.contains("notes");
    const bool hasMusic = root.contains("music");
    // Equal flags mean that both are given or neither is; one error covers both cases.
    if (hasNotes == hasMusic) throw RecipeError("notes", "give either \"notes\" or \"music\"");
    if (hasMusic) {
        // "voice" is among the allowed keys above, so beside music it gets this more helpful
        // message and not "unknown field".
        if (root.contains("voice")) throw RecipeError("voice", "belongs in each music track");
        recipe.song = ReadSong(root["music"], "music");
        return recipe;
    }
    // The voice shared by all notes; without a "voice" object the notes start from the default
    // one.
    Recipe::Voice base;
    if (const auto voice = root.find("voice"); voice != root.end())
        base = ReadVoice(*voice, "voice", base);
    const json& notes = root["notes"];
    if (!notes.is_array() || notes.empty()) throw RecipeError("notes", "must be a non-empty array");
    for (std::size_t i = 0; i < notes.size(); ++i)
        recipe.notes.push_back(ReadNote(notes[i], Index("notes", i), base));
    // The sound lasts until its latest note has faded, in whatever order the notes are listed: a
    // start of 1.0, a duration of 0.5 and a release of 0.3 end at 1.8 s.
    float end = 0.0f;
    for (const Recipe::Note& note : recipe.notes)
        end = std::max(end, note.start + note.duration + note.voice.envelope.release);
    if (end > Synthesizer::kMaxSeconds) {
        throw RecipeError("notes",
                          "the sound is longer than " + Log::Join(Synthesizer::kMaxSeconds) + " s");
    }
    return recipe;
}

}  // namespace

std::optional<SynthRecipe> SynthLoader::ParseRecipe(std::string_view name, const json& recipe) {
    // Where the reader's exceptions stop: a bad recipe becomes a log line and nullopt, so callers
    // test the result and need no handler for it.
    try {
        return ReadRecipe(recipe);
    } catch (const RecipeError& error) {
        if (error.path.empty()) {
            Log::Error("Synth recipe '", name, "': ", error.what());
        } else {
            Log::Error("Synth recipe '", name, "': ", error.path, ": ", error.what());
        }
    } catch (const json::exception& error) {
        // Errors thrown by the JSON library carry no field path of ours, so only the recipe's name
        // tells where they came from.
        Log::Error("Synth recipe '", name, "': ", error.what());
    }
    return std::nullopt;
}

std::optional<SynthRecipe> SynthLoader::ParseRecipe(std::string_view name,
                                                    std::string_view jsonText) {
    const std::optional<json> root = ParseJson(jsonText, Log::Join("Synth recipe '", name, "'"));
    // Text that does not parse and a recipe that is refused look the same to the caller: both give
    // nullopt.
    if (!root) return std::nullopt;
    return ParseRecipe(name, *root);
}

std::shared_ptr<AudioClip> SynthLoader::FromJson(std::string_view name, std::string_view jsonText) {
    const std::optional<SynthRecipe> recipe = ParseRecipe(name, jsonText);
    // A refused recipe gives a null clip, so the result has to be tested before use.
    if (!recipe) return nullptr;
    return Synthesizer::Build(name, *recipe);
}

}  // namespace parapet
