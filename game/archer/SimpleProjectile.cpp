/*
 * Flies a pooled shot in a straight line until it hits something, is hit itself or runs out of
 * time. OnEnable rewinds its state for each use, Update counts down and moves it, and the hit
 * handlers end in DestroyProjectile, which deactivates the object instead of deleting it. An
 * explosive shot that is allowed to return flies home to its owner when its time is up.
 */
#include "game/archer/SimpleProjectile.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/data/ObjectCloner.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameManager.h"
#include "game/effects/SpawnSystemHelper.h"

namespace parapet {

SimpleProjectile::SimpleProjectile() = default;
SimpleProjectile::SimpleProjectile(const SimpleProjectile& other) = default;
SimpleProjectile::~SimpleProjectile() = default;

void SimpleProjectile::OnEnable() {
    // Every shot out of the pool starts afresh, whatever its last user left behind.
    timeToLiveCounter = timeToLive;
    comeBackToPlayer = false;
    ShowVisuals();
}

void SimpleProjectile::Start() {
    ShowVisuals();
    // Registration sits here and not in OnEnable, which runs again for each reuse and would add
    // the same listener repeatedly.
    if (GameManager::Instance) GameManager::Instance->listeners.emplace_back(this);
}

// The two looks exclude each other and follow Explosion as it stands at the call; a missing one is
// skipped.
void SimpleProjectile::ShowVisuals() {
    if (GameObject* normal = NormalFX.Get()) normal->SetActive(!Explosion);
    if (GameObject* dart = DartFX.Get()) dart->SetActive(Explosion);
}

void SimpleProjectile::Update() {
    // 1.
    if (isStop) return;
    // 2.
    if (!destroyParent) destroyParent = &gameObject();
    const float dt = Time::deltaTime();
    // 3.
    timeToLiveCounter -= dt;
    // The counter stays at or below zero on the way home, so this branch runs again each frame and
    // sets the same flag. The first step home is taken in the very frame the time runs out.
    if (timeToLiveCounter <= 0.0f) {
        if (Explosion && CanGoBackOwner)
            comeBackToPlayer = true;
        else
            DestroyProjectile();
    }
    if (comeBackToPlayer) {
        // 4.
        const GameObject* owner = Owner.Get();
        if (!owner) {
            // Nobody to go home to.
            DestroyProjectile();
            return;
        }
        const Vector3 home = owner->transform().position();
        Transform& carried = destroyParent ? destroyParent->transform() : transform();
        const Vector2 from{carried.position().x, carried.position().y};
        // MoveTowards stops at the owner instead of overshooting; at Speed 3 and a 0.02 s frame
        // the step is 0.06 units.
        const Vector2 to = Vector2::MoveTowards(from, {home.x, home.y}, Speed * dt);
        carried.SetPosition({to.x, to.y, 0.0f});
        const Vector3 p = transform().position();
        // Arriving only deactivates the shot: DestroyProjectile is bypassed, so no effect or
        // explosion appears at the owner.
        if (Vector2::Distance({p.x, p.y}, {home.x, home.y}) < 0.26f) {
            if (GameObject* parent = destroyParent.Get())
                parent->SetActive(false);
            else
                gameObject().SetActive(false);
        }
    } else {
        // 5. The vertical part of the inherited velocity is not used.
        transform().Translate(
            {(Direction.x + InitialVelocity.x) * Speed * dt, Direction.y * Speed * dt, 0.0f});
    }
}

void SimpleProjectile::OnCollideTakeDamage(Collider2D&, ICanTakeDamage& target) {
    const float damage = NewDamage == 0.0f ? static_cast<float>(Damage) : NewDamage;
    const Vector3 p = transform().position();
    target.TakeDamage(damage, Vector2(), {p.x, p.y}, Owner.Get(), BODYPART::NONE, weaponEffect,
                      WEAPON_EFFECT::NONE);
    SoundManager::PlaySfx(soundHitEnemy, soundHitEnemyVolume);
    DestroyProjectile();
}

void SimpleProjectile::OnCollideOther(Collider2D&) {
    SoundManager::PlaySfx(soundHitNothing, soundHitNothingVolume);
    DestroyProjectile();
}

void SimpleProjectile::TakeDamage(float, Vector2, Vector2, GameObject*, BODYPART,
                                  const std::shared_ptr<WeaponEffect>&, WEAPON_EFFECT) {
    // Being hit by anything ends it.
    SoundManager::PlaySfx(soundHitNothing, soundHitNothingVolume);
    DestroyProjectile();
}

// Deactivation comes last, after the effect and explosion are placed at the shot's position.
// Before the first Update destroyParent may still be null, and then the shot's own object is
// hidden.
void SimpleProjectile::DestroyProjectile() {
    const Vector3 p = transform().position();
    // 1.
    if (DestroyEffect)
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(DestroyEffect.Get(), true))
            fx->transform().SetPosition(p);
    // 2.
    if (Explosion && ExplosionObj) Instantiate(*ExplosionObj, p, Vector3());
    // 3. It stays in the pool for the next shot.
    if (GameObject* parent = destroyParent.Get())
        parent->SetActive(false);
    else
        gameObject().SetActive(false);
}

// The countdown and the return flag are left out, since OnEnable sets them for each use.
void SimpleProjectile::Reflect(Fields& f) {
    Projectile::Reflect(f);
    f("Damage", Damage);
    f("DestroyEffect", DestroyEffect);
    f("timeToLive", timeToLive);
    f("soundHitEnemy", soundHitEnemy);
    f("soundHitEnemyVolume", soundHitEnemyVolume);
    f("soundHitNothing", soundHitNothing);
    f("soundHitNothingVolume", soundHitNothingVolume);
    f("ExplosionObj", ExplosionObj);
    f("NormalFX", NormalFX);
    f("DartFX", DartFX);
    f("destroyParent", destroyParent);
}

}  // namespace parapet
