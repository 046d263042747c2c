/*
 * Runs the life of a fighting body from start to switch-off: setup, health and its floating bar,
 * incoming hits, status effects and death. A hit enters through TakeDamage, which lowers
 * currentHealth and then leads to Die, to a status effect, to Hit, or to both of the last two.
 * Burning and shock drain health from Update, while poison ticks inside its own routine. Effects
 * share the single enemyEffect slot, and a serial per kind of effect tells a timed routine whether
 * it still owns the ending. Start must run before damage counts, because it fills currentHealth
 * and finds the animator and the bar.
 */
#include "game/enemies/Enemy.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Fields.h"
#include "engine/data/ObjectCloner.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/routine/Routine.h"
#include "game/archer/CheckTargetHelper.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameManager.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/GiveCoinWhenDie.h"
#include "game/enemies/GiveExpWhenDie.h"
#include "game/enemies/HealthBarEnemyNew.h"
#include "game/progress/UpgradedCharacterParameter.h"
#include "game/ui/battle/FloatingTextManager.h"

namespace parapet {

namespace {

// The looks the animator shows for a status effect.
constexpr std::string_view kFreezingLook = "isFreezing";
constexpr std::string_view kLightingLook = "isLighting";
constexpr std::string_view kPoisoningLook = "isPoisoning";

// Drops z, so effect positions are worked out in the plane and z is set to 0 when they are placed.
Vector2 Flat(Vector3 p) {
    return {p.x, p.y};
}

}  // namespace

Enemy::Enemy() = default;
Enemy::Enemy(const Enemy& other) = default;
Enemy::~Enemy() = default;

bool Enemy::isFacingRight() const {
    return FacesRight(transform().eulerAngles().y);
}

// Repeat brings the angle into 0 to 360 before it is compared with 180. For example 540 and -180
// both become 180 and face right, 179.6 is 0.4 away and still does, and 360 becomes 0, which is
// 180 away, so it faces left.
bool Enemy::FacesRight(float turnY) {
    // A body stands turned by 0 or 180 degrees nearly always: those are answered at once.
    if (turnY == 0.0f) return false;
    if (turnY == 180.0f) return true;
    return std::fabs(Mathf::Repeat(turnY, 360.0f) - 180.0f) < 0.5f;
}

// Joins the battle's listeners on enabling; Die leaves them again. Without a GameManager the body
// still counts as playing but gets no battle events.
void Enemy::OnEnable() {
    if (GameManager::Instance) GameManager::Instance->AddListener(this);
    isPlaying = true;
}

// currentHealth and moveSpeed are copied from health and walkSpeed here, so a change to those two
// must come before this runs to count for the starting values.
void Enemy::Start() {
    // 1-2.
    if (!useGravity) gravity = 0.0f;
    currentHealth = health;
    moveSpeed = walkSpeed;

    // 3. The floating bar is an object of its own, not a child of the body.
    const Vector3 offset(healthBarOffset.x, healthBarOffset.y, 0.0f);
    // Without a template healthBar stays empty. Later uses go through healthBar.Get() and skip a
    // missing bar, so the body fights on without one.
    if (GameObject* barTemplate = Resources::LoadTemplate("HealthBar")) {
        GameObject* bar = Instantiate(*barTemplate, offset, Vector3());
        healthBar = bar->GetComponent<HealthBarEnemyNew>();
        if (HealthBarEnemyNew* b = healthBar.Get())
            b->Init(&transform(), offset);
        else
            Log::Error("Enemy ", gameObject().name(),
                       ": the HealthBar template carries no HealthBarEnemyNew");
    }

    // 4.
    anim = GetComponent<Animator>();
    checkTarget = GetComponent<CheckTargetHelper>();

    // 5.
    switch (startBehavior) {
        case STARTBEHAVIOR::NONE:
        case STARTBEHAVIOR::WALK_RIGHT:
        case STARTBEHAVIOR::WALK_LEFT:
            // Walking right and walking left give the same state; this switch does not turn the
            // body.
            enemyState = ENEMYSTATE::WALK;
            break;
        case STARTBEHAVIOR::BURROWUP:
            SoundManager::PlaySfx(soundSpawn, soundSpawnVol);
            enemyState = ENEMYSTATE::SPAWNING;
            AnimSetTrigger("spawn");
            // The call is made by name, so the string must match the one registered in Operations.
            // Until it comes the body stays in SPAWNING and does not walk.
            Invoke("FinishSpawning", spawnDelay);
            break;
        // enemyState keeps the value it already had, IDLE unless the data or a subclass set
        // another.
        case STARTBEHAVIOR::PARACHUTE:
            break;
    }
}

void Enemy::FinishSpawning() {
    // A body that died, or whose battle was lost, during the spawn delay is no longer SPAWNING and
    // playing, so the late call cannot set it walking.
    if (enemyState == ENEMYSTATE::SPAWNING && isPlaying) enemyState = ENEMYSTATE::WALK;
}

void Enemy::Update() {
    // Burn and shock damage is taken once per Update and is not scaled by frame time: a value of 2
    // costs 2 health on each frame the effect lasts.
    if (enemyEffect == ENEMYEFFECT::BURNING) CheckDamagePerFrame(damageBurningPerFrame);
    if (enemyEffect == ENEMYEFFECT::SHOKING) CheckDamagePerFrame(damageShockingPerFrame);
    // The bar turns with the body.
    if (HealthBarEnemyNew* bar = healthBar.Get()) {
        Transform& t = bar->transform();
        const Vector3 s = t.localScale();
        // The absolute value removes an earlier mirroring before the new sign is applied. Negating
        // the raw scale would flip the bar back and forth every frame while the body is mirrored.
        const float x = std::fabs(s.x);
        const Vector3 turned{transform().localScale().x <= 0.0f ? -x : x, s.y, 0.0f};
        if (turned != s) t.SetLocalScale(turned);  // an unchanged transform stays unmarked
    }
}

// The fraction is cut off, so 2.9 takes 2 and anything below 1 takes nothing. Unlike TakeDamage
// this does not ask isStopping, so a stopped body still burns.
void Enemy::CheckDamagePerFrame(float damage) {
    if (enemyState == ENEMYSTATE::DEATH) return;
    currentHealth -= static_cast<int>(damage);
    UpdateHealthBar();
    if (currentHealth <= 0) Die();
}

// Both sides become float before dividing, otherwise 30 of 100 would give 0 instead of 0.3. A
// killing blow can leave currentHealth below zero, and the bar then receives a negative fraction.
void Enemy::UpdateHealthBar() {
    if (HealthBarEnemyNew* bar = healthBar.Get())
        bar->UpdateValue(static_cast<float>(currentHealth) / static_cast<float>(health));
}

void Enemy::ShowDamageNumber(int amount) {
    if (!FloatingTextManager::Instance) return;
    FloatingTextManager::Instance->ShowText(std::to_string(amount), healthBarOffset, Color::red(),
                                            Flat(transform().position()), -1);
}

// Draws x and y separately, so the points fill a rectangle around the centre: a range of 0.5 by
// 0.25 reaches 0.5 to either side and 0.25 up and down.
Vector2 Enemy::Scatter(Vector2 range) const {
    return {Random::Range(-range.x, range.x), Random::Range(-range.y, range.y)};
}

void Enemy::DetectPlayer(float delayChase) {
    if (isPlayerDetected) return;
    StartCoroutine(DelayBeforeChasePlayer(delayChase));
}

Routine Enemy::DelayBeforeChasePlayer(float delay) {
    co_await NextFrame();
    while (isStopping || isStunning) co_await NextFrame();
    // Set before the delay rather than after it, so further DetectPlayer calls during the wait
    // return at once instead of starting another chase.
    isPlayerDetected = true;
    if (delay > 0.0f) {
        enemyState = ENEMYSTATE::IDLE;
        co_await WaitForSeconds(delay);
    }
    // A body that died meanwhile stays dead.
    if (enemyState != ENEMYSTATE::ATTACK && enemyState != ENEMYSTATE::DEATH)
        enemyState = ENEMYSTATE::WALK;
}

// Handles one hit in a fixed order: refuse it, record it, take the health, show it, then die or
// react. The hit's details are stored in members first, so that Hit, Die and their overrides can
// read them.
void Enemy::TakeDamage(float damage, Vector2 force, Vector2 hitPoint, GameObject* instigator,
                       BODYPART bodyPart, const std::shared_ptr<WeaponEffect>& weaponEffect,
                       WEAPON_EFFECT forceEffect) {
    // 1.
    if (enemyState == ENEMYSTATE::DEATH || isStopping) return;
    // 2.
    const int amount = static_cast<int>(damage);
    _bodyPart = bodyPart;
    _bodyPartForce = force;
    _damage = damage;
    hitPos = hitPoint;
    currentHealth -= amount;
    // 3.
    ShowDamageNumber(amount);
    // 4.
    knockBackForce = force;
    // 5.
    if (hitFX) {
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(hitFX.Get(), true)) {
            const Vector2 p = hitPos + Scatter(randomHitPoint);
            fx->transform().SetPosition({p.x, p.y, 0.0f});
        }
    }
    // 6.
    if (bloodPuddleFX) {
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(bloodPuddleFX.Get(), true)) {
            const Vector2 p = Flat(transform().position()) + Scatter(randomBloodPuddlePoint);
            fx->transform().SetPosition({p.x, p.y, 0.0f});
        }
    }
    // 7.
    UpdateHealthBar();
    // 8.
    if (currentHealth <= 0) {
        // Must be set before Die, which picks the blow-up branch by looking at enemyEffect. It
        // also replaces a freeze, so an exploding body shows no frozen death effect.
        if (dieBehavior == DIEBEHAVIOR::BLOWUP) enemyEffect = ENEMYEFFECT::EXPLOSION;
        Die();
        // A killing hit ends here, so a dead body gets no new status effect and no Hit reaction.
        return;
    }
    // 9.
    if (weaponEffect) {
        const WEAPON_EFFECT effect = EffectOfHit(weaponEffect, forceEffect);
        // Lightning goes on to Hit after taking hold. Freeze and poison return instead, even when
        // their chance fails, so those hits bring no hit sound and no knock-back from here.
        switch (effect) {
            case WEAPON_EFFECT::LIGHTING:
                Lighting(0.5f, instigator);
                break;
            case WEAPON_EFFECT::FREEZE:
                // The draw runs from 0 to 1 and passes when it is at or below the chance: 0.25
                // freezes about one hit in four, and 1 always passes.
                if (Random::Range(0.0f, 1.0f) <= weaponEffect->freezeChance)
                    Freeze(weaponEffect->freezeTime, instigator);
                return;
            case WEAPON_EFFECT::POISON:
                if (Random::Range(0.0f, 1.0f) <= weaponEffect->poisonChance)
                    Poison(weaponEffect->poisonDamagePerSec, weaponEffect->poisonTime, instigator);
                return;
            case WEAPON_EFFECT::NONE:
                break;
        }
    }
    // 10.
    Hit(force, false, false, false);
}

