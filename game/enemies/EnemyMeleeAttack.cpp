/*
 * Gates, detects and delivers a circular swing. AllowAction and CheckPlayer answer whether a swing
 * may start, Action stamps its time, and Check4Hit later deals the damage to what is in reach at
 * that moment, not to what CheckPlayer saw. EndCheck4Hit then schedules EndAttack, which clears
 * isAttacking. Detection and damage share the centre from CheckCentre.
 */
#include "game/enemies/EnemyMeleeAttack.h"

#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics2D.h"
#include "game/audio/SoundManager.h"
#include "game/enemies/ICanTakeDamage.h"
#include "game/ui/battle/FloatingTextManager.h"

namespace parapet {

namespace {
constexpr int kCriticalTextSize = 30;
}

void EnemyMeleeAttack::Start() {
    hits.reserve(8);
}

void EnemyMeleeAttack::Reflect(Fields& f) {
    f("targetLayer", targetLayer);
    f("checkPoint", checkPoint);
    f("maxTargetPerHit", maxTargetPerHit);
    f("radiusCheck", radiusCheck);
    f("dealDamage", dealDamage);
    f("criticalPercent", criticalPercent);
    f("meleeRate", meleeRate);
    f("MeleeObj", MeleeObj);
    f("soundAttacksVol", soundAttacksVol);
    f("soundAttacks", soundAttacks);
}

void EnemyMeleeAttack::Operations(OperationTable& ops) {
    ops.Add("Check4Hit", [this] { Check4Hit(); });
    ops.Add("EndCheck4Hit", [this] { EndCheck4Hit(); });
    ops.Add("EndAttack", [this] { EndAttack(); });
}

Vector2 EnemyMeleeAttack::CheckCentre() const {
    const Transform* point = checkPoint.Get();
    const Vector3 p = point ? point->position() : transform().position();
    return {p.x, p.y};
}

// lastShoot begins far in the past, at -999, so the first swing does not wait for the cool-down.
bool EnemyMeleeAttack::AllowAction() const {
    return Time::time() - lastShoot > meleeRate;
}

bool EnemyMeleeAttack::CheckPlayer(bool) const {
    return Physics2D::OverlapCircle(CheckCentre(), radiusCheck, targetLayer) != nullptr;
}

// The cool-down counts from the start of the swing, not from its hit frame.
void EnemyMeleeAttack::Action() {
    lastShoot = Time::time();
}

void EnemyMeleeAttack::Check4Hit() {
    // 1. A slightly longer reach than the check, with a contact point on each collider.
    Physics2D::CircleCastAll(CheckCentre(), radiusCheck * 1.2f, Vector2{0.0f, 0.0f}, 0.0f,
                             targetLayer, hits);
    // 2.
    int hitCount = 0;
    for (const RaycastHit2D& hit : hits) {
        // Only damageable targets count towards the cap, so other colliders in reach use up no
        // place; a cap of 0 hits nothing.
        if (hitCount >= maxTargetPerHit) break;
        Collider2D* collider = hit.collider.Get();
        if (!collider) continue;
        GameObject& target = collider->gameObject();
        if (ICanTakeDamage* damageable = target.GetComponent<ICanTakeDamage>()) {
            // The spread of up to a tenth is cut towards zero to a whole number: 20 with a roll of
            // 0.07 gives 1.4, so 1, and 21 damage. A base below 10 gets no spread.
            float damage =
                dealDamage +
                static_cast<float>(static_cast<int>(dealDamage * Random::Range(-0.1f, 0.1f)));
            // The roll is a whole number from 0 to 99, so 10 means ten swings in a hundred.
            // Doubling follows the spread: 21 becomes 42.
            if (Random::Range(0, 100) < criticalPercent) {
                if (FloatingTextManager::Instance) {
                    const Vector3 at = target.transform().position();
                    FloatingTextManager::Instance->ShowText("CRIT!", {0.0f, 1.0f}, Color::red(),
                                                            {at.x, at.y}, kCriticalTextSize);
                }
                damage *= 2.0f;
            }
            damageable->TakeDamage(damage, Vector2{0.0f, 0.0f}, hit.point, &gameObject(),
                                   BODYPART::NONE, nullptr, WEAPON_EFFECT::NONE);
            ++hitCount;
        }
        // One swing sound for every collider handled, damageable or not.
        SoundManager::PlaySfx(soundAttacks, soundAttacksVol);
    }
}

void EnemyMeleeAttack::EndCheck4Hit() {
    // An EndAttack still pending from an earlier swing would clear isAttacking too soon.
    CancelInvoke();
    Invoke("EndAttack", 1.0f);
}

void EnemyMeleeAttack::EndAttack() {
    isAttacking = false;
}

}  // namespace parapet
