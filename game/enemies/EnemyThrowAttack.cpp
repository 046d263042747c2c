/*
 * Detects targets in a circle and launches a freshly made grenade with a random force. AllowAction
 * and CheckPlayer decide whether a throw may start, Action starts the cool-down, and Throw later
 * builds and pushes the copy. Throw does not use what CheckPlayer found: the facing, the angle and
 * the force alone shape the arc.
 */
#include "game/enemies/EnemyThrowAttack.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/data/ObjectCloner.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/archer/Projectile.h"
#include "game/battle/TheFortrest.h"

namespace parapet {

void EnemyThrowAttack::Reflect(Fields& f) {
    f("angleThrow", angleThrow);
    f("throwForceMin", throwForceMin);
    f("throwForceMax", throwForceMax);
    f("addTorque", addTorque);
    f("throwRate", throwRate);
    f("damage", damage);
    f("throwPosition", throwPosition);
    f("_Grenade", _Grenade);
    f("soundAttack", soundAttack);
    f("targetPlayer", targetPlayer);
    f("onlyAttackTheFortrest", onlyAttackTheFortrest);
    f("checkPoint", checkPoint);
    f("radiusDetectPlayer", radiusDetectPlayer);
}

bool EnemyThrowAttack::AllowAction() const {
    return Time::time() - lastShoot > throwRate;
}

bool EnemyThrowAttack::CheckPlayer() {
    const Transform* point = checkPoint.Get();
    const Vector3 centre = point ? point->position() : transform().position();
    // The buffer gets its room on the first check, as this component has no Start to do it in.
    if (found.capacity() == 0) found.reserve(16);
    Physics2D::OverlapCircleAll({centre.x, centre.y}, radiusDetectPlayer, targetPlayer, found);
    // With the restriction off, any collider on the targetPlayer layers is enough; with it on, the
    // object must carry TheFortrest.
    if (!onlyAttackTheFortrest) return !found.empty();
    for (Collider2D* collider : found)
        if (collider->gameObject().GetComponent<TheFortrest>()) return true;
    return false;
}

void EnemyThrowAttack::Action() {
    // Without a grenade template nothing can be thrown, so no cool-down is started either.
    if (_Grenade) lastShoot = Time::time();
}

GameObject* EnemyThrowAttack::Throw(bool isFacingRight) {
    const GameObject* grenade = _Grenade.Get();
    if (!grenade) return nullptr;
    // 1. A new copy each time, not a pooled one.
    const Transform* from = throwPosition.Get();
    GameObject* copy = Instantiate(*grenade, from ? from->position() : transform().position(),
                                   Vector3{0.0f, 0.0f, 0.0f});
    if (!copy) return nullptr;
    // The template's own damage is replaced on this copy only; the template is left as it was.
    if (Projectile* projectile = copy->GetComponent<Projectile>()) projectile->NewDamage = damage;
    // 2. Facing left the angle is fixed, whatever angleThrow says.
    const float angle = isFacingRight ? angleThrow : kLeftThrowAngle;
    copy->transform().SetEulerAngles({0.0f, 0.0f, angle});
    // 3-4.
    if (Rigidbody2D* body = copy->GetComponent<Rigidbody2D>()) {
        // The cosine and sine turn the angle into a direction. At 60 degrees a force of 300 gives
        // about (150, 260); at 135 degrees it gives about (-212, 212).
        const float radians = angle * Mathf::Deg2Rad;
        const float r = Random::Range(throwForceMin, throwForceMax);
        body->AddForce(Vector2{std::cos(radians), std::sin(radians)} * r);
        // The cosine also gives the spin its sign: a torque of 100 becomes 50 at 60 degrees and
        // about -71 at 135, so left and right throws turn opposite ways.
        body->AddTorque(addTorque * std::cos(radians));
    }
    return copy;
}

}  // namespace parapet
