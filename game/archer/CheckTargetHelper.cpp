/*
 * Answers whether anything on the target layers stands in a unit's zone, by asking Physics2D.
 * CheckTarget picks the query by zone type, and its line fan is shared with CheckTargetManual,
 * which brings a reach of its own. The fan needs the check point's up vector, kept between calls
 * and keyed by the local turns of its transform chain. Both checks record the direction in dir,
 * and the fan leaves its upper end in limitUp.
 */
#include "game/archer/CheckTargetHelper.h"

#include <cmath>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"

namespace parapet {

bool CheckTargetHelper::CheckTarget(int direction) {
    // An unset check point becomes this unit's own transform and stays set, so a later
    // CheckTargetManual finds one too.
    if (!checkPoint) checkPoint = &transform();
    dir = direction;
    const Vector2 point = checkPoint->position();
    switch (checkTargetType) {
        case CheckTargetType::Box:
            // Taking the absolute value first makes the mirroring repeatable: an x of 2 becomes -2
            // facing left and 2 again facing right.
            boxOffset.x = std::fabs(boxOffset.x) * static_cast<float>(direction);
            return Physics2D::OverlapBox(point + boxOffset, size, 0.0f, targetLayer) != nullptr;
        case CheckTargetType::Circle:
            circleOffset.x = std::fabs(circleOffset.x) * static_cast<float>(direction);
            return Physics2D::OverlapCircle(point + circleOffset, radius, targetLayer) != nullptr;
        case CheckTargetType::LookAHead:
            return LookAhead(point, direction, detectDistance);
    }
    return false;
}

bool CheckTargetHelper::CheckTargetManual(int direction, float customDistance) {
    dir = direction;
    if (!checkPoint) return false;  // the manual check does not pick a check point
    return LookAhead(checkPoint->position(), direction, customDistance);
}

bool CheckTargetHelper::RotationChain::operator==(const RotationChain& o) const {
    // Depth is compared first, so memcmp covers just the turns that both chains filled in.
    return depth == o.depth && std::memcmp(turns, o.turns, sizeof(Vector3) * depth) == 0;
}

Vector3 CheckTargetHelper::CheckPointUp() {
    // Up depends on the turns alone: a walker that only moves keeps it, to the bit.
    RotationChain chain;
    for (const Transform* t = checkPoint.Get(); t; t = t->parent()) {
        // A fifth transform does not fit the key, so such a chain has its up read afresh on each
        // call.
        if (chain.depth == RotationChain::kDeepest) return checkPoint->up();  // not kept
        chain.turns[chain.depth++] = t->localEulerAngles();
    }
    if (!(chain == upChain)) {
        upChain = chain;
        checkPointUp = checkPoint->up();
    }
    return checkPointUp;
}

bool CheckTargetHelper::LookAhead(Vector2 p, int direction, float distance) {
    const Vector2 ahead = direction == 1 ? Vector2::right() : Vector2::left();
    const Vector2 up = CheckPointUp();
    const Vector2 s = p + ahead * distance;
    limitUp = s + up * (width * 0.5f);
    if (numberLineCheck < 0) return false;
    if (numberLineCheck == 0)  // a single line, straight to the point ahead
        return static_cast<bool>(Physics2D::Linecast(p, s, targetLayer));
    // A cast changes nothing, so the first line that hits settles the answer.
    for (int i = 0; i <= numberLineCheck; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(numberLineCheck);
        // With width 5 and numberLineCheck 5 there are six lines, ending 2.5, 1.5, 0.5, -0.5, -1.5
        // and -2.5 along up from the point ahead.
        const Vector2 end = Vector2(limitUp) - up * (width * t);
        if (Physics2D::Linecast(p, end, targetLayer)) return true;
    }
    return false;
}

void CheckTargetHelper::Reflect(Fields& f) {
    f("checkTargetType", checkTargetType);
    f("targetLayer", targetLayer);
    f("checkPoint", checkPoint);
    f("detectDistance", detectDistance);
    f("width", width);
    f("numberLineCheck", numberLineCheck);
    f("radius", radius);
    f("circleOffset", circleOffset);
    f("size", size);
    f("boxOffset", boxOffset);
    f("dir", dir);
}

}  // namespace parapet
