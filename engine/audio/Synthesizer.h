#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/SynthRecipe.h"

namespace parapet {

class AudioClip;

// Renders a recipe to mono PCM at the engine rate. Deterministic: the same recipe gives the
// same samples on every run (noise comes from a seeded LCG). Layered notes pass through a soft
// limiter, so the result never clips however many overlap.
class Synthesizer {
public:
    static constexpr float kMaxSeconds = 60.0f;
    // The limiter's ceiling: no rendered sample goes above this part of full scale.
    static constexpr float kCeiling = 0.95f;

    // Empty when the recipe has nothing to play or would be longer than kMaxSeconds.
    static std::vector<int16_t> Render(const SynthRecipe& recipe);
    // nullptr (logged, naming the clip) when Render gives nothing.
    static std::shared_ptr<AudioClip> Build(std::string_view name, const SynthRecipe& recipe);

    // A song is a whole number of bars: enough for its longest pattern unless bars is set.
    static int SongBars(const SynthRecipe::Song& song);
    // The length of a song loop in frames, to the nearest frame.
    static int SongFrames(const SynthRecipe::Song& song);
};

}  // namespace parapet
