/*
 * Keeps a local outline and hands it to a ColliderShapeSink in world space, either as one convex
 * polygon or as triangles. WorldShapes drives the work: it cuts the outline again only when the
 * points differ from those last cut, then transforms the corners with the current matrix.
 * Triangles are stored as indices into the outline, so moving the object needs no new cut.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

#include "engine/data/Fields.h"
#include "engine/physics/ColliderShapeSink.h"

namespace parapet {

namespace {
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
}  // namespace

PolygonCollider2D::PolygonCollider2D()
    : polygonPoints{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::span<const Vector2> value) {
    polygonPoints.assign(value.begin(), value.end());
    ShapeChanged();
}

// Convex outlines of up to 8 points stay whole; others are cut into triangles by ear clipping.
void PolygonCollider2D::CutIntoPieces() const {
    cutOutline = polygonPoints;
    triangles.clear();
    convex = false;
    const std::vector<Vector2>& p = polygonPoints;
    const size_t n = p.size();
    if (n < 3) return;
    float twiceArea = 0.0f;
    // Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The
    // default unit square adds four terms of 0.5, giving 2, twice its area of 1.
    for (size_t i = 0; i < n; ++i) twiceArea += Cross(p[i], p[(i + 1) % n]);
    // With convex false and no triangles, WorldShapes emits nothing for such a flat outline.
    if (std::fabs(twiceArea) < 1e-9f) return;
    const float winding = twiceArea > 0.0f ? 1.0f : -1.0f;
    // Positive at a corner that bends outward, whichever way the outline runs, because winding
    // flips the sign for clockwise input.
    auto turn = [&](uint32_t a, uint32_t b, uint32_t c) {
        return Cross(p[b] - p[a], p[c] - p[b]) * winding;
    };
    if (n <= 8) {
        convex = true;
        for (size_t i = 0; i < n && convex; ++i)
            convex = turn(static_cast<uint32_t>((i + n - 1) % n), static_cast<uint32_t>(i),
                          static_cast<uint32_t>((i + 1) % n)) >= 0.0f;
        if (convex) return;
    }
    auto inside = [&](Vector2 q, uint32_t a, uint32_t b, uint32_t c) {
        return Cross(p[b] - p[a], q - p[a]) * winding >= 0.0f &&
               Cross(p[c] - p[b], q - p[b]) * winding >= 0.0f &&
               Cross(p[a] - p[c], q - p[c]) * winding >= 0.0f;
    };
    std::vector<uint32_t> ring(n);
    for (size_t i = 0; i < n; ++i) ring[i] = static_cast<uint32_t>(i);
    // Each pass removes one point or ends the loop, so it terminates. The scan starts over after a
    // removal because the neighbours have changed.
    while (ring.size() >= 3) {
        bool cut = false;
        const size_t m = ring.size();
        for (size_t i = 0; i < m && !cut; ++i) {
            const uint32_t a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
            const float t = turn(a, b, c);
            if (std::fabs(t) < 1e-12f) {  // a point on a straight run adds nothing
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                cut = true;
                break;
            }
            if (t < 0.0f) continue;
            bool empty = true;
            // A point exactly on an edge counts as inside, so it blocks the ear too.
            for (uint32_t q : ring)
                if (q != a && q != b && q != c && inside(p[q], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            triangles.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) break;  // the outline crosses itself: keep what could be cut
    }
}

void PolygonCollider2D::WorldShapes(ColliderShapeSink& sink) const {
    // Comparing the points also notices changes made without SetPoints, as Reflect hands the
    // vector itself to f.
    if (cutOutline != polygonPoints) CutIntoPieces();
    const Transform::Matrix m = transform().LocalToWorld();
    if (convex) {
        // convex is set only for outlines of 3 to 8 points, so eight corners are enough.
        Vector2 corners[8];
        for (size_t i = 0; i < polygonPoints.size(); ++i) corners[i] = ToWorld(m, polygonPoints[i]);
        sink.Polygon(std::span<const Vector2>(corners, polygonPoints.size()));
        return;
    }
    worldScratch.resize(polygonPoints.size());
    for (size_t i = 0; i < polygonPoints.size(); ++i)
        worldScratch[i] = ToWorld(m, polygonPoints[i]);
    for (const auto& t : triangles) {
        const Vector2 corners[3] = {worldScratch[t[0]], worldScratch[t[1]], worldScratch[t[2]]};
        sink.Polygon(corners);
    }
}

void PolygonCollider2D::Reflect(Fields& f) {
    Collider2D::Reflect(f);
    f("points", polygonPoints);
}

}  // namespace parapet
