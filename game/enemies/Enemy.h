#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/AnimatorParameterRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/battle/IListener.h"
#include "game/enemies/ATTACKTYPE.h"
#include "game/enemies/BODYPART.h"
#include "game/enemies/DIEBEHAVIOR.h"
#include "game/enemies/ENEMYEFFECT.h"
#include "game/enemies/ENEMYSTATE.h"
#include "game/enemies/ENEMYTYPE.h"
#include "game/enemies/HITBEHAVIOR.h"
#include "game/enemies/ICanTakeDamage.h"
#include "game/enemies/STARTBEHAVIOR.h"

namespace parapet {

class Animator;
class AudioClip;
class CheckTargetHelper;
class HealthBarEnemyNew;
class Routine;
class UpgradedCharacterParameter;

// The base of every fighting body: the enemies that walk at the wall and the archer units. It owns
// health and the floating health bar, takes damage through the damage contract, runs the five
// status effects as timed routines, starts the delayed chase when a target is seen and does the
// shared part of death (rewards, effects, sounds). A lost battle leaves it standing idle.
//
// Subclasses that add named operations call Enemy::Operations from theirs.
class Enemy : public Component, public ICanTakeDamage, public IListener {
public:
    Ref<UpgradedCharacterParameter> upgradedCharacterID;
    ENEMYTYPE enemyType = ENEMYTYPE::ONGROUND;
    bool useGravity = false;
    float gravity = 35.0f;
    float walkSpeed = 3.0f;
    ATTACKTYPE attackType = ATTACKTYPE::RANGE;
    STARTBEHAVIOR startBehavior = STARTBEHAVIOR::WALK_LEFT;
    DIEBEHAVIOR dieBehavior = DIEBEHAVIOR::NORMAL;
    HITBEHAVIOR hitBehavior = HITBEHAVIOR::NONE;
    float spawnDelay = 1.0f;
    float multipleSpeed = 1.0f;
    int health = 100;
    Ref<GameObject> dieFX;
    Ref<GameObject> hitFX;
    Ref<GameObject> disableFX;
    Ref<Transform> spawnDisableFX;
    Ref<GameObject> bloodPuddleFX;
    std::vector<Ref<GameObject>> explosionFX;
    Vector2 randomHitPoint{0.2f, 0.2f};
    Vector2 randomBloodPuddlePoint{0.5f, 0.25f};
    Vector2 healthBarOffset{0.0f, 1.5f};
    ENEMYSTATE enemyState = ENEMYSTATE::IDLE;
    ENEMYEFFECT enemyEffect = ENEMYEFFECT::NONE;
    bool canBeFreeze = true;
    Ref<GameObject> dieFrozenFX;
    bool canBeBurn = true;
    Ref<GameObject> dieBurnFX;  // kept for the scene data; nothing shows it
    bool canBePoison = true;
    float resistPoisonPercent = 10.0f;
    float poisonSlowSpeed = 0.3f;
    float damagePoisonPerSecond = 0.0f;
    bool canBeShock = true;
    float timeShocking = 2.0f;
    float soundHitVol = 0.5f;
    std::vector<std::shared_ptr<AudioClip>> soundHit;
    float soundDieVol = 0.5f;
    std::vector<std::shared_ptr<AudioClip>> soundDie;
    float soundDieBlowVol = 0.5f;
    std::vector<std::shared_ptr<AudioClip>> soundDieBlow;
    float soundSpawnVol = 0.5f;
    std::vector<std::shared_ptr<AudioClip>> soundSpawn;
    int currentHealth = 0;
    bool isPlaying = false;   // takes part in the battle
    bool isStopping = false;  // ignores damage, holds the chase and does not move
    bool isStunning = false;
    Ref<HealthBarEnemyNew> healthBar;
    Ref<Animator> anim;
    float moveSpeed = 0.0f;
    Ref<CheckTargetHelper> checkTarget;
    bool isPlayerDetected = false;
    float delayChasePlayerWhenDetect = 1.0f;
    BODYPART _bodyPart = BODYPART::NONE;
    Vector2 _bodyPartForce;
    float _damage = 0.0f;

