#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/archer/Projectile.h"
#include "game/battle/IListener.h"
#include "game/enemies/ICanTakeDamage.h"
#include "game/enemies/WEAPON_EFFECT.h"

namespace parapet {

class AudioClip;
class ParticleSystem;
class Rigidbody2D;
class Routine;
class Sprite;
class SpriteRenderer;
struct RaycastHit2D;

// The archers' arrow: a physics body on a ballistic arc that turns along its motion. Each frame
// it casts a line from where it was to where it is, so a fast arrow cannot pass a thin collider.
// On a hit it pins its tip ("head" child) to the hit point, hurts what it hit (with the archer's
// effect and the boost's), sticks in it and ends: the next frame after a damaging hit, 3 seconds
// later after anything else.
//
// Copies come from the pool when the pool holds the template (Take); otherwise a copy is made
// for the shot and destroys itself when it ends, so a long battle keeps a flat object count.
class ArrowProjectile final : public Projectile, public IListener, public ICanTakeDamage {
public:
    std::shared_ptr<Sprite> hitImageBlood;  // shown on `arrowImage` after a damaging hit
    Ref<SpriteRenderer> arrowImage;
    Vector2 oldPos;  // where the arrow was at the end of the last frame
    int Damage = 30;
    Ref<GameObject> DestroyEffect;  // from the pool where the arrow ends
    float timeToLive = 3.0f;
    std::shared_ptr<AudioClip> soundHitEnemy;
    float soundHitEnemyVolume = 0.5f;
    std::shared_ptr<AudioClip> soundHitNothing;
    float soundHitNothingVolume = 0.5f;
    Ref<GameObject> ExplosionObj;  // made where the arrow ends when `Explosion` is set
    float timeToLiveCounter = 0.0f;
    bool parentToHitObject = true;  // a stuck arrow moves with what it hit
    bool isHit = false;             // hit or landed: the per-frame step is over
    Ref<Rigidbody2D> rig;
    bool criticalDamage = false;
    std::shared_ptr<WeaponEffect> arrowEffect;  // the archer's, passed to the target
    float disableAtYPos = -1.0f;  // falling below it the arrow lands; exactly -1: no floor
    WEAPON_EFFECT forceEffect = WEAPON_EFFECT::NONE;  // the boost's, forced on the target

    ArrowProjectile();
    ArrowProjectile(const ArrowProjectile& other);
    ~ArrowProjectile() override;

    // A copy of `arrowTemplate` at `position`, unturned and switched on, for the caller to Init
    // before its first frame: the pool's next copy when the pool holds the template, else a new
    // copy that destroys itself when it ends. nullptr only when neither can be had.
    static ArrowProjectile* Take(const ArrowProjectile& arrowTemplate, Vector3 position);

    // Called by the archer right after taking the arrow, before its first frame. Damage is drawn
    // from damageMin up to but not including damageMax.
    void Init(int damageMin, int damageMax, Vector2 velocityForce, float gravityScale,
              bool isCritical, std::shared_ptr<WeaponEffect> _arrowEffect,
              WEAPON_EFFECT _forceEffect, float _disableAtYPos);

    // The arrow finds its hits itself; trigger contacts mean nothing to it.
    void OnTriggerEnter2D(Collider2D&) override {}
    void OnCollideTakeDamage(Collider2D& other, ICanTakeDamage& target) override;
    void OnCollideOther(Collider2D& other) override;

    void IPlay() override {}
    void ISuccess() override {}
    void IPause() override {}
    void IUnPause() override {}
    void IGameOver() override {}
    void IOnRespawn() override {}
    void IOnStopMovingOn() override {}
    void IOnStopMovingOff() override {}

    // Anything that damages an arrow stops it.
    void TakeDamage(float damage, Vector2 force, Vector2 hitPoint, GameObject* instigator,
                    BODYPART bodyPart, const std::shared_ptr<WeaponEffect>& weaponEffect,
                    WEAPON_EFFECT forceEffect) override;

    // The ending routine: stop the body, wait, leave the impact effect, switch off.
    Routine DestroyProjectile(float delay);

    // Made for its shot (not a pool copy): switching it off destroys it.
    bool destroysWhenEnded() const { return destroyWhenEnded; }

    void Awake() override;
    void OnEnable() override;  // also where it joins the listeners (and OnDisable where it leaves)
    void Update() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    void OnHit(const RaycastHit2D& hit);
    void StartEnding(float delay);
    // A stuck arrow's trail stops; the trail's particles already out play on.
    void StopTrails();

    Ref<Transform> head;  // the tip
    std::vector<Ref<ParticleSystem>> trails;
    bool destroyWhenEnded = false;  // a pool copy goes back by switching off
};

}  // namespace parapet
