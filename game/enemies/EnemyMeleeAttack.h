#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit2D.h"

namespace parapet {

class AudioClip;
class Transform;

// A swing at whatever stands in reach. The grounded enemy starts it; the swing animation calls
// Check4Hit at its hit frame and EndCheck4Hit at its end.
class EnemyMeleeAttack final : public Component {
public:
    LayerMask targetLayer;
    Ref<Transform> checkPoint;
    int maxTargetPerHit = 1;
    float radiusCheck = 1.0f;
    float dealDamage = 20.0f;
    int criticalPercent = 10;
    float meleeRate = 1.0f;
    bool isAttacking = false;
    Ref<GameObject> MeleeObj;
    float soundAttacksVol = 0.5f;
    std::vector<std::shared_ptr<AudioClip>> soundAttacks;

    bool AllowAction() const;
    bool CheckPlayer(bool _isFacingRight) const;
    void Action();
    void Check4Hit();
    void EndCheck4Hit();
    void EndAttack();

    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    Vector2 CheckCentre() const;

    float lastShoot = -999.0f;
    std::vector<RaycastHit2D> hits;  // kept between swings so a swing allocates nothing
};

}  // namespace parapet
