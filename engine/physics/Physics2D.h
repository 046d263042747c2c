#pragma once

#include <limits>
#include <span>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Vector2.h"
#include "engine/physics/RaycastHit2D.h"

namespace parapet {

class Collider2D;

// Queries of the 2D physics of every loaded scene, each against a layer mask. They see the
// colliders that are enabled on active objects, where their transforms are now.
//
// Order of results (the same on every run):
//   - casts report the nearest hit; equal distances go to the collider created first;
//   - the "All" casts report one hit per collider, nearest first, then by creation;
//   - overlap queries list colliders in creation order (lowest instance id first).
// A cast that starts inside a collider hits it at distance 0. A cast of zero length (or with a
// zero direction) finds what overlaps its start: the point for rays, the circle for circle casts,
// with a contact point on each collider. The "All" forms clear and fill the caller's buffer and
// allocate nothing once it is large enough.
class Physics2D {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // World gravity, read at each fixed step.
    static inline Vector2 gravity{0.0f, -9.81f};

    // Every layer but "Ignore Raycast".
    static LayerMask DefaultRaycastLayers();

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                                LayerMask layerMask);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity);
    // The same for callers that already hold a unit direction and a finite origin (the distance
    // may be Infinity, not NaN): the answer without the checks, for a mover's many rays a frame.
    static RaycastHit2D RaycastUnit(Vector2 origin, Vector2 unitDirection, float distance,
                                    LayerMask layerMask);
    // RaycastUnit from each origin (up to 16 share one walk of the broadphase): hits[i] is
    // what RaycastUnit(origins[i], ...) gives. For a mover's row of parallel rays.
    static void RaycastRow(std::span<const Vector2> origins, Vector2 unitDirection, float distance,
                           LayerMask layerMask, std::span<RaycastHit2D> hits);
    static int RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask,
                          std::vector<RaycastHit2D>& results);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, LayerMask layerMask);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end);

    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   LayerMask layerMask);
    static int CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                             LayerMask layerMask, std::vector<RaycastHit2D>& results);
    // Room in a list kept for the *All queries for a hit on every collider now in the layers of
    // the mask, twice over, so its first queries in a crowded battle do not grow it.
    static void ReserveResults(std::vector<RaycastHit2D>& results, LayerMask layerMask);

    // The first collider in creation order, or nullptr.
    static Collider2D* OverlapCircle(Vector2 point, float radius, LayerMask layerMask);
    static int OverlapCircleAll(Vector2 point, float radius, LayerMask layerMask,
                                std::vector<Collider2D*>& results);
    // A box of `size` centred on `point`, turned by `angle` degrees.
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, LayerMask layerMask);
    static int OverlapBoxAll(Vector2 point, Vector2 size, float angle, LayerMask layerMask,
                             std::vector<Collider2D*>& results);
    static Collider2D* OverlapPoint(Vector2 point, LayerMask layerMask);
};

}  // namespace parapet
