#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/archer/Projectile.h"
#include "game/battle/IListener.h"
#include "game/enemies/ICanTakeDamage.h"

namespace parapet {

class AudioClip;

// The enemies' straight shot: it flies at a constant speed, hurts the first thing that can take
// damage, leaves an impact effect and goes back to the pool. At the end of its life it ends by
// itself, or, explosive and allowed to, flies home to its owner. Shooting it ends it too.
class SimpleProjectile final : public Projectile, public ICanTakeDamage, public IListener {
public:
    int Damage = 30;  // when the shot carries no damage of its own
    Ref<GameObject> DestroyEffect;
    float timeToLive = 3.0f;
    std::shared_ptr<AudioClip> soundHitEnemy;
    float soundHitEnemyVolume = 0.5f;
    std::shared_ptr<AudioClip> soundHitNothing;
    float soundHitNothingVolume = 0.5f;
    Ref<GameObject> ExplosionObj;  // made, not pooled, where an explosive shot ends
    Ref<GameObject> NormalFX;
    Ref<GameObject> DartFX;
    Ref<GameObject> destroyParent;  // what goes home and is switched off; itself when empty
    float timeToLiveCounter = 0.0f;
    bool comeBackToPlayer = false;
    bool isStop = false;

    SimpleProjectile();
    SimpleProjectile(const SimpleProjectile& other);
    ~SimpleProjectile() override;

    void OnCollideTakeDamage(Collider2D& other, ICanTakeDamage& target) override;
    void OnCollideOther(Collider2D& other) override;
    void TakeDamage(float damage, Vector2 force, Vector2 hitPoint, GameObject* instigator,
                    BODYPART bodyPart, const std::shared_ptr<WeaponEffect>& weaponEffect,
                    WEAPON_EFFECT forceEffect) override;

    void IPlay() override {}
    void ISuccess() override {}
    void IPause() override {}
    void IUnPause() override {}
    void IGameOver() override {}
    void IOnRespawn() override {}
    void IOnStopMovingOn() override { isStop = true; }
    void IOnStopMovingOff() override { isStop = false; }

    void DestroyProjectile();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    void ShowVisuals();
};

}  // namespace parapet
