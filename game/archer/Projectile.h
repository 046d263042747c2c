#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace parapet {

class Collider2D;
class ICanTakeDamage;
class ICanTakeDamageBodyPart;
class WeaponEffect;

// The base of everything that flies and hits. It knows who fired it, where it goes and what it
// carries, and sorts every contact with its trigger into one of five cases (not on a collision
// layer, the shooter, something that takes damage, something that takes damage by body part,
// anything else), each handed to a hook that the kind of projectile fills in.
class Projectile : public Component {
public:
    float Speed = 3.0f;
    LayerMask LayerCollision;
    Ref<GameObject> Owner;  // the shooter: instigator of the damage, never hit by its own shots
    Vector2 Direction;
    Vector2 InitialVelocity;  // inherited from the shooter
    bool CanGoBackOwner = false;
    float NewDamage = 0.0f;  // 0: the projectile's own damage applies
    bool Explosion = false;

    ~Projectile() override;

    // Turns the projectile along `direction`. It returns to its owner at the end of its life only
    // when it is explosive and allowed to.
    void Initialize(GameObject* owner, Vector2 direction, Vector2 initialVelocity, bool isExplosion,
                    bool canGoBackToOwner, float _newDamage,
                    std::shared_ptr<WeaponEffect> _weaponEffect);
    // Damage drawn between the two bounds; the projectile keeps its turn. `critPercent` is not
    // used. A shot made this way never returns to its owner.
    void Initialize(GameObject* owner, Vector2 direction, Vector2 initialVelocity, bool isExplosion,
                    float Mindamage, float MaxDamage, float critPercent, Vector2 _force,
                    std::shared_ptr<WeaponEffect> _weaponEffect);

    virtual void OnInitialized() {}
    void OnTriggerEnter2D(Collider2D& other) override;
    virtual void OnNotCollideWith(Collider2D&) {}
    virtual void OnCollideOwner() {}
    virtual void OnCollideTakeDamage(Collider2D&, ICanTakeDamage&) {}
    virtual void OnCollideTakeDamageBodyPart(Collider2D&, ICanTakeDamageBodyPart&) {}
    virtual void OnCollideOther(Collider2D&) {}

    void Reflect(Fields& f) override;

protected:
    Projectile();
    Projectile(const Projectile& other);

    Vector2 force;
    std::shared_ptr<WeaponEffect> weaponEffect;
};

}  // namespace parapet
