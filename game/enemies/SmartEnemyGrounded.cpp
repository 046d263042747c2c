/*
 * Runs a walking enemy frame by frame: Update animates it and looks for a target, then LateUpdate
 * moves it and, once a target is detected, lets CheckAttack choose an action. An attack has two
 * halves: CheckAttack starts it and fires an animator trigger, and the matching Anim method does
 * the hit, throw, shot or summon. The shared enemyState ties this together, since only WALK lets
 * the enemy search and walk. Hits and knock-backs write straight into velocity, which the next
 * moves then smooth back towards walking speed. Start must run first, because it fetches the
 * components used everywhere else.
 */
#include "game/enemies/SmartEnemyGrounded.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/routine/Routine.h"
#include "game/archer/CheckTargetHelper.h"
#include "game/battle/GameManager.h"
#include "game/effects/AnimationHelper.h"
#include "game/effects/SpawnItemHelper.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/Controller2D.h"
#include "game/enemies/EnemyCallMinion.h"
#include "game/enemies/EnemyMeleeAttack.h"
#include "game/enemies/EnemyRangeAttack.h"
#include "game/enemies/EnemyThrowAttack.h"
#include "game/enemies/HealthBarEnemyNew.h"
#include "game/progress/UpgradedCharacterParameter.h"

namespace parapet {

namespace {

// False as well when there is no GameManager, so enemies stand still in a scene without one.
bool BattlePlaying() {
    return GameManager::Instance && GameManager::Instance->State == GameState::Playing;
}

// Compares the squared distance, so components may differ by about 0.00001; opposite unit
// directions give 4 and never match.
bool SameDirection(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return d.x * d.x + d.y * d.y < 1e-10f;
}

constexpr float kGroundSmoothing = 0.1f;
constexpr float kAirSmoothing = 0.2f;
constexpr float kAllowCheckAttackDelay = 2.0f;  // after a summon
constexpr float kStayAfterDeath = 2.0f;         // beyond the death clip

}  // namespace

// Defaulted here, where the includes above complete the component types that the header only
// forward-declares.
SmartEnemyGrounded::SmartEnemyGrounded() = default;
SmartEnemyGrounded::SmartEnemyGrounded(const SmartEnemyGrounded& other) = default;
SmartEnemyGrounded::~SmartEnemyGrounded() = default;

void SmartEnemyGrounded::Start() {
    // 1.
    Enemy::Start();
    // 2-3.
    controller = GetComponent<Controller2D>();
    // The walking direction is taken from the facing first, because the start behaviour check
    // below compares against it. An enemy facing right with WALK_LEFT is flipped; start behaviours
    // other than the two walks keep the facing.
    _direction = isFacingRight() ? Vector2{1.0f, 0.0f} : Vector2{-1.0f, 0.0f};
    // 4.
    if ((SameDirection(_direction, {1.0f, 0.0f}) && startBehavior == STARTBEHAVIOR::WALK_LEFT) ||
        (SameDirection(_direction, {-1.0f, 0.0f}) && startBehavior == STARTBEHAVIOR::WALK_RIGHT))
        Flip();
    // 5.
    isPlaying = true;
    isSocking = false;
    if (Controller2D* c = controller.Get()) c->collisions.faceDir = 1;
    // 6.
    rangeAttack = GetComponent<EnemyRangeAttack>();
    meleeAttack = GetComponent<EnemyMeleeAttack>();
    throwAttack = GetComponent<EnemyThrowAttack>();
    callMinion = GetComponent<EnemyCallMinion>();
    spawnItem = GetComponent<SpawnItemHelper>();
    // 7. Only the weapon of the attack in use shows.
    if (EnemyRangeAttack* range = rangeAttack.Get())
        if (GameObject* gun = range->GunObj.Get()) gun->SetActive(attackType == ATTACKTYPE::RANGE);
    if (EnemyMeleeAttack* melee = meleeAttack.Get())
        if (GameObject* weapon = melee->MeleeObj.Get())
            weapon->SetActive(attackType == ATTACKTYPE::MELEE);
    // 8. The upgrade record's ranged damage, unless the level set this enemy's damage (the
    // spawner does that before activation, and the level's word is the last).
    if (const UpgradedCharacterParameter* upgrade = upgradedCharacterID.Get())
        if (EnemyRangeAttack* range = rangeAttack.Get(); range && !range->hasLevelDamage())
            range->damage = static_cast<float>(upgrade->UpgradeRangeDamage());
}

// Direction and yaw have to change together: movement reads _direction, while target checks and
// attacks read the facing.
void SmartEnemyGrounded::Flip() {
    _direction = Vector2{-_direction.x, -_direction.y};
    const Vector3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, isFacingRight() ? 0.0f : 180.0f, e.z});
}