// The arguments are unused; the push comes from knockBackForce, which TakeDamage stores just
// before. A direct caller would push with the force of the last hit.
void Enemy::Hit(Vector2, bool, bool, bool) {
    SoundManager::PlaySfx(soundHit, soundHitVol);
    if (hitBehavior == HITBEHAVIOR::CANKNOCKBACK) KnockBack(knockBackForce, 0.0f);
}

// The base body neither moves nor stops for these four. A subclass that should be pushed or
// stunned overrides them, and may use BeginStun and StunCo.
void Enemy::KnockBack(Vector2, float) {}
void Enemy::Stun(float) {}
void Enemy::StunManuallyOn() {}
void Enemy::StunManuallyOff() {}

// ---- status effects ---------------------------------------------------------------------------

void Enemy::Freeze(float time, GameObject*) {
    // A second freeze during the first is ignored and does not prolong it. The same test ignores a
    // freeze during a lightning strike, as both hold FREEZE.
    if (enemyEffect == ENEMYEFFECT::FREEZE) return;
    if (enemyEffect == ENEMYEFFECT::SHOKING || enemyEffect == ENEMYEFFECT::BURNING)
        enemyEffect = ENEMYEFFECT::NONE;
    // Asked only after shock or burning has been cleared, so a body that cannot be frozen still
    // loses those effects.
    if (!canBeFreeze) return;
    enemyEffect = ENEMYEFFECT::FREEZE;
    frozenLook = FrozenLook::Freezing;
    // The state is set before the routine starts, because the routine quits at once when it does
    // not find FREEZE. Raising the serial makes earlier waits stale: if freeze 1 is cut short by a
    // burn and freeze 2 follows, the wait of freeze 1 ends with 1 against 2 and leaves freeze 2
    // alone.
    StartCoroutine(UnFreezeCo(time, ++freezeApplication));
}

