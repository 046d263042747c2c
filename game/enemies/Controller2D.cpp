#include "game/enemies/Controller2D.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics2D.h"

namespace parapet {

namespace {

// The unsigned angle between two vectors in degrees; 0 when either is (nearly) zero. Snapped to
// a thousandth of a degree so that a slope built at exactly 80 or 85 degrees reads as exactly
// that despite float noise in its normal.
float Angle(Vector2 from, Vector2 to) {
    const double denominator =
        std::sqrt(static_cast<double>(from.SqrMagnitude()) * to.SqrMagnitude());
    if (denominator < 1e-15) return 0.0f;
    const double dot =
        std::clamp(static_cast<double>(Vector2::Dot(from, to)) / denominator, -1.0, 1.0);
    const double degrees = std::acos(dot) * 180.0 / 3.14159265358979323846;
    return static_cast<float>(std::round(degrees * 1000.0) / 1000.0);
}

constexpr std::string_view kThroughTag = "Through";  // one-way platforms

// A row of parallel rays from base + offset * (spacing * i + shift), cast together (one walk
// of the broadphase) when asked and there are few enough, else one by one; Hit(i, length) is
// ray i's nearest hit within length, the same as casting ray i alone that long.
class RayRow {
public:
    static constexpr int kMost = 16;

    RayRow(Vector2 base, Vector2 offset, float spacing, float shift, int count, Vector2 direction,
           float length, LayerMask mask, bool together)
        : base(base),
          offset(offset),
          spacing(spacing),
          shift(shift),
          direction(direction),
          mask(mask),
          together(together && count <= kMost) {
        if (!this->together) return;
        // Only the rays cast are made, not all the room a row may need.
        Room<Vector2> origins;
        for (int i = 0; i < count; ++i) new (&origins.items[i]) Vector2(Origin(i));
        for (int i = 0; i < count; ++i) new (&hits.items[i]) RaycastHit2D();
        Physics2D::RaycastRow({origins.items, static_cast<size_t>(count)}, direction, length, mask,
                              {hits.items, static_cast<size_t>(count)});
    }
    Vector2 Origin(int i) const {
        return base + offset * (spacing * static_cast<float>(i) + shift);
    }
    // Valid until the next call.
    const RaycastHit2D& Hit(int i, float length) {
        if (!together) return single = Physics2D::RaycastUnit(Origin(i), direction, length, mask);
        const RaycastHit2D& hit = hits.items[i];
        return hit.collider.IsSet() && hit.distance <= length ? hit : kNoHit;
    }

private:
    // Room for kMost values, none made until placed.
    template <class T>
    union Room {
        Room() {}
        T items[kMost];
    };
    static_assert(std::is_trivially_destructible_v<RaycastHit2D>);