void SmartEnemyGrounded::Update() {
    // The health bar, the animator and the target finder lie apart in memory and each leads on
    // to more: asked for at once, their first loads overlap instead of waiting in turn.
    __builtin_prefetch(healthBar.Get());
    // Prefetching is only a hint and does not fault on a null address, so these need no checks.
    __builtin_prefetch(anim.Get());
    __builtin_prefetch(checkTarget.Get());
    // 1.
    Enemy::Update();
    // 2.
    HandleAnimation();
    // 3.
    if (enemyState == ENEMYSTATE::WALK && BattlePlaying()) {
        // The finder takes the side to search as a sign: 1 for right, -1 for left.
        CheckTargetHelper* finder = checkTarget.Get();
        if (finder && finder->CheckTarget(isFacingRight() ? 1 : -1))
            DetectPlayer(delayChasePlayerWhenDetect);
    } else {
        // Outside WALK, or while the battle is not playing, sideways speed is dropped at once
        // rather than smoothed away.
        velocity.x = 0.0f;
    }
}

void SmartEnemyGrounded::HandleAnimation() {
    // The velocity is the one left by the previous LateUpdate, as this runs before the current
    // frame's move.
    const float speed = std::fabs(velocity.x);
    AnimSetFloat(speedParameter, speed);
    AnimSetBool(runningParameter, speed > walkSpeed);
    AnimSetBool(stunningParameter, isStunning);
}

// Moves current towards target and keeps the spring's speed in rate, which the caller must hand
// back unchanged on the next call. With current 0, target 2, rate 0, smoothTime 0.1 and dt 0.02,
// it returns about 0.12 and leaves rate near 10.7.
float SmartEnemyGrounded::Smooth(float current, float target, float& rate, float smoothTime,
                                 float dt) {
    // 1.
    const float s = std::max(0.0001f, smoothTime);
    // The lower limit on smoothTime above keeps this division finite when the time is zero.
    const float omega = 2.0f / s;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // 2.
    const float change = current - target;
    const float temp = (rate + omega * change) * dt;
    rate = (rate - omega * temp) * k;
    float result = target + (change + temp) * k;
    // 3. Never past the target.
    if ((target - current > 0.0f && result > target) ||
        (target - current <= 0.0f && result <= target)) {
        // Clearing the rate with the clamp keeps leftover speed from carrying the value past the
        // target on the next call.
        result = target;
        rate = 0.0f;
    }
    return result;
}

// The order matters: the wall test uses the contacts of the last move, while the vertical reset
// and the attack check come after the new one.
void SmartEnemyGrounded::LateUpdate() {
    // 1.
    if (!BattlePlaying()) return;
    Controller2D* c = controller.Get();
    // 2.
    if (!isPlaying || isSocking || enemyEffect == ENEMYEFFECT::SHOKING || !c) {
        // Clearing the whole velocity also drops gathered fall speed, so a held enemy starts
        // falling from rest once released.
        velocity = Vector3();
        return;
    }
    // 3.
    const bool holds = isStopping || isStunning || enemyState != ENEMYSTATE::WALK ||
                       enemyEffect == ENEMYEFFECT::FREEZE;
    // A zero target makes the enemy slow down through the spring; gravity and the move below still
    // apply, so a frozen or stunned enemy keeps falling.
    const float targetSpeed = holds ? 0.0f : _direction.x * moveSpeed;
    // 4.
    const float dt = Time::deltaTime();
    // Grounded enemies use the shorter time and so reach their target speed sooner than those in
    // the air.
    velocity.x = Smooth(velocity.x, targetSpeed, velocityXSmoothing,
                        c->collisions.below ? kGroundSmoothing : kAirSmoothing, dt);
    // 5.
    velocity.y -= gravity * dt;
    // 6. No pushing into a wall found by the previous move.
    if ((_direction.x > 0.0f && c->collisions.right) || (_direction.x < 0.0f && c->collisions.left))
        velocity.x = 0.0f;
    // 7.
    c->Move(velocity * (dt * multipleSpeed), false, isFacingRight(), true);
    // 8.
    if (c->collisions.above || c->collisions.below) velocity.y = 0.0f;
    // 9.
    if (isPlaying && isPlayerDetected && allowCheckAttack && enemyEffect != ENEMYEFFECT::FREEZE)
        CheckAttack();
}