void Enemy::Lighting(float time, GameObject*) {
    // No immunity flag is asked here, so canBeFreeze does not protect a body from being held by
    // lightning.
    if (enemyEffect == ENEMYEFFECT::FREEZE) return;
    if (enemyEffect == ENEMYEFFECT::SHOKING || enemyEffect == ENEMYEFFECT::BURNING)
        enemyEffect = ENEMYEFFECT::NONE;
    // A lightning strike holds the body like a freeze.
    enemyEffect = ENEMYEFFECT::FREEZE;
    frozenLook = FrozenLook::Lighting;
    // Uses the same serial as Freeze, since either one can hold FREEZE and an old wait of one kind
    // must not end a later hold of the other.
    StartCoroutine(UnLightingCo(time, ++freezeApplication));
}

void Enemy::Burning(float damage, GameObject*) {
    if (enemyEffect == ENEMYEFFECT::BURNING) return;
    if (enemyEffect == ENEMYEFFECT::SHOKING) enemyEffect = ENEMYEFFECT::NONE;
    // Goes through UnFreeze instead of just overwriting the state, so that the freezing or
    // lightning look is switched off as well.
    if (enemyEffect == ENEMYEFFECT::FREEZE) UnFreeze();
    if (!canBeBurn) return;
    enemyEffect = ENEMYEFFECT::BURNING;
    damageBurningPerFrame = damage;
    // A burn lasts one second whatever its damage, and being hit by fire again during it does not
    // extend it.
    StartCoroutine(BurnOutCo(1.0f, ++burnApplication));
}

