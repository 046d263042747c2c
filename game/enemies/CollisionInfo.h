#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit2D.h"

namespace parapet {

// What a Controller2D move touched. Rebuilt by each move; `ClosestHit`, the hit objects,
// `velocityOld`, `faceDir` and `fallingThroughPlatform` carry over from move to move.
struct CollisionInfo {
    bool above = false;
    bool below = false;
    bool left = false;
    bool right = false;
    RaycastHit2D ClosestHit;
    Ref<GameObject> hitBelowObj;
    Ref<GameObject> hitAboveObj;
    bool isGrounedAhead = false;
    bool climbingSlope = false;
    bool descendingSlope = false;
    float slopeAngle = 0.0f;
    float slopeAngleOld = 0.0f;
    Vector3 velocityOld;
    int faceDir = 0;
    bool fallingThroughPlatform = false;

    void Reset() {
        above = below = false;
        left = right = false;
        isGrounedAhead = false;
        climbingSlope = false;
        descendingSlope = false;
        slopeAngleOld = slopeAngle;
        slopeAngle = 0.0f;
    }
};

}  // namespace parapet
