/*
 * Finds a body's box collider and derives from it the inset corners and the ray spacing. Awake
 * must find the box before Start computes the spacing from it. Both public calculations get their
 * bounds from InnerBounds, which keeps the shape-dependent part and reads the position afresh.
 */
#include "game/enemies/RaycastController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"

namespace parapet {

void RaycastController::Awake() {
    if (!boxcollider) boxcollider = GetComponent<BoxCollider2D>();
    if (!boxcollider) {
        Log::Error("RaycastController on '", gameObject().name(), "' needs a BoxCollider2D");
        return;
    }
    if (disableBoxColliderOnStart) boxcollider->SetEnabled(false);
}

void RaycastController::Start() {
    CalculateRaySpacing();
}

// Without a box this returns false and leaves both outputs untouched, so callers must test the
// result before using them.
bool RaycastController::InnerBounds(Bounds& out, Vector2& up) {
    const BoxCollider2D* box = boxcollider.Get();
    if (!box) return false;
    const Transform& t = box->transform();
    const Transform* parent = t.parent();
    const ShapeKey key{box,
                       box->size(),
                       box->offset(),
                       t.localEulerAngles(),
                       t.localScale(),
                       parent,
                       parent ? parent->HierarchyVersion() : 0};
    const Vector3 position = t.position();
    // The stored key starts with a null box, so the first call with a box fills the cache.
    if (!(key == shapeKey)) {
        Bounds b = box->bounds();
        // The inset is doubled because Expand changes the total size: a 1 by 2 box becomes 0.97 by
        // 1.97.
        b.Expand(skinWidth * -2.0f);
        shapeKey = key;
        centerFromPosition = b.center - position;
        innerSize = b.size;
        bodyUp = t.up();
    }
    out = Bounds(position + centerFromPosition, innerSize);
    up = bodyUp;
    return true;
}

void RaycastController::CalculateRaySpacing() {
    Bounds inner;
    if (Vector2 up; InnerBounds(inner, up)) CalculateRaySpacing(inner);
}

void RaycastController::UpdateRaycastOrigins() {
    Bounds inner;
    if (Vector2 up; InnerBounds(inner, up)) UpdateRaycastOrigins(inner);
}

void RaycastController::CalculateRaySpacing(const Bounds& inner) {
    // Two rays is the minimum, as one would divide by zero below. Four rays over a height of 1.97
    // leave three gaps of about 0.657.
    horizontalRayCount = std::max(horizontalRayCount, 2);
    verticalRayCount = std::max(verticalRayCount, 2);
    horizontalRaySpacing = inner.size.y / static_cast<float>(horizontalRayCount - 1);
    verticalRaySpacing = inner.size.x / static_cast<float>(verticalRayCount - 1);
}

void RaycastController::UpdateRaycastOrigins(const Bounds& inner) {
    const Vector3 lo = inner.min(), hi = inner.max();
    raycastOrigins.bottomLeft = {lo.x, lo.y};
    raycastOrigins.bottomRight = {hi.x, lo.y};
    raycastOrigins.topLeft = {lo.x, hi.y};
    raycastOrigins.topRight = {hi.x, hi.y};
}

void RaycastController::Reflect(Fields& f) {
    f("collisionMask", collisionMask);
    f("horizontalRayCount", horizontalRayCount);
    f("verticalRayCount", verticalRayCount);
    f("boxcollider", boxcollider);
    f("disableBoxColliderOnStart", disableBoxColliderOnStart);
}

}  // namespace parapet