void Enemy::Poison(float damage, float time, GameObject*) {
    // Burning keeps poison out, while Burning itself does replace the POISON state. The poison
    // routine then goes on ticking beside the burn.
    if (enemyEffect == ENEMYEFFECT::BURNING || enemyEffect == ENEMYEFFECT::POISON) return;
    if (enemyEffect == ENEMYEFFECT::SHOKING) enemyEffect = ENEMYEFFECT::NONE;
    if (enemyEffect == ENEMYEFFECT::FREEZE) UnFreeze();
    if (!canBePoison) return;
    enemyEffect = ENEMYEFFECT::POISON;
    damagePoisonPerSecond = damage;
    StartCoroutine(PoisonCo(time, ++poisonApplication));
}

void Enemy::Shoking(float damage, GameObject*) {
    if (enemyEffect == ENEMYEFFECT::SHOKING) return;
    if (enemyEffect == ENEMYEFFECT::BURNING) enemyEffect = ENEMYEFFECT::NONE;
    if (enemyEffect == ENEMYEFFECT::FREEZE) UnFreeze();
    if (!canBeShock) return;
    // A poisoned body becomes SHOKING here too; only the state changes hands, and the poison ticks
    // and slow run on until PoisonEnd.
    enemyEffect = ENEMYEFFECT::SHOKING;
    damageShockingPerFrame = damage;
    StartCoroutine(UnShockCo(++shockApplication));
}

Routine Enemy::UnFreezeCo(float time, uint32_t application) {
    AnimSetBool(kFreezingLook, true);
    if (enemyEffect != ENEMYEFFECT::FREEZE) co_return;
    co_await WaitForSeconds(time);
    // A freeze ended early and applied again meanwhile owns its own end.
    if (application == freezeApplication) UnFreeze();
}

void Enemy::UnFreeze() {
    // UnFreeze can arrive after something else has replaced the state; the check keeps it from
    // wiping the newer effect.
    if (enemyEffect == ENEMYEFFECT::FREEZE) EndFrozenState();
}