    Enemy();
    Enemy(const Enemy& other);
    ~Enemy() override;

    // The damage contract.
    void TakeDamage(float damage, Vector2 force, Vector2 hitPoint, GameObject* instigator,
                    BODYPART bodyPart, const std::shared_ptr<WeaponEffect>& weaponEffect,
                    WEAPON_EFFECT forceEffect) override;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    virtual void DetectPlayer(float delayChase);
    void FixedUpdate() override {}
    virtual void Hit(Vector2 force, bool pushBack, bool knockDownRagdoll, bool shock);
    virtual void KnockBack(Vector2 force, float stunningTime);
    virtual void Die();

    void IPlay() override {}
    void ISuccess() override {}
    void IPause() override {}
    void IUnPause() override {}
    void IGameOver() override;
    void IOnRespawn() override {}
    void IOnStopMovingOn() override {}
    void IOnStopMovingOff() override {}

    virtual void Freeze(float time, GameObject* instigator);
    virtual void Lighting(float time, GameObject* instigator);
    virtual void Burning(float damage, GameObject* instigator);
    virtual void Poison(float damage, float time, GameObject* instigator);
    virtual void Shoking(float damage, GameObject* instigator);
    virtual void Stun(float time);
    virtual void StunManuallyOn();
    virtual void StunManuallyOff();

    bool isFacingRight() const;
    // Whether a body turned by `turnY` degrees about y faces right (within half a degree of 180,
    // any number of whole turns away).
    static bool FacesRight(float turnY);
    void FinishSpawning();
    void AnimSetTrigger(std::string_view name);
    void AnimSetBool(std::string_view name, bool value);
    void AnimSetFloat(std::string_view name, float value);
    void SetEnemyState(ENEMYSTATE state) { enemyState = state; }
    void SetEnemyEffect(ENEMYEFFECT effect) { enemyEffect = effect; }

    Routine DelayBeforeChasePlayer(float delay);
    // Each effect routine ends only the application that started it: `application` is the serial
    // its starting operation handed out. A later application of the same state owns its own end.
    Routine UnFreezeCo(float time, uint32_t application);
    Routine UnLightingCo(float time, uint32_t application);
    Routine BurnOutCo(float time, uint32_t application);
    Routine PoisonCo(float time, uint32_t application);
    Routine UnShockCo(uint32_t application);
    void UnFreeze();
    void UnLighting();
    void BurnOut();
    void PoisonEnd();
    void UnShock();
    void CheckDamagePerFrame(float damage);

    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

protected:
    // The parameters a body sets every frame (its walk), found once in its animator's controller.
    AnimatorParameterRef speedParameter{"speed"};
    AnimatorParameterRef runningParameter{"isRunning"};
    AnimatorParameterRef stunningParameter{"isStunning"};
    void AnimSetBool(AnimatorParameterRef& parameter, bool value);
    void AnimSetFloat(AnimatorParameterRef& parameter, float value);

    Vector2 hitPos;
    Vector2 knockBackForce;
    float damageBurningPerFrame = 0.0f;
    float damageShockingPerFrame = 0.0f;

    // Steps the walking enemy and the archer share in their stun and death.
    void BeginStun();  // the "stun" look and isStunning
    Routine StunCo(float time);
    void DisableHitBoxes();  // arrows, attacks and target finders no longer meet the body
    // After `delay`, the switch-off effect at its marker (or the body), then the body off.
    Routine DisableEnemy(float delay);

private:
    // Shows a damage or poison number over the body, in red.
    void ShowDamageNumber(int amount);
    void UpdateHealthBar();
    // The FREEZE state belongs to one application, of a freeze or of a lightning strike; its end
    // turns off that application's look.
    void EndFrozenState();
    Vector2 Scatter(Vector2 range) const;

    enum class FrozenLook { None, Freezing, Lighting };
    FrozenLook frozenLook = FrozenLook::None;

    uint32_t freezeApplication = 0;  // shared by Freeze and Lighting: both hold FREEZE
    uint32_t burnApplication = 0;
    uint32_t poisonApplication = 0;
    uint32_t shockApplication = 0;
};

}  // namespace parapet