    Vector2 base, offset;
    float spacing, shift;
    Vector2 direction;
    LayerMask mask;
    bool together;
    Room<RaycastHit2D> hits;
    RaycastHit2D single;  // the ray cast alone
    static constexpr RaycastHit2D kNoHit{};
};

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Tan(float degrees) {
    return std::tan(degrees * Mathf::Deg2Rad);
}
float Sin(float degrees) {
    return std::sin(degrees * Mathf::Deg2Rad);
}
float Cos(float degrees) {
    return std::cos(degrees * Mathf::Deg2Rad);
}

}  // namespace

void Controller2D::Start() {
    RaycastController::Start();
    collisions.faceDir = 1;
}

void Controller2D::Move(Vector3 velocity, bool standingOnPlatform, bool facingRight,
                        bool ignoreGroundAhead) {
    isFacingRight = facingRight;
    ignoreCheckGroundAhead = ignoreGroundAhead;
    Move(velocity, Vector2::zero(), standingOnPlatform);
}

void Controller2D::Move(Vector3 velocity, Vector2 input, bool standingOnPlatform) {
    // 1. (one measurement of the box serves both)
    Bounds inner;
    if (!InnerBounds(inner, up)) return;
    // Every ray below starts at the box and runs along a world axis or the body's up, for a
    // length made from the displacement: checked here once, so the rays need no checks.
    if (!Finite(velocity) || !Finite(inner.center) || !Finite(inner.size) || !Finite(up)) return;
    CalculateRaySpacing(inner);
    UpdateRaycastOrigins(inner);
    collisions.Reset();
    // 2.
    collisions.velocityOld = velocity;
    playerInput = input;
    // 3.
    if (velocity.x != 0.0f) collisions.faceDir = static_cast<int>(Mathf::Sign(velocity.x));
    // 4.
    if (velocity.y < 0.0f) DescendSlope(velocity);
    // 5.
    if (HandlePhysic) {
        HorizontalCollisions(velocity);
        if (velocity.y != 0.0f) VerticalCollisions(velocity);
    }
    // 6.
    CheckGroundedAhead(velocity);
    // 7.
    transform().Translate(velocity);
    // 8.
    if (standingOnPlatform) collisions.below = true;
}

bool Controller2D::CheckGroundedAhead(Vector3 velocity) {
    const bool right = velocity.x != 0.0f ? collisions.faceDir != -1 : isFacingRight;
    const Vector2 origin = right ? raycastOrigins.bottomRight : raycastOrigins.bottomLeft;
    const RaycastHit2D hit =
        Physics2D::RaycastUnit(origin, Vector2::down(), checkGroundAheadLength, collisionMask);
    if (!hit.collider.IsSet()) return false;  // just found: it exists
    collisions.isGrounedAhead = true;
    return true;
}

void Controller2D::ResetFallingThroughPlatform() {
    collisions.fallingThroughPlatform = false;
}

void Controller2D::HorizontalCollisions(Vector3& velocity) {
    // 1.
    const float directionX = static_cast<float>(collisions.faceDir);
    float rayLength = std::fabs(velocity.x) + skinWidth;
    if (std::fabs(velocity.x) < skinWidth) rayLength = 5.0f * skinWidth;
    isWall = false;
    // 2. (from fixed points: the row is cast at once, each ray cut to rayLength as it shrinks)
    RayRow row(directionX == -1.0f ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight, up,
               horizontalRaySpacing, 0.0f, horizontalRayCount, Vector2::right() * directionX,
               rayLength, collisionMask, true);
    for (int i = 0; i < horizontalRayCount; ++i) {
        const RaycastHit2D& hit = row.Hit(i, rayLength);
        // 3.
        if (!hit.collider.IsSet() || hit.distance == 0.0f) continue;
        const float slopeAngle = Angle(hit.normal, up);
        if (slopeAngle > 85.0f && slopeAngle < 95.0f) isWall = true;
        // 4.
        if (i == 0 && slopeAngle <= maxClimbAngle) {
            if (collisions.descendingSlope) {
                collisions.descendingSlope = false;
                velocity = collisions.velocityOld;
            }
            float distanceToSlopeStart = 0.0f;
            if (slopeAngle != collisions.slopeAngleOld) {
                distanceToSlopeStart = hit.distance - skinWidth;
                velocity.x -= distanceToSlopeStart * directionX;
            }
            ClimbSlope(velocity, slopeAngle);
            velocity.x += distanceToSlopeStart * directionX;
        }
        // 5.
        if (!collisions.climbingSlope || slopeAngle > maxClimbAngle) {
            velocity.x = (hit.distance - skinWidth) * directionX;
            rayLength = hit.distance;
            if (collisions.climbingSlope)
                velocity.y = Tan(collisions.slopeAngle) * std::fabs(velocity.x);
            collisions.left = directionX == -1.0f;
            collisions.right = directionX == 1.0f;
            collisions.ClosestHit = hit;
        }
    }
}

void Controller2D::ClimbSlope(Vector3& velocity, float slopeAngle) {
    const float moveDistance = std::fabs(velocity.x);
    const float climbY = Sin(slopeAngle) * moveDistance;
    if (velocity.y > climbY) return;  // moving up faster, as in a jump
    velocity.y = climbY;
    velocity.x = Cos(slopeAngle) * moveDistance * Mathf::Sign(velocity.x);
    collisions.below = true;
    collisions.climbingSlope = true;
    collisions.slopeAngle = slopeAngle;
}

void Controller2D::DescendSlope(Vector3& velocity) {
    const float directionX = Mathf::Sign(velocity.x);
    const Vector2 rayOrigin =
        directionX == -1.0f ? raycastOrigins.bottomRight : raycastOrigins.bottomLeft;
    const RaycastHit2D hit =
        Physics2D::RaycastUnit(rayOrigin, Vector2::down(), Physics2D::Infinity, collisionMask);
    if (!hit.collider.IsSet()) return;
    const float slopeAngle = Angle(hit.normal, Vector2::up());
    if (slopeAngle == 0.0f || slopeAngle > maxDescendAngle) return;
    if (Mathf::Sign(hit.normal.x) != directionX) return;  // the slope must fall away ahead
    if (hit.distance - skinWidth > Tan(slopeAngle) * std::fabs(velocity.x)) return;
    const float moveDistance = std::fabs(velocity.x);
    velocity.x = Cos(slopeAngle) * moveDistance * Mathf::Sign(velocity.x);
    velocity.y -= Sin(slopeAngle) * moveDistance;
    collisions.slopeAngle = slopeAngle;
    collisions.descendingSlope = true;
    collisions.below = true;
}

void Controller2D::VerticalCollisions(Vector3& velocity) {
    // 1.
    const float directionY = Mathf::Sign(velocity.y);
    float rayLength = std::fabs(velocity.y) + skinWidth;
    const float upSign = inverseGravity ? -1.0f : 1.0f;
    // 2. While climbing, each ray starts where the one before left velocity.x: one by one.
    // Otherwise the row is fixed and cast at once.
    const Vector2 corner = directionY == -1.0f ? raycastOrigins.bottomLeft : raycastOrigins.topLeft;
    const bool climbing = collisions.climbingSlope;
    RayRow row(corner, Vector2::right(), verticalRaySpacing, velocity.x, verticalRayCount,
               Vector2::up() * directionY, rayLength, collisionMask, !climbing);
    RaycastHit2D climbingHit;
    for (int i = 0; i < verticalRayCount; ++i) {
        const RaycastHit2D& hit =
            climbing ? (climbingHit = Physics2D::RaycastUnit(
                            corner + Vector2::right() *
                                         (verticalRaySpacing * static_cast<float>(i) + velocity.x),
                            Vector2::up() * directionY, rayLength, collisionMask))
                     : row.Hit(i, rayLength);
        Collider2D* hitCollider = hit.collider.Get();
        if (!hitCollider) continue;
        GameObject& hitObject = hitCollider->gameObject();
        // 3.
        if (hitObject.tag == kThroughTag) {
            if (directionY == upSign || hit.distance == 0.0f || collisions.fallingThroughPlatform)
                continue;
            if (playerInput.y == -1.0f) {
                collisions.fallingThroughPlatform = true;
                Invoke("ResetFallingThroughPlatform", 0.2f);
                continue;
            }
        }
        // 4.
        velocity.y = (hit.distance - skinWidth) * directionY;
        rayLength = hit.distance;
        if (collisions.climbingSlope)
            velocity.x = velocity.y / Tan(collisions.slopeAngle) * Mathf::Sign(velocity.x);
        const bool down = directionY == -1.0f;
        collisions.below = inverseGravity ? !down : down;
        collisions.above = inverseGravity ? down : !down;
        collisions.ClosestHit = hit;
        collisions.hitBelowObj = nullptr;
        collisions.hitAboveObj = nullptr;
        if (down)
            collisions.hitBelowObj = &hitObject;
        else
            collisions.hitAboveObj = &hitObject;
    }
    // 5. A slope of another angle may start within this step. Along world right times the
    // direction, as the sideways rays go: the body's own right points backwards once it is
    // turned to face right.
    if (collisions.climbingSlope) {
        const float directionX = Mathf::Sign(velocity.x);
        const float length = std::fabs(velocity.x) + skinWidth;
        const Vector2 rayOrigin =
            (directionX == -1.0f ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight) +
            up * velocity.y;
        const RaycastHit2D hit =
            Physics2D::RaycastUnit(rayOrigin, Vector2::right() * directionX, length, collisionMask);
        if (hit.collider.IsSet()) {
            const float slopeAngle = Angle(hit.normal, up);
            if (slopeAngle != collisions.slopeAngle) {
                velocity.x = (hit.distance - skinWidth) * directionX;
                collisions.slopeAngle = slopeAngle;
            }
        }
    }
}

void Controller2D::Reflect(Fields& f) {
    RaycastController::Reflect(f);
    f("maxClimbAngle", maxClimbAngle);
    f("maxDescendAngle", maxDescendAngle);
    f("checkGroundAheadLength", checkGroundAheadLength);
    f("HandlePhysic", HandlePhysic);
    f("inverseGravity", inverseGravity);
}

void Controller2D::Operations(OperationTable& ops) {
    ops.Add("ResetFallingThroughPlatform", [this] { ResetFallingThroughPlatform(); });
}

}  // namespace parapet
