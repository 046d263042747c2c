#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/enemies/CollisionInfo.h"
#include "game/enemies/RaycastController.h"

namespace parapet {

// Moves a walking body by a displacement, probing the level with rays against `collisionMask`:
// it stops at walls, climbs and descends slopes up to a limit, stands on ground and drops through
// one-way platforms (tag "Through"), then reports what it touched in `collisions`.
class Controller2D final : public RaycastController {
public:
    float maxClimbAngle = 80.0f;
    float maxDescendAngle = 80.0f;
    float checkGroundAheadLength = 0.35f;
    CollisionInfo collisions;
    Vector2 playerInput;
    bool HandlePhysic = true;
    bool inverseGravity = false;
    bool isFacingRight = false;
    bool ignoreCheckGroundAhead = true;
    bool isWall = false;

    void Start() override;

    // `velocity` is this frame's displacement (velocity times frame time).
    void Move(Vector3 velocity, bool standingOnPlatform, bool isFacingRight,
              bool ignoreCheckGroundAhead);
    // `input.y` = -1 asks to drop through a one-way platform.
    void Move(Vector3 velocity, Vector2 input, bool standingOnPlatform = false);
    bool CheckGroundedAhead(Vector3 velocity);
    void ResetFallingThroughPlatform();

    void HorizontalCollisions(Vector3& velocity);
    void VerticalCollisions(Vector3& velocity);
    void ClimbSlope(Vector3& velocity, float slopeAngle);
    void DescendSlope(Vector3& velocity);

    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    Vector2 up;  // the body's up, measured with its box at the start of each move
};

}  // namespace parapet
