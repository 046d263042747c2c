#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/battle/FortrestLevel.h"
#include "game/enemies/ICanTakeDamage.h"

namespace parapet {

class Routine;
class Sprite;
class SpriteRenderer;

// The wall the player defends: its health comes from the stage bought in the shop plus a saved
// bonus; every hit shows its number, updates the HUD, shakes the wall and swaps its picture.
// At zero health the battle is lost. What stands on the wall shakes with it, so the archers never
// hang in the air beside it.
class TheFortrest final : public Component, public ICanTakeDamage {
public:
    std::vector<FortrestLevel> fortrestLevels;
    float maxHealth = 0.0f;
    float currentHealth = 0.0f;
    Ref<SpriteRenderer> fortrestSprite;
    float speed = 30.0f;
    float amount = 0.5f;
    float shakeTime = 0.3f;
    bool shakeX = false;
    bool shakeY = false;

    void TakeDamage(float damage, Vector2 force, Vector2 hitPoint, GameObject* instigator,
                    BODYPART bodyPart, const std::shared_ptr<WeaponEffect>& weaponEffect,
                    WEAPON_EFFECT forceEffect) override;

    // The picture shown now (index into the stage's pictures).
    int pictureIndex() const { return shownPicture; }

    void Awake() override;
    void Start() override;
    void Reflect(Fields& f) override;

    // Whatever stands on the wall (the archers) moves with it: true for an object of the
    // "Player" layer above the middle of the wall's box, within its width.
    bool StandsOnTheWall(const GameObject& object) const;

private:
    Routine Shake(float duration);
    void ShowPicture(int index);
    // Sets the wall's position and carries what stands on it along.
    void MoveTo(Vector3 position);
    void FindRiders();

    std::vector<std::shared_ptr<Sprite>> stateFortrestSprites;
    Vector2 startingPos;
    RoutineHandle ShakeCoDo;
    int shownPicture = 0;
    std::vector<Ref<GameObject>> riders;  // found when a shake starts
    std::vector<GameObject*> roots;       // kept to search without allocating
};

}  // namespace parapet
