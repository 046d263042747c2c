#pragma once

#include <memory>

#include "engine/core/Vector2.h"
#include "game/enemies/WeaponEffect.h"

namespace parapet {

class GameObject;

// Damage by body part; a projectile asks for it only when its target has no ICanTakeDamage.
class ICanTakeDamageBodyPart {
public:
    virtual ~ICanTakeDamageBodyPart() = default;
    virtual void TakeDamage(float damage, Vector2 force, Vector2 hitPosition,
                            GameObject* instigator,
                            const std::shared_ptr<WeaponEffect>& weaponEffect,
                            float pushBackPercent, float knockDownRagdollPercent,
                            float shockPercent) = 0;
};

}  // namespace parapet
