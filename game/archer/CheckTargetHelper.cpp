#include "game/archer/CheckTargetHelper.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"

namespace parapet {

bool CheckTargetHelper::CheckTarget(int direction) {
    if (!checkPoint) checkPoint = &transform();
    dir = direction;
    const Vector2 point = checkPoint->position();
    switch (checkTargetType) {
        case CheckTargetType::Box:
            boxOffset.x = std::fabs(boxOffset.x) * static_cast<float>(direction);
            return Physics2D::OverlapBox(point + boxOffset, size, 0.0f, targetLayer) != nullptr;
        case CheckTargetType::Circle:
            circleOffset.x = std::fabs(circleOffset.x) * static_cast<float>(direction);
            return Physics2D::OverlapCircle(point + circleOffset, radius, targetLayer) != nullptr;
        case CheckTargetType::LookAHead:
            return LookAhead(direction, detectDistance, false);
    }
    return false;
}

bool CheckTargetHelper::CheckTargetManual(int direction, float customDistance) {
    dir = direction;
    if (!checkPoint) return false;  // the manual check does not pick a check point
    return LookAhead(direction, customDistance, true);
}

bool CheckTargetHelper::LookAhead(int direction, float distance, bool firstHitEnds) {
    const Transform& origin = *checkPoint;
    const Vector2 p = origin.position();
    const Vector2 ahead = direction == 1 ? Vector2::right() : Vector2::left();
    const Vector2 up = origin.up();
    const Vector2 s = p + ahead * distance;
    limitUp = s + up * (width * 0.5f);
    if (numberLineCheck < 0) return false;
    if (numberLineCheck == 0)  // a single line, straight to the point ahead
        return static_cast<bool>(Physics2D::Linecast(p, s, targetLayer));
    bool found = false;
    for (int i = 0; i <= numberLineCheck; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(numberLineCheck);
        const Vector2 end = Vector2(limitUp) - up * (width * t);
        if (Physics2D::Linecast(p, end, targetLayer)) {
            found = true;
            if (firstHitEnds) return true;
        }
    }
    return found;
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
