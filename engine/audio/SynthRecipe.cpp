/*
 * Turns the text names used in recipes into pitches, waves and drums. Matching is exact and
 * case-sensitive, and a name that doesn't fit gives nullopt, so the caller decides how to report
 * it.
 */
#include "engine/audio/SynthRecipe.h"

#include <cmath>

namespace parapet {

std::optional<float> SynthRecipe::NoteFrequency(std::string_view noteName) {
    if (noteName.size() < 2 || noteName.size() > 3) return std::nullopt;
    // Semitones above C, since the octave number changes at C and not at A.
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = noteName[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitoneOfLetter[letter - 'A'];
    std::size_t next = 1;
    if (noteName[next] == '#') {
        ++semitone;
        ++next;
    } else if (noteName[next] == 'b') {
        --semitone;
        ++next;
    }
    // Exactly one character must be left for the octave: "C#" has none and "C44" has two. This
    // also keeps the read below in bounds.
    if (next + 1 != noteName.size()) return std::nullopt;
    const char octave = noteName[next];
    if (octave < '0' || octave > '9') return std::nullopt;
    // A4 is (4 + 1) * 12 + 9 = 69, giving 440 Hz. "Cb4" comes to 59, the same pitch as "B3".
    const int midi = (octave - '0' + 1) * 12 + semitone;
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

std::optional<SynthRecipe::Wave> SynthRecipe::WaveFromName(std::string_view name) {
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "sine") return Wave::Sine;
    if (name == "noise") return Wave::Noise;
    return std::nullopt;
}

std::optional<SynthRecipe::Drum> SynthRecipe::DrumFromName(std::string_view name) {
    if (name == "k" || name == "kick") return Drum::Kick;
    if (name == "s" || name == "snare") return Drum::Snare;
    if (name == "h" || name == "hat") return Drum::HiHat;
    if (name == "o" || name == "openhat") return Drum::OpenHat;
    return std::nullopt;
}

}  // namespace parapet
