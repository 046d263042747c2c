#pragma once

#include <memory>

#include "engine/core/Vector2.h"
#include "game/enemies/BODYPART.h"
#include "game/enemies/WEAPON_EFFECT.h"
#include "game/enemies/WeaponEffect.h"

namespace parapet {

class GameObject;

// Everything in a battle that can be hurt. Attackers look this up on the object they touched
// (`GetComponent<ICanTakeDamage>()`) and call it without knowing what they hit.
class ICanTakeDamage {
public:
    virtual ~ICanTakeDamage() = default;

    // `instigator` and `weaponEffect` may be null; `forceEffect` overrides the record's effect.
    virtual void TakeDamage(float damage, Vector2 force, Vector2 hitPoint, GameObject* instigator,
                            BODYPART bodyPart, const std::shared_ptr<WeaponEffect>& weaponEffect,
                            WEAPON_EFFECT forceEffect) = 0;

    // The rule every receiver that applies status effects follows: without a record there is no
    // effect, whatever is forced; otherwise the forced effect wins over the record's own. The
    // chances and times are always the record's.
    static WEAPON_EFFECT EffectOfHit(const WeaponEffect* weaponEffect, WEAPON_EFFECT forceEffect) {
        if (!weaponEffect) return WEAPON_EFFECT::NONE;
        return forceEffect != WEAPON_EFFECT::NONE ? forceEffect : weaponEffect->effectType;
    }
    static WEAPON_EFFECT EffectOfHit(const std::shared_ptr<WeaponEffect>& weaponEffect,
                                     WEAPON_EFFECT forceEffect) {
        return EffectOfHit(weaponEffect.get(), forceEffect);
    }
};

}  // namespace parapet
