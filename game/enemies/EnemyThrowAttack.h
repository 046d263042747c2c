#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace parapet {

class AudioClip;
class Collider2D;
class Transform;

// Throws a new copy of its grenade on an arc at the fortress in its circle. The grounded enemy
// starts a throw; the throwing animation calls Throw at its action frame.
class EnemyThrowAttack final : public Component {
public:
    float angleThrow = 60.0f;  // facing right; facing left always throws at 135 degrees
    float throwForceMin = 290.0f;
    float throwForceMax = 320.0f;
    float addTorque = 100.0f;
    float throwRate = 0.5f;
    float damage = 30.0f;
    Ref<Transform> throwPosition;
    Ref<GameObject> _Grenade;
    std::shared_ptr<AudioClip> soundAttack;  // kept for the scene data; nothing plays it
    LayerMask targetPlayer;
    bool onlyAttackTheFortrest = true;
    Ref<Transform> checkPoint;
    float radiusDetectPlayer = 5.0f;
    bool isAttacking = false;

    static constexpr float kLeftThrowAngle = 135.0f;

    bool AllowAction() const;
    bool CheckPlayer();
    void Action();
    // The thrown copy, or nullptr without a grenade template.
    GameObject* Throw(bool isFacingRight);

    void Reflect(Fields& f) override;

private:
    float lastShoot = 0.0f;
    std::vector<Collider2D*> found;  // kept between checks so a check allocates nothing
};

}  // namespace parapet
