#pragma once

#include <span>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/Fields.h"

namespace parapet {

class Transform;

// Is there anything on the target layers in the zone in front of this unit? Three zone shapes:
// a fan of lines toward a segment ahead, a circle, or a box (both mirrored to the facing side).
class CheckTargetHelper final : public Component {
public:
    enum class CheckTargetType { LookAHead = 0, Circle = 1, Box = 2 };
    friend std::span<const EnumName> EnumNames(CheckTargetType) {
        static constexpr EnumName names[] = {{"LookAHead", 0}, {"Circle", 1}, {"Box", 2}};
        return names;
    }

    CheckTargetType checkTargetType = CheckTargetType::LookAHead;
    LayerMask targetLayer;
    Ref<Transform> checkPoint;
    float detectDistance = 5.0f;
    float width = 5.0f;
    int numberLineCheck = 5;
    float radius = 3.0f;
    Vector2 circleOffset;
    Vector2 size{5.0f, 2.0f};
    Vector2 boxOffset;
    int dir = 1;
    Vector3 limitUp;

    // `direction` is 1 facing right, -1 facing left.
    bool CheckTarget(int direction);
    // The fan of lines only, reaching `customDistance`; true at the first line that hits.
    bool CheckTargetManual(int direction, float customDistance);

    void Reflect(Fields& f) override;

private:
    // Casts the fan from `from` (the check point's position), up to the first line that hits.
    bool LookAhead(Vector2 from, int direction, float distance);
    // The check point's up, kept while its chain of transforms is turned the same way.
    Vector3 CheckPointUp();

    // The turns from the check point up to its root, which are all its up depends on.
    struct RotationChain {
        static constexpr int kDeepest = 4;
        Vector3 turns[kDeepest];
        int depth = 0;
        // Bit for bit: a turn of -0 is not taken for one of 0.
        bool operator==(const RotationChain& o) const;
    };
    RotationChain upChain;
    Vector3 checkPointUp;
};

}  // namespace parapet
