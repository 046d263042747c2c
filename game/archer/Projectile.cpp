/*
 * Prepares a shot for flight and sorts what its trigger touches. Either Initialize overload stores
 * the shooter, direction, damage and effect, then calls OnInitialized last, so that a subclass
 * sees the finished state. From then on OnTriggerEnter2D checks a contact against the layer mask
 * and that stored owner and passes it to at most one hook.
 */
#include "game/archer/Projectile.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider2D.h"
#include "game/enemies/ICanTakeDamage.h"
#include "game/enemies/ICanTakeDamageBodyPart.h"
#include "game/enemies/WeaponEffect.h"

namespace parapet {

Projectile::Projectile() = default;
Projectile::Projectile(const Projectile& other) = default;
Projectile::~Projectile() = default;

// The angle depends only on the ratio of the components, so (0, 2) turns the shot to 90 degrees,
// but Direction keeps its length, which SimpleProjectile multiplies into the speed.
void Projectile::Initialize(GameObject* owner, Vector2 direction, Vector2 initialVelocity,
                            bool isExplosion, bool canGoBackToOwner, float _newDamage,
                            std::shared_ptr<WeaponEffect> _weaponEffect) {
    // 1. The local x axis along the direction of flight.
    transform().SetEulerAngles({0.0f, 0.0f, std::atan2(direction.y, direction.x) * Mathf::Rad2Deg});
    // 2.
    Owner = owner;
    Direction = direction;
    InitialVelocity = initialVelocity;
    NewDamage = _newDamage;
    weaponEffect = std::move(_weaponEffect);
    Explosion = isExplosion;
    // 3.
    CanGoBackOwner = isExplosion && canGoBackToOwner;
    // 4.
    OnInitialized();
}

void Projectile::Initialize(GameObject* owner, Vector2 direction, Vector2 initialVelocity,
                            bool isExplosion, float Mindamage, float MaxDamage, float,
                            Vector2 _force, std::shared_ptr<WeaponEffect> _weaponEffect) {
    // 1.
    Owner = owner;
    Direction = direction;
    InitialVelocity = initialVelocity;
    force = _force;
    // 2.
    NewDamage = Random::Range(Mindamage, MaxDamage);
    // 3. A pooled projectile may have returned home for its last user: this shot does not.
    weaponEffect = std::move(_weaponEffect);
    Explosion = isExplosion;
    CanGoBackOwner = false;
    // 4.
    OnInitialized();
}

// The order settles overlapping cases: a shooter outside the mask counts as not collided rather
// than as the owner, and an object with both damage interfaces is hit as a whole, not by body
// part.
void Projectile::OnTriggerEnter2D(Collider2D& other) {
    GameObject& hit = other.gameObject();
    // 1.
    if (!LayerCollision.Contains(hit.layer)) {
        OnNotCollideWith(other);
        return;
    }
    // 2.
    if (&hit == Owner.Get()) {
        OnCollideOwner();
        return;
    }
    // 3.
    if (ICanTakeDamage* target = hit.GetComponent<ICanTakeDamage>()) {
        // A shot can take damage itself, as SimpleProjectile does, so it has to be told apart from
        // other targets here.
        const Projectile* shot = hit.GetComponent<Projectile>();
        if (!shot) {
            OnCollideTakeDamage(other, *target);
            return;
        }
        // Two shots without an owner also compare equal and pass.
        if (shot->Owner.Get() == Owner.Get()) return;  // two shots of one shooter pass
        OnCollideOther(other);                         // a shot of someone else: 5.
        return;
    }
    // 4.
    if (ICanTakeDamageBodyPart* part = hit.GetComponent<ICanTakeDamageBodyPart>()) {
        OnCollideTakeDamageBodyPart(other, *part);
        return;
    }
    // 5.
    OnCollideOther(other);
}

void Projectile::Reflect(Fields& f) {
    f("Speed", Speed);
    f("LayerCollision", LayerCollision);
    f("Explosion", Explosion);
}

}  // namespace parapet
