#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "engine/audio/SynthRecipe.h"

namespace parapet {

class AudioClip;

// Reads synth recipes from JSON (comments allowed). A bad recipe is logged with the clip's name
// and the path of the offending field, e.g. "notes[1].wave", and gives nothing.
//
//   effect: { "volume": 1, "seed": 1, "voice": {defaults for every note},
//             "notes": [ { "start": s, "duration": s, "frequency": "E5" or Hz,
//                          "endFrequency": ..., plus any voice field } ] }
//   music:  { "volume": 1, "music": { "bpm": 120, "stepsPerBeat": 4, "beatsPerBar": 4, "bars": 0,
//             "tracks": [ { "voice": {...}, "pattern": ["C4 - E4 ~ | G4 ..."], "gate": 0.85,
//                           "transpose": 0, "stepsPerBeat": 2 },
//                         { "drums": ["k - h - s - h -"], "volume": 1 } ] } }
//   voice fields: wave (square, saw, triangle, sine, noise), duty, attack, decay, sustain,
//                 release, volume, slide (linear, exponential), vibratoDepth (semitones),
//                 vibratoRate, lowpass, highpass (Hz).
//   pattern tokens: a note "C#4", a chord "C4+E4+G4", "-" rest, "~" hold the previous step's
//                   notes, "|" is ignored (bar lines for the reader). Drums: k s h o, "k+h", "-".
class SynthLoader {
public:
    static std::shared_ptr<AudioClip> FromJson(std::string_view name, std::string_view jsonText);
    static std::optional<SynthRecipe> ParseRecipe(std::string_view name, std::string_view jsonText);
    static std::optional<SynthRecipe> ParseRecipe(std::string_view name,
                                                  const nlohmann::json& recipe);
};

}  // namespace parapet
