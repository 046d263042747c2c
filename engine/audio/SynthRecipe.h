#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parapet {

// What the synthesizer renders: either a list of timed notes (an effect) or a small step
// sequencer song (a music loop). The loader fills it from JSON; code may build one directly.
struct SynthRecipe {
    enum class Wave { Square, Saw, Triangle, Sine, Noise };
    enum class Slide { Linear, Exponential };
    enum class Drum { Kick, Snare, HiHat, OpenHat };

    // Seconds, except sustain (a level 0..1).
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.1f;
        float sustain = 0.6f;
        float release = 0.08f;
    };

    // How a note sounds, apart from its timing and pitch.
    struct Voice {
        Wave wave = Wave::Square;
        float duty = 0.5f;  // square only: fraction of the period spent high
        Envelope envelope;
        float volume = 0.5f;
        Slide slide = Slide::Exponential;  // how the pitch travels to endFrequency
        float vibratoDepth = 0.0f;         // semitones
        float vibratoRate = 0.0f;          // Hz
        float lowpass = 0.0f;              // cutoff in Hz; 0 = open
        float highpass = 0.0f;             // cutoff in Hz; 0 = open
    };

    struct Note {
        float start = 0.0f;     // seconds from the clip start
        float duration = 0.1f;  // seconds from note-on to the start of the release
        float frequency = 440.0f;
        float endFrequency = 0.0f;  // reached at the end of the release; 0 = no slide
        Voice voice;
    };

    // One sequencer event, in steps of its track.
    struct Event {
        int step = 0;
        int length = 1;  // steps held, ties included
        float frequency = 0.0f;
        Drum drum = Drum::Kick;  // drum tracks only
    };

    struct Track {
        std::string name;
        Voice voice;
        bool drums = false;
        int stepsPerBeat = 0;  // 0 = the song's
        float gate = 0.85f;    // part of its steps a note holds before its release
        int patternSteps = 0;  // the pattern repeats every this many steps
        std::vector<Event> events;
    };

    struct Song {
        float bpm = 120.0f;
        int stepsPerBeat = 4;
        int beatsPerBar = 4;
        int bars = 0;  // 0 = enough whole bars for the longest pattern
        std::vector<Track> tracks;
    };

    float volume = 1.0f;  // master gain before the limiter
    uint32_t seed = 1;    // noise
    std::vector<Note> notes;
    std::optional<Song> song;

    // "A4" → 440 Hz; sharps "C#4", flats "Db4", octaves 0..9.
    static std::optional<float> NoteFrequency(std::string_view noteName);
    static std::optional<Wave> WaveFromName(std::string_view name);
    static std::optional<Drum> DrumFromName(std::string_view name);
};

}  // namespace parapet
