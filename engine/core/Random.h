#pragma once

#include <array>
#include <cstdint>

namespace parapet {

// The game's one seeded random source (xoshiro128**: small, fast and the same on every platform).
class Random {
public:
    // Static reads use the current engine's source.
    static float Range(float min, float max);  // both ends possible
    static int Range(int min, int max);        // min <= result < max; min when equal
    static float value();                      // [0, 1]
    static void InitState(uint32_t seed);

    explicit Random(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextUInt();
    float NextRange(float min, float max);
    // 32 random bits to [0, 1], both ends included.
    static float UnitInclusive(uint32_t bits);
    int NextRange(int min, int max);
    // The generator's whole state: a battle's record keeps it so a replay draws the same numbers.
    std::array<uint32_t, 4> State() const { return {s[0], s[1], s[2], s[3]}; }
    void SetState(const std::array<uint32_t, 4>& state) {
        for (int i = 0; i < 4; ++i) s[i] = state[static_cast<std::size_t>(i)];
    }

private:
    uint32_t s[4];
};

}  // namespace parapet
