/*
 * Holds a colour as four floats, opaque white by default, with exact comparison,
 * channel-by-channel tinting and clamped blending. Everything but FromHex is constexpr, so colours
 * can be compile-time constants.
 */
#pragma once

#include <cstdint>

namespace parapet {

// Linear 0..1 RGBA colour, as scene data writes it.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    static constexpr Color Lerp(Color x, Color y, float t) {
        // Clamping first keeps t outside 0..1 from extrapolating: red to black at 0.25 gives r = 1
        // + (0 - 1) * 0.25 = 0.75, and t = 3 counts as 1.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    // "#rrggbb" or "#rrggbbaa"; false on anything else.
    static bool FromHex(const char* text, Color& out);

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};

}  // namespace parapet
