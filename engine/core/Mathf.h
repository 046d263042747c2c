/*
 * Stateless float and int helpers for clamping, interpolation, stepping, wrapping and tolerant
 * comparison.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace parapet {

// Small numeric helpers with the game's conventions.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static constexpr float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
    static constexpr int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
    static constexpr float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // +1 for x >= 0, -1 below.
    static constexpr float Sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Returning the target itself within reach prevents overshoot: from 9 to 10 with maxDelta
        // 3 gives 10, not 12.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float Repeat(float t, float length) {
        // Floor makes negative values wrap upwards: t = -1 with length 3 gives -1 + 3 = 2. The
        // length must be positive.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger magnitude, about 0.001 at 1000, and the 1e-7 floor
        // keeps it usable near zero.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f);
    }
};

}  // namespace parapet
