/*
 * Strikes the enemies inside a trigger area with poison, lighting or frost for a limited time.
 * Trigger contacts keep a list of the enemies inside; Active starts a routine that waits for those
 * contacts and then strikes the list round by round. Poison and lighting end by a timer running
 * beside it, frost after a single round. Both ways end in Stop, which tells the manager, resets
 * the state and switches the object off.
 */
#include "game/effects/AffectZone.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/routine/Routine.h"
#include "game/audio/SoundManager.h"
#include "game/effects/AffectZoneManager.h"
#include "game/effects/AutoDestroy.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/WeaponEffect.h"

namespace parapet {

namespace {

constexpr const char* kActivating = "isActivating";

Vector2 PositionOf(const Enemy& enemy) {
    const Vector3 p = enemy.transform().position();
    return {p.x, p.y};
}

// A pooled effect switched on at a point; its self-removal, if it has one, after `lifetime`.
void PlaceEffect(const Ref<GameObject>& templ, Vector2 at, float lifetime) {
    if (!templ) return;
    GameObject* fx = SpawnSystemHelper::GetNextObject(templ.Get(), true);
    if (!fx) return;
    // At 0 the effect keeps the removal time it already has.
    if (lifetime > 0.0f)
        if (AutoDestroy* autoDestroy = fx->GetComponent<AutoDestroy>())
            autoDestroy->destroyAfterTime = lifetime;
    fx->transform().SetPosition({at.x, at.y, 0.0f});
}

// A body still fighting: switched off (back in the pool) or dead bodies take no strike.
bool InPlay(const Enemy* enemy) {
    return enemy && enemy->gameObject().activeInHierarchy() &&
           enemy->enemyState != ENEMYSTATE::DEATH;
}

}  // namespace

void AffectZone::Awake() {
    anim = GetComponent<Animator>();
    enemyLayer = LayerMask::NameToLayer("Enemy");
    lightingEffect = std::make_shared<WeaponEffect>();
    lightingEffect->effectType = WEAPON_EFFECT::LIGHTING;
}

void AffectZone::OnEnable() {
    // Enemies listed in an earlier use may be gone; the trigger contacts fill the list afresh.
    listEnemyInZone.clear();
    ShowLooks();
}

void AffectZone::OnDisable() {
    // Switched off while working by anything but Stop (the power buttons would stay locked).
    if (working) {
        // Cleared before the manager is told, so the zone no longer counts as working if that call
        // leads back here.
        working = false;
        if (AffectZoneManager* manager = AffectZoneManager::Instance) manager->FinishAffect();
    }
    StopAllCoroutines();
    isActived = false;
}

// ---- who is inside ----------------------------------------------------------------------------

void AffectZone::Collect(Collider2D& other) {
    GameObject& body = other.gameObject();
    if (body.layer != enemyLayer) return;
    Enemy* enemy = body.GetComponent<Enemy>();
    if (!enemy) return;
    const Ref<Enemy> ref(enemy);
    // Stay contacts repeat while a body is inside, so without this test an enemy would be listed,
    // and struck, several times a round.
    if (std::find(listEnemyInZone.begin(), listEnemyInZone.end(), ref) == listEnemyInZone.end())
        listEnemyInZone.push_back(ref);
}

// A body already inside when the zone is switched on reports only its entry in that step, so
// entries count as staying too.
void AffectZone::OnTriggerEnter2D(Collider2D& other) {
    Collect(other);
}

void AffectZone::OnTriggerStay2D(Collider2D& other) {
    Collect(other);
}

void AffectZone::OnTriggerExit2D(Collider2D& other) {
    Enemy* enemy = other.gameObject().GetComponent<Enemy>();
    if (!enemy) return;
    const Ref<Enemy> ref(enemy);
    // No layer test is needed: an enemy that was not listed leaves the list as it is.
    listEnemyInZone.erase(std::remove(listEnemyInZone.begin(), listEnemyInZone.end(), ref),
                          listEnemyInZone.end());
}

// ---- working ----------------------------------------------------------------------------------

void AffectZone::Active(AffectZoneType _type) {
    // ActiveCo sets isActived only after its first waits; working covers that gap, so a second
    // call cannot start another pair of routines.
    if (isActived || working) return;
    // Set before the routines start, since both choose their course by it.
    zoneType = _type;
    working = true;
    StartCoroutine(ActiveCo());
    if (zoneType == AffectZoneType::Poison || zoneType == AffectZoneType::Lighting)
        StartCoroutine(StopActiveCo());
}

Routine AffectZone::StopActiveCo() {
    // Counted from the call of Active, so the wait for contacts is part of it, and a round still
    // under way is cut short.
    co_await WaitForSeconds(zoneType == AffectZoneType::Poison ? poisonActiveTime
                                                               : lightingActiveTime);
    Stop();
}

Routine AffectZone::ActiveCo() {
    // 1. The trigger contacts fill the list first.
    co_await WaitForFixedUpdate();
    co_await NextFrame();
    // 2.
    isActived = true;
    if (Animator* a = anim.Get()) a->SetBool(kActivating, true);
    ShowLooks();
    while (true) {
        // 3.
        co_await Round();
        // 4.
        if (zoneType == AffectZoneType::Frozen) {
            Stop();  // a freezing zone does one round only
            // Keeps the loop from going round again, as Stop has just ended the zone.
            co_return;
        }
        // The rate counts from the end of a round. Four enemies struck by lighting take 0.4 to 0.8
        // seconds first, then lightingRate passes.
        co_await WaitForSeconds(zoneType == AffectZoneType::Lighting ? lightingRate : poisonRate);
        // Gives up at least one frame a pass, even with an empty zone and a rate of 0.
        co_await NextFrame();
    }
}

Routine AffectZone::Round() {
    if (listEnemyInZone.empty()) co_return;
    // Bodies that enter while the round runs are struck from the next round on.
    roundList.assign(listEnemyInZone.begin(), listEnemyInZone.end());
    // Works on the copy, because contacts change listEnemyInZone during the waits. An enemy that
    // leaves meanwhile is still struck in this round.
    for (size_t i = 0; i < roundList.size(); ++i) {
        Enemy* enemy = roundList[i].Get();
        // Asked anew for each body, as earlier waits give it time to die or return to the pool.
        if (!InPlay(enemy)) continue;
        switch (zoneType) {
            case AffectZoneType::Poison:
                StrikePoison(*enemy);
                break;  // the next body at once
            case AffectZoneType::Lighting:
                StrikeLighting(*enemy);
                co_await WaitForSeconds(Random::Range(0.1f, 0.2f));
                break;
            case AffectZoneType::Frozen:
                StrikeFrozen(*enemy);
                co_await WaitForSeconds(Random::Range(0.1f, 0.2f));
                break;
        }
    }
}

void AffectZone::StrikePoison(Enemy& enemy) {
    // The enemy is given the poison for poisonActiveTime, while the effect below gets
    // poisonAffectTime as its lifetime.
    enemy.Poison(poisonDamage, poisonActiveTime, &gameObject());
    PlaceEffect(poisonFX, PositionOf(enemy), poisonAffectTime);
    SoundManager::PlaySfx(poisonSound);
}

void AffectZone::StrikeLighting(Enemy& enemy) {
    // Read before the damage, so the effect appears where the enemy was hit even if the blow moves
    // it.
    const Vector2 at = PositionOf(enemy);
    enemy.TakeDamage(lightingDamage, {0.0f, 0.0f}, at, &gameObject(), BODYPART::NONE,
                     lightingEffect, WEAPON_EFFECT::NONE);
    PlaceEffect(lightingFX, at, 0.0f);
    SoundManager::PlaySfx(lightingSound);
}

void AffectZone::StrikeFrozen(Enemy& enemy) {
    const Vector2 at = PositionOf(enemy);
    enemy.TakeDamage(frozenDamage, {0.0f, 0.0f}, at, &gameObject(), BODYPART::NONE, nullptr,
                     WEAPON_EFFECT::NONE);
    // A body the blow killed is not frozen on the ground.
    if (enemy.enemyState != ENEMYSTATE::DEATH) enemy.Freeze(frozenAffectTime, &gameObject());
    PlaceEffect(frozenFX, at, frozenAffectTime);
    SoundManager::PlaySfx(forzenSound);
}

void AffectZone::Stop() {
    if (AffectZoneManager* manager = AffectZoneManager::Instance) manager->FinishAffect();
    // Cleared before the object is switched off below, because OnDisable would otherwise call
    // FinishAffect a second time.
    working = false;
    StopAllCoroutines();
    isActived = false;
    if (Animator* a = anim.Get()) a->SetBool(kActivating, false);
    ShowLooks();
    gameObject().SetActive(false);
}

void AffectZone::ShowLooks() {
    auto show = [](const Ref<GameObject>& look, bool visible) {
        if (GameObject* go = look.Get(); go && go->activeSelf() != visible) go->SetActive(visible);
    };
    // Depends on isActived rather than working, so the choice look stays up until ActiveCo has
    // waited for the contacts.
    show(choiceLook, !isActived);
    show(lightingLook, isActived && zoneType == AffectZoneType::Lighting);
    show(frozenLook, isActived && zoneType == AffectZoneType::Frozen);
    show(poisonLook, isActived && zoneType == AffectZoneType::Poison);
}

// ---- scene data -------------------------------------------------------------------------------

void AffectZone::Reflect(Fields& f) {
    f("isActived", isActived);
    f("lightingActiveTime", lightingActiveTime);
    f("lightingDamage", lightingDamage);
    f("lightingFX", lightingFX);
    f("lightingRate", lightingRate);
    f("lightingSound", lightingSound);
    f("frozenAffectTime", frozenAffectTime);
    f("frozenDamage", frozenDamage);
    f("frozenFX", frozenFX);
    f("forzenSound", forzenSound);
    f("poisonActiveTime", poisonActiveTime);
    f("poisonAffectTime", poisonAffectTime);
    f("poisonDamage", poisonDamage);
    f("poisonFX", poisonFX);
    f("poisonRate", poisonRate);
    f("poisonSound", poisonSound);
    f("zoneType", zoneType);
    f("choiceLook", choiceLook);
    f("lightingLook", lightingLook);
    f("frozenLook", frozenLook);
    f("poisonLook", poisonLook);
}

void AffectZone::Operations(OperationTable& ops) {
    // Registers Stop under its name, so it can be run through the operation table as well as from
    // the routines.
    ops.Add("Stop", [this] { Stop(); });
}

}  // namespace parapet
