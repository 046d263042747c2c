/*
 * Answers ray, circle and overlap queries by checking the input, asking the world of every scene
 * the current PhysicsModule holds, and merging the answers. Single-hit casts pass one RaycastHit2D
 * through all the worlds, while list queries append to one vector that is put in order after the
 * last world. With no current module no world is asked, and the result is empty or null. The
 * sorting and scratch buffers are statics shared between calls, so queries must not run on two
 * threads at once.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"

namespace parapet {

namespace {

constexpr float kLongestCast = 100000.0f;  // "unlimited" casts stop here

// Normalises the direction and bounds the distance; false for unusable input (NaN).
bool PrepareCast(Vector2 origin, Vector2& direction, float& distance) {
    // An infinite distance is let through because the clamp below shortens it; NaN would pass
    // through the clamp unchanged, so it is refused here.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y) || std::isnan(distance))
        return false;
    const float length = direction.Magnitude();
    // A direction of (3, 4) has length 5 and becomes (0.6, 0.8). A zero one, or one whose length
    // overflows, cannot be normalised and turns into a cast of zero length at the origin.
    if (length > 0.0f && std::isfinite(length)) {
        direction = direction / length;
    } else {
        direction = Vector2::zero();
        distance = 0.0f;
    }
    // A negative distance becomes 0, Infinity becomes kLongestCast.
    distance = std::clamp(distance, 0.0f, kLongestCast);
    return true;
}

// Tests only that the values are finite, so a negative r passes; the box overlaps hand their angle
// in as r.
bool Usable(Vector2 p, float r = 0.0f) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r);
}

int IdOf(const RaycastHit2D& hit) {
    const Collider2D* c = hit.collider.Get();
    // A handle that gives no collider sorts as id 0.
    return c ? c->GetInstanceID() : 0;
}

// By distance, then collider id (each collider is hit once, so the order is total). The ids are
// read once into keys: read at every comparison they would be looked up again and again, through
// the handle table and into every collider, for each of a crowded circle's hundreds of hits.
void SortHits(std::vector<RaycastHit2D>& hits) {
    if (hits.size() < 2) return;
    struct Key {
        float distance;
        int id;
        uint32_t index;
    };
    // Static so that their capacity lasts from call to call; both are reserved together, so the
    // capacity of keys speaks for both.
    static std::vector<Key> keys;
    static std::vector<RaycastHit2D> sorted;
    if (keys.capacity() < hits.size()) {  // sized with the list, which holds all it may find
        keys.reserve(hits.capacity());
        sorted.reserve(hits.capacity());
    }
    keys.clear();
    for (size_t i = 0; i < hits.size(); ++i)
        keys.push_back({hits[i].distance, IdOf(hits[i]), static_cast<uint32_t>(i)});
    // Hits of (distance 2, id 7), (2, 3) and (1, 9) come out as ids 9, 3, 7.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
    });
    sorted.clear();
    for (const Key& k : keys) sorted.push_back(hits[k.index]);
    // Copied back rather than swapped, so the caller's vector keeps its own storage and the room
    // reserved in it.
    std::copy(sorted.begin(), sorted.end(), hits.begin());
}

// Worlds append colliders in the order their layers and trees give them; sorting by instance id
// makes the order the same whatever that was. Returns the count, for the callers to pass on.
int SortColliders(std::vector<Collider2D*>& colliders) {
    std::sort(colliders.begin(), colliders.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return static_cast<int>(colliders.size());
}

// One pass for the lowest id, the collider SortColliders would put first, without sorting; nullptr
// for an empty list.
Collider2D* First(const std::vector<Collider2D*>& colliders) {
    Collider2D* first = nullptr;
    for (Collider2D* c : colliders)
        if (!first || c->GetInstanceID() < first->GetInstanceID()) first = c;
    return first;
}

// Answers for the single-result overlaps; reused so that they allocate nothing.
std::vector<Collider2D*>& Scratch() {
    static std::vector<Collider2D*> scratch;
    // The list handed out is good only until the next call, which empties it.
    scratch.clear();
    return scratch;
}

template <class F>
void EachWorld(F&& f) {
    if (PhysicsModule* m = PhysicsModule::Current())
        for (const auto& w : m->worlds()) f(*w);
}

}  // namespace

LayerMask Physics2D::DefaultRaycastLayers() {
    PhysicsModule* m = PhysicsModule::Current();
    // The module's own mask wins, so a change to it reaches every query that names no mask.
    return m ? m->defaultRaycastLayers : LayerMask::DefaultRaycastLayers();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                LayerMask layerMask) {
    RaycastHit2D nearest;
    if (!PrepareCast(origin, direction, distance)) return nearest;
    // The hit so far goes into each world and comes back out: after a hit at distance 3, the next
    // world replaces it only with a nearer one, or with one at 3 and a lower id.
    EachWorld([&](PhysicsWorld& w) { w.Raycast(origin, direction, distance, layerMask, nearest); });
    return nearest;
}

RaycastHit2D Physics2D::RaycastUnit(Vector2 origin, Vector2 unitDirection, float distance,
                                    LayerMask layerMask) {
    RaycastHit2D nearest;
    // The direction is used as given: the world multiplies it by the distance, so one of length 2
    // would reach twice as far as asked.
    distance = std::clamp(distance, 0.0f, kLongestCast);
    EachWorld(
        [&](PhysicsWorld& w) { w.Raycast(origin, unitDirection, distance, layerMask, nearest); });
    return nearest;
}

void Physics2D::RaycastRow(std::span<const Vector2> origins, Vector2 unitDirection, float distance,
                           LayerMask layerMask, std::span<RaycastHit2D> hits) {
    // Must come before the worlds are asked: they take a hit already set as one found in another
    // world, so a nearer one left from an earlier call would win.
    for (RaycastHit2D& h : hits) h = RaycastHit2D();
    distance = std::clamp(distance, 0.0f, kLongestCast);
    EachWorld(
        [&](PhysicsWorld& w) { w.RaycastRow(origins, unitDirection, distance, layerMask, hits); });
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
    return Raycast(origin, direction, distance, DefaultRaycastLayers());
}

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask,
                          std::vector<RaycastHit2D>& results) {
    // Emptied before the input check, so refused input leaves no hits from an earlier call.
    results.clear();
    if (!PrepareCast(origin, direction, distance)) return 0;
    EachWorld(
        [&](PhysicsWorld& w) { w.RaycastAll(origin, direction, distance, layerMask, results); });
    SortHits(results);
    return static_cast<int>(results.size());
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, LayerMask layerMask) {
    const Vector2 delta = end - start;
    // Raycast normalises the delta, so its length goes along as the distance: (0, 0) to (3, 4) is
    // cast 5 units. Equal ends give a cast of zero length.
    return Raycast(start, delta, delta.Magnitude(), layerMask);
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end) {
    return Linecast(start, end, DefaultRaycastLayers());
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   LayerMask layerMask) {
    RaycastHit2D nearest;
    if (!PrepareCast(origin, direction, distance) || !Usable(origin, radius)) return nearest;
    EachWorld([&](PhysicsWorld& w) {
        // Exactly one of the last two arguments is set: the first keeps the nearest hit, the
        // second collects one per collider.
        w.CircleCast(origin, radius, direction, distance, layerMask, &nearest, nullptr);
    });
    return nearest;
}

int Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                             LayerMask layerMask, std::vector<RaycastHit2D>& results) {
    results.clear();
    if (!PrepareCast(origin, direction, distance) || !Usable(origin, radius)) return 0;
    EachWorld([&](PhysicsWorld& w) {
        w.CircleCast(origin, radius, direction, distance, layerMask, nullptr, &results);
    });
    SortHits(results);
    return static_cast<int>(results.size());
}

void Physics2D::ReserveResults(std::vector<RaycastHit2D>& results, LayerMask layerMask) {
    size_t most = 0;
    EachWorld([&](PhysicsWorld& w) { most += w.CollidersIn(layerMask); });
    // With 30 matching colliders in one world and 20 in another, most is 50 and the list gets room
    // for 100. It never shrinks.
    if (results.capacity() < 2 * most) results.reserve(2 * most);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, LayerMask layerMask) {
    std::vector<Collider2D*>& found = Scratch();
    if (!Usable(point, radius)) return nullptr;
    EachWorld([&](PhysicsWorld& w) { w.OverlapCircle(point, radius, layerMask, found); });
    return First(found);
}

int Physics2D::OverlapCircleAll(Vector2 point, float radius, LayerMask layerMask,
                                std::vector<Collider2D*>& results) {
    results.clear();
    if (!Usable(point, radius)) return 0;
    EachWorld([&](PhysicsWorld& w) { w.OverlapCircle(point, radius, layerMask, results); });
    return SortColliders(results);
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, LayerMask layerMask) {
    std::vector<Collider2D*>& found = Scratch();
    if (!Usable(point, angle) || !Usable(size)) return nullptr;
    EachWorld([&](PhysicsWorld& w) { w.OverlapBox(point, size, angle, layerMask, found); });
    return First(found);
}

int Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, LayerMask layerMask,
                             std::vector<Collider2D*>& results) {
    results.clear();
    if (!Usable(point, angle) || !Usable(size)) return 0;
    EachWorld([&](PhysicsWorld& w) { w.OverlapBox(point, size, angle, layerMask, results); });
    return SortColliders(results);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask layerMask) {
    std::vector<Collider2D*>& found = Scratch();
    if (!Usable(point)) return nullptr;
    EachWorld([&](PhysicsWorld& w) { w.OverlapPoint(point, layerMask, found); });
    return First(found);
}

}  // namespace parapet
