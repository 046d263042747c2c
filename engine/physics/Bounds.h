#pragma once

#include <algorithm>

#include "engine/core/Vector3.h"

namespace parapet {

// An axis-aligned box in world space (z stays 0 in 2D).
struct Bounds {
    Vector3 center;
    Vector3 size;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 c, Vector3 s) : center(c), size(s) {}

    constexpr Vector3 extents() const { return size * 0.5f; }
    constexpr Vector3 min() const { return center - extents(); }
    constexpr Vector3 max() const { return center + extents(); }

    void SetMinMax(Vector3 lo, Vector3 hi) {
        center = (lo + hi) * 0.5f;
        size = hi - lo;
    }
    // Grows the size by `amount` in every axis (half on each side); a negative amount shrinks it.
    void Expand(float amount) {
        size += Vector3(amount, amount, amount);
        size.z = std::max(size.z, 0.0f);
    }
    constexpr bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
};

}  // namespace parapet
