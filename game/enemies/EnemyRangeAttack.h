#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace parapet {

class AudioClip;
class Collider2D;
class Routine;
class Transform;
class WeaponEffect;

// Shoots bursts of pooled projectiles at the nearest damageable target in its circle. The
// grounded enemy starts a burst; the shooting animation calls Shoot at its action frame.
class EnemyRangeAttack final : public Component {
public:
    LayerMask enemyLayer;
    Ref<Transform> checkPoint;
    bool aimTarget = false;
    Vector2 aimTargetOffset{0.0f, 0.5f};
    Ref<Transform> firePoint;
    std::shared_ptr<AudioClip> soundShoot;
    float soundShootVolume = 0.5f;
    Ref<Transform> shootingPoint;
    float damage = 30.0f;
    float detectDistance = 5.0f;
    Ref<GameObject> bullet;  // the pooled projectile template
    float shootingRate = 1.0f;
    int multiShoot = 1;
    float multiShootRate = 0.2f;
    Ref<GameObject> GunObj;
    bool isAttacking = false;

    // The level's damage for this enemy (a wave group's override). It wins over the damage an
    // upgrade record would give the enemy when it starts.
    void SetLevelDamage(float value);
    bool hasLevelDamage() const { return levelDamage; }

    bool AllowAction() const;
    bool CheckPlayer(bool isFacingRight);
    void Action();
    void Shoot(bool isFacingRight);
    Routine ShootCo(bool isFacingRight);
    void EndAttack();
    Vector3 firePosition() const;

    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

    Vector3 target() const { return _target; }

private:
    float lastShoot = 0.0f;
    std::shared_ptr<WeaponEffect> hasWeaponEffect;
    Vector3 _target;
    bool levelDamage = false;
    std::vector<Collider2D*> found;  // kept between checks so a check allocates nothing
};

}  // namespace parapet
