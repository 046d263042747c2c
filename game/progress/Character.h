#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/battle/IListener.h"
#include "game/enemies/ICanTakeDamage.h"

namespace parapet {

// An empty base for characters that hear the battle and can be hit: every operation does
// nothing until a kind of character gives it a body. (Its per-frame hooks are the component's
// own, which cost nothing until overridden.)
class Character : public Component, public IListener, public ICanTakeDamage {
public:
    void TakeDamage(float damage, Vector2 force, Vector2 hitPoint, GameObject* instigator,
                    BODYPART bodyPart, const std::shared_ptr<WeaponEffect>& weaponEffect,
                    WEAPON_EFFECT forceEffect) override;
    virtual void Hit() {}
    virtual void Dead() {}
    virtual void GetFrezze() {}
    virtual void GetPosion() {}

    void IPlay() override {}
    void ISuccess() override {}
    void IPause() override {}
    void IUnPause() override {}
    void IGameOver() override {}
    void IOnRespawn() override {}
    void IOnStopMovingOn() override {}
    void IOnStopMovingOff() override {}
};

}  // namespace parapet
