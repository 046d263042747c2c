#pragma once

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/enemies/RaycastOrigins.h"

namespace parapet {

// Turns the body's box collider into ray origins: corners inset by the skin width and the
// spacing of the sideways and vertical rays.
class RaycastController : public Component {
public:
    static constexpr float skinWidth = 0.015f;

    LayerMask collisionMask;
    int horizontalRayCount = 4;
    int verticalRayCount = 4;
    float horizontalRaySpacing = 0.0f;
    float verticalRaySpacing = 0.0f;
    Ref<BoxCollider2D> boxcollider;
    bool disableBoxColliderOnStart = false;
    RaycastOrigins raycastOrigins;

    void Awake() override;
    void OnEnable() override {}
    void Start() override;

    void CalculateRaySpacing();
    void UpdateRaycastOrigins();

    void Reflect(Fields& f) override;

protected:
    // The box's world bounds shrunk by the skin on every side; false without a box.
    bool InnerBounds(Bounds& out) const;
    void CalculateRaySpacing(const Bounds& inner);
    void UpdateRaycastOrigins(const Bounds& inner);
};

}  // namespace parapet