Routine Enemy::UnLightingCo(float time, uint32_t application) {
    AnimSetBool(kLightingLook, true);
    if (enemyEffect != ENEMYEFFECT::FREEZE) co_return;
    co_await WaitForSeconds(time);
    if (application == freezeApplication) UnLighting();
}

void Enemy::UnLighting() {
    if (enemyEffect == ENEMYEFFECT::FREEZE) EndFrozenState();
}

void Enemy::EndFrozenState() {
    enemyEffect = ENEMYEFFECT::NONE;
    // Whichever ended it, the look of the application that held the state goes with it.
    if (frozenLook == FrozenLook::Freezing) AnimSetBool(kFreezingLook, false);
    if (frozenLook == FrozenLook::Lighting) AnimSetBool(kLightingLook, false);
    frozenLook = FrozenLook::None;
}

Routine Enemy::BurnOutCo(float time, uint32_t application) {
    if (enemyEffect == ENEMYEFFECT::BURNING) co_await WaitForSeconds(time);
    if (application != burnApplication) co_return;
    // A body that died during the burn is switched off when the burn's second is over, not at the
    // moment of death. The effect is cleared before that.
    if (enemyState == ENEMYSTATE::DEATH) {
        BurnOut();
        gameObject().SetActive(false);
    }
    BurnOut();
}

void Enemy::BurnOut() {
    if (enemyEffect == ENEMYEFFECT::BURNING) enemyEffect = ENEMYEFFECT::NONE;
}

Routine Enemy::UnShockCo(uint32_t application) {
    if (enemyEffect != ENEMYEFFECT::SHOKING) co_return;
    // timeShocking is read when the wait begins, so a later change affects only the next shock.
    co_await WaitForSeconds(timeShocking);
    if (application == shockApplication) UnShock();
}

void Enemy::UnShock() {
    if (enemyEffect == ENEMYEFFECT::SHOKING) enemyEffect = ENEMYEFFECT::NONE;
}

Routine Enemy::PoisonCo(float time, uint32_t application) {
    // 1.
    AnimSetBool(kPoisoningLook, true);
    // The slow lasts until PoisonEnd sets the factor back to 1, even if another effect takes over
    // enemyEffect meanwhile.
    multipleSpeed = poisonSlowSpeed;
    if (enemyEffect != ENEMYEFFECT::POISON) co_return;
    // 2. One tick a second; it goes on when another effect replaced poison meanwhile.
    for (int ticks = static_cast<int>(time); ticks > 0; --ticks) {
        // The wait comes before the damage, so the first tick lands after one second. A time of
        // 3.7 gives 3 ticks, and a time below 1 gives none.
        co_await WaitForSeconds(1.0f);
        // A body that died of something else takes no more poison (and dies only once).
        if (enemyState == ENEMYSTATE::DEATH) continue;
        // With 10 percent resistance the factor lies between 80 and 90, so 50 poison damage takes
        // 40 to 45 per tick. With 100 percent it lies between -10 and 0, which the clamp below
        // turns into 0.
        const float r = Random::Range(90.0f - resistPoisonPercent, 100.0f - resistPoisonPercent);
        // High resistance weakens the tick to nothing, never to healing.
        const int amount = std::max(0, static_cast<int>(damagePoisonPerSecond * r * 0.01f));
        currentHealth -= amount;
        UpdateHealthBar();
        ShowDamageNumber(amount);
        if (currentHealth <= 0) {
            // The look and slow are removed before Die, as the return skips the ending below. That
            // ending's switch-off is for bodies that died of something else while poisoned.
            if (application == poisonApplication) PoisonEnd();
            Die();
            co_return;
        }
    }
    // 3.
    if (enemyState == ENEMYSTATE::DEATH) {
        // The remaining seconds were still waited out after the death, so the body is switched off
        // only when the poisoning would have ended.
        BurnOut();
        gameObject().SetActive(false);
    }
    // A poisoning applied after this one owns its own end.
    if (application == poisonApplication) PoisonEnd();
}