// Summoning comes before the normal attack and ends the check for this frame. Otherwise the attack
// type picks one component, and nothing happens if it is absent or its AllowAction refuses.
void SmartEnemyGrounded::CheckAttack() {
    // A summoner summons whenever its cool-down and its cap on live minions allow.
    if (EnemyCallMinion* summoner = callMinion.Get(); summoner && summoner->CanCallMinion()) {
        CallMinion();
        // A hit may cut the summoning clip short of its action frame: attack choice then comes
        // back as late as it would after the whole clip, rather than never.
        Invoke("AllowCheckAttack",
               AnimationHelper::getAnimationLength(anim.Get(), "Summon") + kAllowCheckAttackDelay);
        return;
    }
    switch (attackType) {
        case ATTACKTYPE::RANGE:
            if (EnemyRangeAttack* range = rangeAttack.Get(); range && range->AllowAction()) {
                // ATTACK is set before the player check, so a failed check must put WALK back
                // unless an attack is still running; otherwise the enemy would stay halted.
                enemyState = ENEMYSTATE::ATTACK;
                if (range->CheckPlayer(isFacingRight())) {
                    range->Action();
                    AnimSetTrigger("shoot");
                } else if (!range->isAttacking && enemyState == ENEMYSTATE::ATTACK) {
                    enemyState = ENEMYSTATE::WALK;
                }
            }
            break;
        case ATTACKTYPE::MELEE:
            if (EnemyMeleeAttack* melee = meleeAttack.Get(); melee && melee->AllowAction()) {
                // Unlike the ranged and throwing cases, melee enters ATTACK only after the check
                // succeeds, so an enemy with nobody in reach keeps walking.
                if (melee->CheckPlayer(isFacingRight())) {
                    enemyState = ENEMYSTATE::ATTACK;
                    melee->Action();
                    AnimSetTrigger("melee");
                } else if (!melee->isAttacking && enemyState == ENEMYSTATE::ATTACK) {
                    enemyState = ENEMYSTATE::WALK;
                }
            }
            break;
        case ATTACKTYPE::THROW:
            if (EnemyThrowAttack* thrower = throwAttack.Get(); thrower && thrower->AllowAction()) {
                enemyState = ENEMYSTATE::ATTACK;
                if (thrower->CheckPlayer()) {
                    thrower->Action();
                    AnimSetTrigger("throw");
                } else if (!thrower->isAttacking && enemyState == ENEMYSTATE::ATTACK) {
                    enemyState = ENEMYSTATE::WALK;
                }
            }
            break;
        case ATTACKTYPE::NONE:
            break;
    }
}

// Starts the clip only; the minions come from AnimCallMinion. Clearing allowCheckAttack stops
// LateUpdate from choosing another action until AllowCheckAttack runs.
void SmartEnemyGrounded::CallMinion() {
    AnimSetTrigger("callMinion");
    enemyState = ENEMYSTATE::ATTACK;
    allowCheckAttack = false;
}

void SmartEnemyGrounded::AllowCheckAttack() {
    allowCheckAttack = true;
}

// Replaces the velocity instead of adding to it, so earlier walking or falling speed is lost.
void SmartEnemyGrounded::SetForce(float x, float y) {
    velocity = Vector3{x, y, 0.0f};
}

void SmartEnemyGrounded::DetectPlayer(float delayChase) {
    Enemy::DetectPlayer(delayChase);
}

// Hits on a stunned enemy are ignored here before the base class sees them. The death test comes
// after the base call because that call may lead to Die, and a dead enemy must not play its hit
// reaction.
void SmartEnemyGrounded::Hit(Vector2 force, bool pushBack, bool knockDownRagdoll, bool shock) {
    // 1.
    if (!isPlaying || isStunning) return;
    // 2.
    Enemy::Hit(force, pushBack, knockDownRagdoll, shock);
    // 3.
    if (isDead) return;
    // 4.
    AnimSetTrigger("hit");
    // Dropping an item on a hit does not depend on the push, so it comes before the knock-down
    // return.
    if (SpawnItemHelper* items = spawnItem.Get(); items && items->spawnWhenHit) items->Spawn();
    // 5.
    if (knockDownRagdoll) return;
    if (pushBack) StartCoroutine(PushBack(force));
}

