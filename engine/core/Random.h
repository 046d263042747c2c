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
    // The draws are inline: effects make thousands a frame.
    uint32_t NextUInt() {
        const uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
    float NextRange(float min, float max) { return min + (max - min) * UnitInclusive(NextUInt()); }
    // 32 random bits to [0, 1], both ends included.
    static float UnitInclusive(uint32_t bits) {
        // 2^24 + 1 steps over [0, 1], so both ends can come up.
        const uint32_t r = bits % ((1u << 24) + 1u);
        return static_cast<float>(r) / static_cast<float>(1u << 24);
    }
    int NextRange(int min, int max);
    // The generator's whole state: a battle's record keeps it so a replay draws the same numbers.
    std::array<uint32_t, 4> State() const { return {s[0], s[1], s[2], s[3]}; }
    void SetState(const std::array<uint32_t, 4>& state) {
        for (int i = 0; i < 4; ++i) s[i] = state[static_cast<std::size_t>(i)];
    }

private:
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t s[4];
};

}  // namespace parapet