void Enemy::PoisonEnd() {
    // The slow and the look go with the poison, whatever effect has replaced it since.
    AnimSetBool(kPoisoningLook, false);
    multipleSpeed = 1.0f;
    if (enemyEffect == ENEMYEFFECT::POISON) enemyEffect = ENEMYEFFECT::NONE;
}

// ---- death ------------------------------------------------------------------------------------

void Enemy::Die() {
    // 1-2.
    isPlaying = false;
    // Leaving the listeners keeps later battle events, such as a lost battle, from reaching the
    // dead body.
    if (GameManager::Instance) GameManager::Instance->RemoveListener(this);
    isPlayerDetected = false;
    // Callers here rule out DEATH before calling Die, since a second run would hand out the coins
    // and experience again.
    enemyState = ENEMYSTATE::DEATH;
    // 3.
    if (GiveCoinWhenDie* coin = GetComponent<GiveCoinWhenDie>()) coin->GiveCoin();
    if (GiveExpWhenDie* exp = GetComponent<GiveExpWhenDie>()) exp->GiveExp();
    // 4.
    if (const GameObject* fx = dieFX.Get())
        Instantiate(*fx, transform().position(), fx->transform().eulerAngles());
    // 5.
    if (enemyEffect == ENEMYEFFECT::FREEZE && dieFrozenFX) {
        // A frozen death is shown at hitPos, the point of the last hit, and not at the body's own
        // position.
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(dieFrozenFX.Get(), true))
            fx->transform().SetPosition({hitPos.x, hitPos.y, 0.0f});
    }
    // 6.
    if (enemyEffect == ENEMYEFFECT::EXPLOSION) {
        const Vector2 body = Flat(transform().position());
        if (bloodPuddleFX) {
            // The bound is drawn anew before each pass: 2, 3 or 4 puddles.
            for (int i = 0; i < Random::Range(2, 5); ++i) {
                // The first two passes always happen, the third in two of three cases and the
                // fourth in one of three after that. This gives 2 puddles in 3 of 9 deaths, 3 in 4
                // of 9 and 4 in 2 of 9.
                if (GameObject* fx = SpawnSystemHelper::GetNextObject(bloodPuddleFX.Get(), true)) {
                    // Doubling the range spreads the puddles wider than those of a plain hit: 0.5
                    // by 0.25 becomes 1 by 0.5.
                    const Vector2 p = body + Scatter(randomBloodPuddlePoint * 2.0f);
                    fx->transform().SetPosition({p.x, p.y, 0.0f});
                }
            }
        }
        if (!explosionFX.empty()) {
            // One explosion, a second one every other time.
            for (int i = 0; i < Random::Range(1, 3); ++i) {
                // The upper bound of the integer draw is excluded, so three entries give an index
                // of 0 to 2. The empty list is ruled out above, as it would leave nothing to pick.
                const Ref<GameObject>& pick = explosionFX[static_cast<size_t>(
                    Random::Range(0, static_cast<int>(explosionFX.size())))];
                if (GameObject* fx = SpawnSystemHelper::GetNextObject(pick.Get(), false)) {
                    // Placed first and switched on after, so that whatever the effect does on
                    // being enabled happens at the body.
                    fx->transform().SetPosition(transform().position());
                    fx->SetActive(true);
                }
            }
        }
        SoundManager::PlaySfx(soundDieBlow, soundDieBlowVol);
    } else {
        // 7.
        if (enemyEffect == ENEMYEFFECT::SHOKING) enemyEffect = ENEMYEFFECT::NONE;
        SoundManager::PlaySfx(soundDie, soundDieVol);
    }
}

void Enemy::IGameOver() {
    // Die has already cleared isPlaying, so a dead body is not put back to IDLE here.
    if (!isPlaying) return;
    isPlaying = false;
    enemyState = ENEMYSTATE::IDLE;
}

// ---- animator ---------------------------------------------------------------------------------

void Enemy::AnimSetTrigger(std::string_view name) {
    // anim is empty before Start and on a body without an Animator; all these helpers then do
    // nothing, so callers need no check.
    if (Animator* a = anim.Get()) a->SetTrigger(name);
}

void Enemy::AnimSetBool(std::string_view name, bool value) {
    if (Animator* a = anim.Get()) a->SetBool(name, value);
}