// Sets the velocity once and finishes; the slowing down afterwards is done by the smoothing in
// LateUpdate.
Routine SmartEnemyGrounded::PushBack(Vector2 force) {
    SetForce(force.x, force.y);
    co_return;
}

// The stun time is ignored: only the velocity changes.
void SmartEnemyGrounded::KnockBack(Vector2 force, float) {
    velocity = Vector3{force.x, force.y, 0.0f};
}

void SmartEnemyGrounded::Stun(float time) {
    StartCoroutine(StunCo(time));
}

void SmartEnemyGrounded::StunManuallyOn() {
    BeginStun();
}

void SmartEnemyGrounded::StunManuallyOff() {
    isStunning = false;
}

// The early return makes a second call harmless to the item drop and the timers. The remaining
// steps depend on the effect: burning leaves its routine running, an explosion or DESTROY removes
// the body at once, and other deaths wait for the clip.
void SmartEnemyGrounded::Die() {
    // 1.
    if (isDead) return;
    // 2.
    Enemy::Die();
    // 3.
    isDead = true;
    // Drops pending delayed calls, such as the one that would allow attack checks again.
    CancelInvoke();
    // 4. Arrows, attacks and target finders no longer meet the body.
    DisableHitBoxes();
    // 5.
    if (SpawnItemHelper* items = spawnItem.Get(); items && items->spawnWhenDie) items->Spawn();
    // 6.
    AnimSetBool("isDead", true);
    // 7. The burn routine switches the body off when the burn ends.
    if (enemyEffect == ENEMYEFFECT::BURNING) return;
    // 8.
    if (enemyEffect == ENEMYEFFECT::EXPLOSION || dieBehavior == DIEBEHAVIOR::DESTROY) {
        // The object goes inactive in this same call, so no death clip is waited for.
        gameObject().SetActive(false);
        return;
    }
    // 9.
    StopAllCoroutines();
    // Must follow StopAllCoroutines, which would otherwise stop this routine too. A death clip of
    // 1.2 seconds keeps the body for 3.2.
    StartCoroutine(
        DisableEnemy(AnimationHelper::getAnimationLength(anim.Get(), "Die") + kStayAfterDeath));
}

// Opens the melee hit check, which AnimMeleeAttackEnd closes; a clip needs both frames.
void SmartEnemyGrounded::AnimMeleeAttackStart() {
    if (EnemyMeleeAttack* melee = meleeAttack.Get()) melee->Check4Hit();
}

void SmartEnemyGrounded::AnimMeleeAttackEnd() {
    if (EnemyMeleeAttack* melee = meleeAttack.Get()) melee->EndCheck4Hit();
}

void SmartEnemyGrounded::AnimThrow() {
    if (EnemyThrowAttack* thrower = throwAttack.Get()) thrower->Throw(isFacingRight());
}

void SmartEnemyGrounded::AnimShoot() {
    if (EnemyRangeAttack* range = rangeAttack.Get()) range->Shoot(isFacingRight());
}

// Attack checks return two seconds after this frame, normally sooner than through the fallback set
// in CheckAttack, which counts the whole clip as well.
void SmartEnemyGrounded::AnimCallMinion() {
    if (EnemyCallMinion* summoner = callMinion.Get()) summoner->CallMinion(isFacingRight());
    Invoke("AllowCheckAttack", kAllowCheckAttackDelay);
}

void SmartEnemyGrounded::Reflect(Fields& f) {
    Enemy::Reflect(f);
    f("isSocking", isSocking);
}

// The names are matched as text: "AllowCheckAttack" is also the string given to Invoke, so rename
// both together. The lambdas capture this and must not be called after the enemy is gone.
void SmartEnemyGrounded::Operations(OperationTable& ops) {
    Enemy::Operations(ops);
    ops.Add("AnimMeleeAttackStart", [this] { AnimMeleeAttackStart(); });
    ops.Add("AnimMeleeAttackEnd", [this] { AnimMeleeAttackEnd(); });
    ops.Add("AnimThrow", [this] { AnimThrow(); });
    ops.Add("AnimShoot", [this] { AnimShoot(); });
    ops.Add("AnimCallMinion", [this] { AnimCallMinion(); });
    ops.Add("AllowCheckAttack", [this] { AllowCheckAttack(); });
}

}  // namespace parapet
