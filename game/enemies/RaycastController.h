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
    // The box's world bounds shrunk by the skin on every side, and the body's up vector; false
    // without a box. A walking body only changes its position from move to move, so what the
    // box's turn, scale and size give is kept and only the position is read again.
    bool InnerBounds(Bounds& out, Vector2& up);
    void CalculateRaySpacing(const Bounds& inner);
    void UpdateRaycastOrigins(const Bounds& inner);

private:
    // Everything but the position that the box's world bounds depend on.
    struct ShapeKey {
        const BoxCollider2D* box = nullptr;
        Vector2 size, offset;
        Vector3 euler, scale;
        const Transform* parent = nullptr;
        unsigned long long parentVersion = 0;
        bool operator==(const ShapeKey&) const = default;
    };
    ShapeKey shapeKey;
    Vector3 centerFromPosition;  // the inner box's centre, from the object's position
    Vector3 innerSize;
    Vector2 bodyUp;
};

}  // namespace parapet
