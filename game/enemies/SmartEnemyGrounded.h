#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/enemies/Enemy.h"

namespace parapet {

class Controller2D;
class EnemyCallMinion;
class EnemyMeleeAttack;
class EnemyRangeAttack;
class EnemyThrowAttack;
class SpawnItemHelper;

// Every enemy that walks at the fortress: it walks one way under gravity through its raycast
// mover, pauses when its target finder sees a target, chooses each frame whether its attack can
// fire, drives its animation, reacts to hits and takes its body out of the battle after death.
class SmartEnemyGrounded final : public Enemy {
public:
    bool isSocking = false;  // holds the enemy still; nothing sets it
    bool isDead = false;
    Vector3 velocity;
    Ref<Controller2D> controller;
    Ref<EnemyRangeAttack> rangeAttack;
    Ref<EnemyMeleeAttack> meleeAttack;
    Ref<EnemyThrowAttack> throwAttack;
    Ref<EnemyCallMinion> callMinion;
    Ref<SpawnItemHelper> spawnItem;

    SmartEnemyGrounded();
    SmartEnemyGrounded(const SmartEnemyGrounded& other);
    ~SmartEnemyGrounded() override;

    void Start() override;
    void Update() override;
    void DetectPlayer(float delayChase) override;
    void Hit(Vector2 force, bool pushBack, bool knockDownRagdoll, bool shock) override;
    void KnockBack(Vector2 force, float stunningTime) override;
    void Die() override;
    void Stun(float time) override;
    void StunManuallyOn() override;
    void StunManuallyOff() override;
    void LateUpdate() override;

    void Flip();
    void CheckAttack();
    void CallMinion();
    void AllowCheckAttack();
    void HandleAnimation();
    void SetForce(float x, float y);

    // The attack animations' action frames.
    void AnimMeleeAttackStart();
    void AnimMeleeAttackEnd();
    void AnimThrow();
    void AnimShoot();
    void AnimCallMinion();

    Routine PushBack(Vector2 force);

    Vector2 direction() const { return _direction; }
    bool attackCheckAllowed() const { return allowCheckAttack; }

    // The critically damped spring the walk speed follows (also used by tests).
    static float Smooth(float current, float target, float& rate, float smoothTime, float dt);

    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    Vector2 _direction{-1.0f, 0.0f};
    float velocityXSmoothing = 0.0f;
    bool allowCheckAttack = true;
};

}  // namespace parapet