void Enemy::AnimSetFloat(std::string_view name, float value) {
    if (Animator* a = anim.Get()) a->SetFloat(name, value);
}

// The parameter is taken by non-const reference because it keeps the lookup between calls, which
// suits values set every frame.
void Enemy::AnimSetBool(AnimatorParameterRef& parameter, bool value) {
    if (Animator* a = anim.Get()) a->SetBool(parameter, value);
}

void Enemy::AnimSetFloat(AnimatorParameterRef& parameter, float value) {
    if (Animator* a = anim.Get()) a->SetFloat(parameter, value);
}

// The strings are the names under which the data is stored, so renaming one cuts it off from
// existing data. Running values such as currentHealth and moveSpeed are left out because Start
// sets them.
void Enemy::Reflect(Fields& f) {
    f("upgradedCharacterID", upgradedCharacterID);
    f("enemyType", enemyType);
    f("useGravity", useGravity);
    f("gravity", gravity);
    f("walkSpeed", walkSpeed);
    f("attackType", attackType);
    f("startBehavior", startBehavior);
    f("dieBehavior", dieBehavior);
    f("hitBehavior", hitBehavior);
    f("spawnDelay", spawnDelay);
    f("multipleSpeed", multipleSpeed);
    f("health", health);
    f("dieFX", dieFX);
    f("hitFX", hitFX);
    f("disableFX", disableFX);
    f("spawnDisableFX", spawnDisableFX);
    f("bloodPuddleFX", bloodPuddleFX);
    f("explosionFX", explosionFX);
    f("randomHitPoint", randomHitPoint);
    f("randomBloodPuddlePoint", randomBloodPuddlePoint);
    f("healthBarOffset", healthBarOffset);
    f("enemyState", enemyState);
    f("enemyEffect", enemyEffect);
    f("canBeFreeze", canBeFreeze);
    f("dieFrozenFX", dieFrozenFX);
    f("canBeBurn", canBeBurn);
    f("dieBurnFX", dieBurnFX);
    f("canBePoison", canBePoison);
    f("resistPoisonPercent", resistPoisonPercent);
    f("poisonSlowSpeed", poisonSlowSpeed);
    f("damagePoisonPerSecond", damagePoisonPerSecond);
    f("canBeShock", canBeShock);
    f("timeShocking", timeShocking);
    f("soundHitVol", soundHitVol);
    f("soundHit", soundHit);
    f("soundDieVol", soundDieVol);
    f("soundDie", soundDie);
    f("soundDieBlowVol", soundDieBlowVol);
    f("soundDieBlow", soundDieBlow);
    f("soundSpawnVol", soundSpawnVol);
    f("soundSpawn", soundSpawn);
    f("isStunning", isStunning);
    f("delayChasePlayerWhenDetect", delayChasePlayerWhenDetect);
}

void Enemy::Operations(OperationTable& ops) {
    // Makes the method reachable for the Invoke by name in Start. A subclass that overrides
    // Operations without calling this one would leave a burrowing body stuck in SPAWNING.
    ops.Add("FinishSpawning", [this] { FinishSpawning(); });
}

void Enemy::BeginStun() {
    AnimSetTrigger("stun");
    isStunning = true;
}

// While isStunning is set, DelayBeforeChasePlayer holds back the chase as well, so a body that
// spots its target while stunned starts after the stun.
Routine Enemy::StunCo(float time) {
    BeginStun();
    co_await WaitForSeconds(time);
    isStunning = false;
}

void Enemy::DisableHitBoxes() {
    std::vector<BoxCollider2D*> boxes;
    gameObject().GetComponents(boxes);
    for (BoxCollider2D* box : boxes) box->SetEnabled(false);
}

Routine Enemy::DisableEnemy(float delay) {
    co_await WaitForSeconds(delay);
    // The effect is optional; without one the body is simply switched off after the delay.
    if (disableFX) {
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(disableFX.Get(), true)) {
            const Transform* at = spawnDisableFX.Get();
            fx->transform().SetPosition(at ? at->position() : transform().position());
        }
    }
    gameObject().SetActive(false);
}

}  // namespace parapet
