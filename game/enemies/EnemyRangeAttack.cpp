/*
 * Finds the nearest damageable target in a circle and fires a timed burst of pooled projectiles.
 * CheckPlayer stores the chosen position in _target, Action marks the attack and starts the
 * cool-down, and Shoot launches ShootCo, which reads _target for each shot when aiming is on. When
 * the burst is over, a delayed EndAttack clears isAttacking. CheckPlayer therefore has to succeed
 * before an aimed burst for _target to mean anything.
 */
#include "game/enemies/EnemyRangeAttack.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/routine/Routine.h"
#include "game/archer/Projectile.h"
#include "game/audio/SoundManager.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/ICanTakeDamage.h"
#include "game/enemies/WeaponEffect.h"
#include "game/progress/UpgradedCharacterParameter.h"

namespace parapet {

void EnemyRangeAttack::Start() {
    found.reserve(16);
    // Without an Enemy beside it, or without an upgrade record on that enemy, hasWeaponEffect
    // stays null and the shots carry no effect.
    if (const Enemy* owner = GetComponent<Enemy>())
        if (const UpgradedCharacterParameter* upgrade = owner->upgradedCharacterID.Get())
            hasWeaponEffect = upgrade->weaponEffect;
}

void EnemyRangeAttack::Reflect(Fields& f) {
    f("enemyLayer", enemyLayer);
    f("checkPoint", checkPoint);
    f("aimTarget", aimTarget);
    f("aimTargetOffset", aimTargetOffset);
    f("firePoint", firePoint);
    f("soundShoot", soundShoot);
    f("soundShootVolume", soundShootVolume);
    f("shootingPoint", shootingPoint);
    f("damage", damage);
    f("detectDistance", detectDistance);
    f("bullet", bullet);
    f("shootingRate", shootingRate);
    f("multiShoot", multiShoot);
    f("multiShootRate", multiShootRate);
    f("GunObj", GunObj);
}

void EnemyRangeAttack::Operations(OperationTable& ops) {
    ops.Add("EndAttack", [this] { EndAttack(); });
}

void EnemyRangeAttack::SetLevelDamage(float value) {
    damage = value;
    levelDamage = true;
}

// lastShoot begins at 0, so the first burst also waits until the clock has passed shootingRate.
bool EnemyRangeAttack::AllowAction() const {
    return Time::time() - lastShoot > shootingRate;
}

bool EnemyRangeAttack::CheckPlayer(bool) {
    const Transform* point = checkPoint.Get();
    const Vector3 centre = point ? point->position() : transform().position();
    // Every direction counts, not only ahead; the nearest in x wins, ties keep the earlier.
    Physics2D::OverlapCircleAll({centre.x, centre.y}, detectDistance, enemyLayer, found);
    const GameObject* chosen = nullptr;
    float nearest = 0.0f;
    for (Collider2D* collider : found) {
        GameObject& candidate = collider->gameObject();
        if (!candidate.GetComponent<ICanTakeDamage>()) continue;
        // Only the horizontal distance is compared: a target 1 across and 4 up beats one 2 across
        // at the same height.
        const float dx = std::fabs(candidate.transform().position().x - centre.x);
        if (!chosen || dx < nearest) {
            chosen = &candidate;
            nearest = dx;
        }
    }
    // A check that finds nothing leaves the previous position in _target.
    if (chosen) _target = chosen->transform().position();
    return chosen != nullptr;
}

void EnemyRangeAttack::Action() {
    isAttacking = true;
    lastShoot = Time::time();
}

void EnemyRangeAttack::Shoot(bool isFacingRight) {
    StartCoroutine(ShootCo(isFacingRight));
}

Vector3 EnemyRangeAttack::firePosition() const {
    const Transform* point = firePoint.Get();
    return point ? point->position() : transform().position();
}

// The facing is fixed for the whole burst, while _target is read anew for each shot, so a
// CheckPlayer between shots redirects the rest. Each shot gets a damage range of a tenth either
// way, 27 to 33 for a damage of 30. Without a bullet the sound, the waits and the ending still
// run.
Routine EnemyRangeAttack::ShootCo(bool isFacingRight) {
    for (int i = 0; i < multiShoot; ++i) {
        // 1.
        SoundManager::PlaySfx(soundShoot, soundShootVolume);
        // 2. The pool hands the shot out switched off; it is placed and set up before it shows.
        GameObject* shot = bullet ? SpawnSystemHelper::GetNextObject(bullet.Get(), false) : nullptr;
        if (shot) {
            const Transform* muzzle = shootingPoint.Get();
            const Vector3 from = muzzle ? muzzle->position() : firePosition();
            shot->transform().SetPosition(from);
            shot->transform().SetEulerAngles({0.0f, 0.0f, isFacingRight ? 0.0f : 180.0f});
            // 3.
            Vector2 direction{isFacingRight ? 1.0f : -1.0f, 0.0f};
            // Aiming replaces the level direction with a unit vector: a target at (3, 3.5) with
            // offset (0, 0.5), seen from the origin, gives (3, 4), length 5 and direction (0.6,
            // 0.8). A target practically on the muzzle has no usable direction, so the level one
            // stays and no division by zero occurs.
            if (aimTarget) {
                const Vector3 aim =
                    _target - from + Vector3{aimTargetOffset.x, aimTargetOffset.y, 0.0f};
                const float length = std::sqrt(aim.x * aim.x + aim.y * aim.y + aim.z * aim.z);
                if (length > 1e-6f) direction = {aim.x / length, aim.y / length};
            }
            // 4.
            if (Projectile* projectile = shot->GetComponent<Projectile>())
                projectile->Initialize(&gameObject(), direction, Vector2{0.0f, 0.0f}, false,
                                       damage * 0.9f, damage * 1.1f, 0.0f, Vector2{0.0f, 0.0f},
                                       hasWeaponEffect);
            shot->SetActive(true);
        }
        // 5.
        co_await WaitForSeconds(multiShootRate);
    }
    // The wait also follows the last shot, so three shots at 0.2 seconds end the attack 1.6
    // seconds after the first. Cancelling first keeps an earlier burst's EndAttack from cutting
    // this one short.
    CancelInvoke();
    Invoke("EndAttack", 1.0f);
}

void EnemyRangeAttack::EndAttack() {
    isAttacking = false;
}

}  // namespace parapet
