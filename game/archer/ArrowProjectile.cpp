#include "game/archer/ArrowProjectile.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/data/ObjectCloner.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameManager.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/WeaponEffect.h"
#include "game/ui/battle/FloatingTextManager.h"

namespace parapet {

namespace {

constexpr float kStuckSeconds = 3.0f;  // a miss stays visible this long
constexpr Color kCritColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr int kCritFontSize = 30;

Vector2 Flat(Vector3 p) {
    return {p.x, p.y};
}

}  // namespace

ArrowProjectile::ArrowProjectile() = default;

// A copy is a fresh arrow: its tip and trails are found again, and only the shot that made it
// decides whether it destroys itself.
ArrowProjectile::ArrowProjectile(const ArrowProjectile& other)
    : Projectile(other),
      hitImageBlood(other.hitImageBlood),
      arrowImage(other.arrowImage),
      oldPos(other.oldPos),
      Damage(other.Damage),
      DestroyEffect(other.DestroyEffect),
      timeToLive(other.timeToLive),
      soundHitEnemy(other.soundHitEnemy),
      soundHitEnemyVolume(other.soundHitEnemyVolume),
      soundHitNothing(other.soundHitNothing),
      soundHitNothingVolume(other.soundHitNothingVolume),
      ExplosionObj(other.ExplosionObj),
      timeToLiveCounter(other.timeToLiveCounter),
      parentToHitObject(other.parentToHitObject),
      isHit(other.isHit),
      criticalDamage(other.criticalDamage),
      arrowEffect(other.arrowEffect),
      disableAtYPos(other.disableAtYPos),
      forceEffect(other.forceEffect) {}

ArrowProjectile::~ArrowProjectile() = default;

ArrowProjectile* ArrowProjectile::Take(const ArrowProjectile& arrowTemplate, Vector3 position) {
    const GameObject& source = arrowTemplate.gameObject();
    // The pool's copy, when the scene pools this template.
    const SpawnSystemHelper* pool = SpawnSystemHelper::instance.Get();
    if (pool && pool->poolCursors.contains(source.GetInstanceID())) {
        if (GameObject* copy = SpawnSystemHelper::GetNextObject(&source, false)) {
            if (ArrowProjectile* a = copy->GetComponent<ArrowProjectile>()) {
                // A copy still out (stuck, or in flight when the pool is small) is called back
                // from its last shot first: its ending stops and it leaves what it stuck in.
                copy->SetActive(false);
                copy->transform().SetParent(nullptr);
                copy->transform().SetPosition(position);
                copy->transform().SetEulerAngles(Vector3());
                copy->SetActive(true);
                return a;
            }
        }
    }
    GameObject* copy = Instantiate(source, position, Vector3());
    ArrowProjectile* a = copy ? copy->GetComponent<ArrowProjectile>() : nullptr;
    if (a) a->destroyWhenEnded = true;
    return a;
}

void ArrowProjectile::Awake() {
    head = transform().Find("head");
    if (!head)
        Log::Error("ArrowProjectile ", gameObject().name(),
                   ": no child named \"head\" at the tip; hits cannot pin it");
    std::vector<ParticleSystem*> found;
    gameObject().GetComponentsInChildren(found, true);
    trails.assign(found.begin(), found.end());
}

void ArrowProjectile::OnEnable() {
    isHit = false;
    timeToLiveCounter = timeToLive;
    if (!rig) rig = GetComponent<Rigidbody2D>();
    if (Rigidbody2D* body = rig.Get()) body->SetIsKinematic(false);
    // From here, so the first step of flight is cast too (and a reused copy does not cast from
    // where it was last).
    oldPos = Flat(transform().position());
    if (GameManager::Instance) GameManager::Instance->AddListener(this);
}

void ArrowProjectile::OnDisable() {
    // An ended arrow is out of the battle's events as well as the scene.
    if (GameManager::Instance) GameManager::Instance->RemoveListener(this);
    if (destroyWhenEnded) Destroy(&gameObject());
}

void ArrowProjectile::Init(int damageMin, int damageMax, Vector2 velocityForce, float gravityScale,
                           bool isCritical, std::shared_ptr<WeaponEffect> _arrowEffect,
                           WEAPON_EFFECT _forceEffect, float _disableAtYPos) {
    // 1.
    arrowEffect = std::move(_arrowEffect);
    forceEffect = _forceEffect;
    // 2.
    Damage = Random::Range(damageMin, damageMax);
    // 3.
    criticalDamage = isCritical;
    // 4.
    if (!rig) rig = GetComponent<Rigidbody2D>();
    if (Rigidbody2D* body = rig.Get()) {
        body->SetGravityScale(gravityScale);
        body->SetVelocity(velocityForce);
    } else {
        Log::Error("ArrowProjectile ", gameObject().name(), ": no Rigidbody2D to fly with");
    }
    // 5.
    disableAtYPos = _disableAtYPos;
}

void ArrowProjectile::Update() {
    if (isHit) return;
    const Vector2 now = Flat(transform().position());
    // 1.
    const Vector2 step = now - oldPos;
    if (step.x * step.x + step.y * step.y >= 1e-10f)
        transform().SetEulerAngles({0.0f, 0.0f, std::atan2(step.y, step.x) * Mathf::Rad2Deg});
    // 2.
    if (const RaycastHit2D hit = Physics2D::Linecast(oldPos, now, LayerCollision)) {
        OnHit(hit);
        isHit = true;
    }
    // 3.
    oldPos = Flat(transform().position());
    // A stuck arrow neither runs out of time nor lands: its ending is already set.
    if (isHit) return;
    // 4.
    timeToLiveCounter -= Time::deltaTime();
    if (timeToLiveCounter <= 0.0f) StartEnding(0.0f);
    // 5. Only on the way down: an arrow loosed from below its floor (at a target level with the
    // bow, or above it) would otherwise land the moment it leaves the bow.
    if (disableAtYPos != -1.0f && oldPos.y < disableAtYPos && step.y < 0.0f) {
        SoundManager::PlaySfx(soundHitNothing, soundHitNothingVolume);
        StartEnding(kStuckSeconds);
        isHit = true;
        StopTrails();
    }
}

void ArrowProjectile::OnHit(const RaycastHit2D& hit) {
    // 1. The tip on the hit point.
    if (const Transform* tip = head.Get()) {
        const Vector2 delta = hit.point - Flat(tip->position());
        transform().Translate({delta.x, delta.y, 0.0f});
    }
    StopTrails();
    Collider2D* collider = hit.collider.Get();
    if (!collider) return;
    GameObject& struck = collider->gameObject();
    // 2.
    if (ICanTakeDamage* target = struck.GetComponent<ICanTakeDamage>()) {
        OnCollideTakeDamage(*collider, *target);
        if (criticalDamage && FloatingTextManager::Instance)
            FloatingTextManager::Instance->ShowText("CRIT!", {0.0f, 1.0f}, kCritColor,
                                                    Flat(struck.transform().position()),
                                                    kCritFontSize);
        return;
    }
    // 3.
    OnCollideOther(*collider);
}

void ArrowProjectile::OnCollideTakeDamage(Collider2D& other, ICanTakeDamage& target) {
    // 1.
    target.TakeDamage(static_cast<float>(Damage), Vector2(), Flat(transform().position()),
                      Owner.Get(), BODYPART::NONE, arrowEffect, forceEffect);
    // 2.
    SoundManager::PlaySfx(soundHitEnemy, soundHitEnemyVolume);
    // 3.
    StartEnding(0.0f);
    // 4. Not into a body the hit has just switched off: the arrow would vanish with it.
    if (parentToHitObject && other.gameObject().activeInHierarchy())
        transform().SetParent(&other.transform(), true);
    // 5.
    if (SpriteRenderer* image = arrowImage.Get(); image && hitImageBlood)
        image->SetSprite(hitImageBlood);
}

void ArrowProjectile::OnCollideOther(Collider2D& other) {
    // 1.
    SoundManager::PlaySfx(soundHitNothing, soundHitNothingVolume);
    // 2.
    StartEnding(kStuckSeconds);
    // 3.
    if (parentToHitObject && other.gameObject().activeInHierarchy())
        transform().SetParent(&other.transform(), true);
}

void ArrowProjectile::TakeDamage(float, Vector2, Vector2, GameObject*, BODYPART,
                                 const std::shared_ptr<WeaponEffect>&, WEAPON_EFFECT) {
    StartEnding(0.0f);
}

void ArrowProjectile::StartEnding(float delay) {
    if (gameObject().activeInHierarchy()) StartCoroutine(DestroyProjectile(delay));
}

Routine ArrowProjectile::DestroyProjectile(float delay) {
    // 1.
    if (Rigidbody2D* body = rig.Get()) {
        body->SetVelocity(Vector2());
        body->SetIsKinematic(true);
    }
    // 2. No delay still means the next frame.
    co_await WaitForSeconds(delay);
    const Vector3 p = transform().position();
    // 3.
    if (DestroyEffect)
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(DestroyEffect.Get(), true))
            fx->transform().SetPosition(p);
    // 4.
    if (Explosion && ExplosionObj) Instantiate(*ExplosionObj, p, Vector3());
    // 5. Out of what it stuck in first: a pool copy left under an enemy would go with it if the
    // enemy were destroyed.
    transform().SetParent(nullptr, true);
    gameObject().SetActive(false);
}

void ArrowProjectile::StopTrails() {
    for (const Ref<ParticleSystem>& trail : trails)
        if (ParticleSystem* t = trail.Get()) t->Stop(false);
}

void ArrowProjectile::Reflect(Fields& f) {
    Projectile::Reflect(f);
    f("hitImageBlood", hitImageBlood);
    f("arrowImage", arrowImage);
    f("Damage", Damage);
    f("DestroyEffect", DestroyEffect);
    f("timeToLive", timeToLive);
    f("soundHitEnemy", soundHitEnemy);
    f("soundHitEnemyVolume", soundHitEnemyVolume);
    f("soundHitNothing", soundHitNothing);
    f("soundHitNothingVolume", soundHitNothingVolume);
    f("ExplosionObj", ExplosionObj);
    f("parentToHitObject", parentToHitObject);
    f("disableAtYPos", disableAtYPos);
}

}  // namespace parapet
