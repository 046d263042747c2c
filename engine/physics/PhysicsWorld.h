#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/PhysicsHost.h"
#include "engine/physics/RaycastHit2D.h"

class b2Body;
class b2DynamicTree;
class b2World;

namespace parapet {

class Collider2D;
class Rigidbody2D;
class Scene;
struct BodyState;
struct ColliderState;
struct LayerStrips;

// The physics of one scene. Colliders live in one broadphase tree per layer, so a query walks
// only the layers in its mask; their shapes are rebuilt from the transforms before a query looks
// at a layer whose objects may have moved. The Box2D world holds only what rigid bodies need.
// Triggers come from our own overlap pass each fixed step, diffed against the step before.
class PhysicsWorld final : public PhysicsHost {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& scene() const { return owner; }
    int colliderCount() const { return static_cast<int>(colliders.size()); }
    int bodyCount() const { return static_cast<int>(bodies.size()); }
    // Colliders now in the layers of the mask: a query finds each at most once.
    size_t CollidersIn(LayerMask mask) const;
    // Colliders whose transforms queries have looked at to bring their layer up to date (a
    // layer none of whose transforms changed is not looked at).
    unsigned long long syncChecks() const { return checkedForSync; }
    // Layer walks answered from strips instead of the tree (see SetQuietQueriesBeforeStrips).
    unsigned long long stripQueries() const { return walkedStrips; }

    void Add(Collider2D& collider);
    void Remove(Collider2D& collider, bool sendExits = true) override;
    void Refresh(Collider2D& collider) override;
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body) override;
    void Refresh(Rigidbody2D& body) override;

    // One fixed step: bodies, transforms, trigger events.
    void Step(float dt, Vector2 gravity);
    // Hands the colliders and bodies whose objects left this scene to their new scene's world.
    void ReleaseMovedObjects();
    // A layer whose tree has stood unchanged for this many queries is cut into strips along x,
    // which short queries then use instead of the tree, with the same results (tests set 0 to
    // use them at once, or ~0u never to).
    void SetQuietQueriesBeforeStrips(unsigned queries) { stripsAfter = queries; }

    // Queries for Physics2D: each adds to what it is given (a nearest hit is only replaced by a
    // nearer one), so several worlds can answer one query. `direction` is a unit vector.
    void Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                 RaycastHit2D& nearest);
    void RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                    std::vector<RaycastHit2D>& results);
    // Rays of one direction and length from each origin: hits[i] gets the nearest hit of ray i
    // as Raycast gives it. One walk of each tree finds what any of them may meet.
    void RaycastRow(std::span<const Vector2> origins, Vector2 direction, float distance,
                    LayerMask mask, std::span<RaycastHit2D> hits);
    void CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask,
                    RaycastHit2D* nearest, std::vector<RaycastHit2D>* results);
    void OverlapCircle(Vector2 center, float radius, LayerMask mask,
                       std::vector<Collider2D*>& results);
    void OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask,
                    std::vector<Collider2D*>& results);
    void OverlapPoint(Vector2 point, LayerMask mask, std::vector<Collider2D*>& results);

private:
    struct Layer;
    struct TriggerPair;
    struct TriggerEvent;
    class ShapeBuilder;
    class QueryContext;

    ColliderState& NewState();
    void SyncLayer(int layer);
    void SyncAll();
    void SyncShape(ColliderState& s, bool force);
    void PlaceInLayer(ColliderState& s, int layer);
    void DropProxies(ColliderState& s);
    void UpdateTriggerList(ColliderState& s);
    void AttachToBody(ColliderState& s, BodyState* body);
    void DropFixtures(ColliderState& s);
    void BuildFixtures(ColliderState& s, b2Body* target, bool worldSpace);
    void UpdateMass(BodyState& b);
    void StepBodies(float dt, Vector2 gravity);
    void UpdateStaticMirror();
    void FindTriggerPairs();
    void DiffTriggerPairs();
    void QueueExits(ColliderState& s);
    void DeliverEvents();
    uint32_t NextQuery();
    void CastRay(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                 QueryContext& context);
    // The layer's strips when they are cut and usable, else null (the tree answers).
    const LayerStrips* StripsOf(Layer& layer);
    const LayerStrips* CutStrips(Layer& layer);  // once the tree stood still long enough

    Scene& owner;
    std::unique_ptr<b2World> box2d;
    b2Body* staticBody = nullptr;
    bool mirrorInUse = false;  // solid colliders without a body are in the Box2D world
    std::array<std::unique_ptr<Layer>, 32> layers;
    uint32_t occupiedLayers = 0;
    std::vector<ColliderState*> colliders;  // in physics, any order
    std::vector<ColliderState*> triggers;
    std::vector<std::unique_ptr<ColliderState>> states;  // every state ever made, reused
    std::vector<ColliderState*> freeStates;
    std::vector<std::unique_ptr<BodyState>> bodyStates;
    std::vector<BodyState*> bodies;
    std::vector<BodyState*> freeBodies;
    std::vector<TriggerPair> pairs;      // touching after the last pass, sorted
    std::vector<TriggerPair> nextPairs;  // scratch for the pass
    std::vector<TriggerEvent> events;
    std::vector<const void*> rowCandidates;  // scratch of RaycastRow (pieces)
    size_t eventCursor = 0;
    bool delivering = false;
    bool closing = false;
    uint32_t queryCounter = 0;
    unsigned long long checkedForSync = 0;
    unsigned stripsAfter = 4096;
    unsigned long long walkedStrips = 0;
};

}  // namespace parapet
