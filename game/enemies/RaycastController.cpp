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

bool RaycastController::InnerBounds(Bounds& out) const {
    const BoxCollider2D* box = boxcollider.Get();
    if (!box) return false;
    out = box->bounds();
    out.Expand(skinWidth * -2.0f);
    return true;
}

void RaycastController::CalculateRaySpacing() {
    if (Bounds inner; InnerBounds(inner)) CalculateRaySpacing(inner);
}

void RaycastController::UpdateRaycastOrigins() {
    if (Bounds inner; InnerBounds(inner)) UpdateRaycastOrigins(inner);
}

void RaycastController::CalculateRaySpacing(const Bounds& inner) {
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
