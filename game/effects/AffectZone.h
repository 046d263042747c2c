#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/effects/AffectZoneType.h"

namespace parapet {

class Animator;
class AudioClip;
class Enemy;
class Routine;
class WeaponEffect;

// One candidate zone of the battlefield for the player's area powers. While shown as a choice it
// collects the enemies standing in its trigger; once picked it strikes, poisons or (once)
// freezes them in rounds, with a pooled effect on each, then switches itself off and frees the
// power buttons.
//
// Its look: the animator's bool "isActivating" is true while it works; the optional looks of
// each power (`lightingLook`, `frozenLook`, `poisonLook`) are shown while it works with that
// power, and `choiceLook` while it waits to be picked.
class AffectZone final : public Component {
public:
    bool isActived = false;
    float lightingActiveTime = 3.0f;
    float lightingDamage = 10.0f;
    Ref<GameObject> lightingFX;
    float lightingRate = 1.0f;
    std::shared_ptr<AudioClip> lightingSound;
    float frozenAffectTime = 3.0f;
    float frozenDamage = 10.0f;
    Ref<GameObject> frozenFX;
    std::shared_ptr<AudioClip> forzenSound;
    float poisonActiveTime = 3.0f;
    float poisonAffectTime = 3.0f;
    float poisonDamage = 10.0f;
    Ref<GameObject> poisonFX;
    float poisonRate = 0.5f;
    std::shared_ptr<AudioClip> poisonSound;
    std::vector<Ref<Enemy>> listEnemyInZone;
    AffectZoneType zoneType = AffectZoneType::Lighting;
    Ref<Animator> anim;

    Ref<GameObject> choiceLook;
    Ref<GameObject> lightingLook;
    Ref<GameObject> frozenLook;
    Ref<GameObject> poisonLook;

    void Active(AffectZoneType _type);
    void Stop();
    Routine ActiveCo();
    Routine StopActiveCo();

    // Picked and not yet stopped (also during the first step, before `isActived`).
    bool IsWorking() const { return working; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    void Collect(Collider2D& other);
    // One round over the enemies inside when it began.
    Routine Round();
    void StrikeLighting(Enemy& enemy);
    void StrikeFrozen(Enemy& enemy);
    void StrikePoison(Enemy& enemy);
    void ShowLooks();

    bool working = false;
    int enemyLayer = -1;
    std::vector<Ref<Enemy>> roundList;  // the copy a round walks; kept to reuse its storage
    std::shared_ptr<WeaponEffect> lightingEffect;
};

}  // namespace parapet
