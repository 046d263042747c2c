/*
 * Keeps the wall's health and shows each hit on it. Awake picks the stage's health and pictures,
 * and Start adds the saved bonus on top, so that order matters. TakeDamage lowers the health, then
 * either ends the battle or starts a shake, and last chooses the picture. The shake moves the wall
 * around its starting position and takes along the objects found standing on it when the hit came.
 */
#include "game/battle/TheFortrest.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "game/battle/GameManager.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/FloatingTextManager.h"
#include "game/ui/battle/MenuManager.h"

namespace parapet {

void TheFortrest::Awake() {
    const Vector3 p = transform().position();
    startingPos = {p.x, p.y};
    if (fortrestLevels.empty()) return;
    // Limits the upgrade to the stages that exist: with 3 stages an upgrade of 5 uses index 2, and
    // a negative one uses 0.
    const int stage =
        std::min(static_cast<int>(fortrestLevels.size()) - 1, GlobalValue::UpgradeStrongWall());
    const FortrestLevel& level = fortrestLevels[static_cast<size_t>(std::max(0, stage))];
    maxHealth = level.maxHealth;
    stateFortrestSprites = level.stateFortrestSprites;
    ShowPicture(0);
}

void TheFortrest::Start() {
    // The extra is a fraction of the stage's health: 200 with an extra of 0.5 gives 300.
    const float bonus = maxHealth * GlobalValue::StrongWallExtra();
    maxHealth = maxHealth + bonus;
    currentHealth = maxHealth;
    if (MenuManager::Instance) MenuManager::Instance->UpdateHealthbar(currentHealth, maxHealth);
}

void TheFortrest::ShowPicture(int index) {
    if (stateFortrestSprites.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(stateFortrestSprites.size()) - 1);
    shownPicture = index;
    if (SpriteRenderer* r = fortrestSprite.Get())
        r->SetSprite(stateFortrestSprites[static_cast<size_t>(index)]);
}

void TheFortrest::TakeDamage(float damage, Vector2, Vector2, GameObject*, BODYPART,
                             const std::shared_ptr<WeaponEffect>&, WEAPON_EFFECT) {
    currentHealth = currentHealth - damage;
    if (FloatingTextManager::Instance) {
        const Vector3 p = transform().position();
        FloatingTextManager::Instance->ShowText(
            std::to_string(static_cast<long long>(damage)), {0.0f, 2.0f},
            Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f), {p.x, p.y}, -1);
    }
    if (MenuManager::Instance) MenuManager::Instance->UpdateHealthbar(currentHealth, maxHealth);
    if (currentHealth <= 0.0f) {
        if (GameManager::Instance) GameManager::Instance->GameOver();
    } else {
        // One shake runs at a time, as two would set the position against each other. The riders
        // are searched anew because objects may have come or gone since the last hit.
        if (ShakeCoDo) StopCoroutine(ShakeCoDo);
        FindRiders();
        ShakeCoDo = StartCoroutine(Shake(shakeTime));
    }
    // With 4 pictures and a maximum of 300 the bands are 100 wide. At 150 the health is below 300
    // and 200 but not 100, so picture 1 is the last one set.
    const int pictures = static_cast<int>(stateFortrestSprites.size());
    if (currentHealth <= 0.0f) {
        ShowPicture(pictures - 1);
    } else {
        // The smallest band the health has fallen into decides.
        for (int n = pictures - 1; n >= 1; --n)
            if (currentHealth <
                maxHealth / static_cast<float>(pictures - 1) * static_cast<float>(n))
                ShowPicture(pictures - 1 - n);
    }
}

Routine TheFortrest::Shake(float duration) {
    float counter = 0.0f;
    while (counter < duration) {
        const float offset = std::sin(Time::time() * speed) * amount;
        MoveTo({shakeX ? startingPos.x + offset : startingPos.x,
                shakeY ? startingPos.y + offset : startingPos.y, 0.0f});
        co_await NextFrame();
        counter += Time::deltaTime();
    }
    // The last sine offset is seldom 0, so the wall and its riders are put back here.
    MoveTo({startingPos.x, startingPos.y, 0.0f});
}

void TheFortrest::MoveTo(Vector3 position) {
    // Riders move by the wall's step, not to its position, so their own movement during a shake is
    // kept.
    const Vector3 step = position - transform().position();
    transform().SetPosition(position);
    for (const Ref<GameObject>& rider : riders)
        if (GameObject* o = rider.Get())
            o->transform().SetPosition(o->transform().position() + step);
}

bool TheFortrest::StandsOnTheWall(const GameObject& object) const {
    if (object.layer != LayerMask::NameToLayer("Player") || &object == gameObjectPtr())
        return false;
    const Vector3 wall = transform().position();
    Vector2 centre{wall.x, wall.y};
    Vector2 half{0.5f, 0.5f};
    if (const auto* box = GetComponent<BoxCollider2D>()) {
        const Vector3 scale = transform().lossyScale();
        centre = centre + Vector2(box->offset().x * scale.x, box->offset().y * scale.y);
        // A mirrored wall has a negative scale, but the half sizes must be positive for the range
        // tests below.
        half =
            Vector2(box->size().x * std::fabs(scale.x), box->size().y * std::fabs(scale.y)) * 0.5f;
    }
    const Vector3 p = object.transform().position();
    // Accepts from the box's middle up to a full box height above it: a box 4 high centred at y 1
    // takes 1 to 5.
    return std::fabs(p.x - centre.x) <= half.x && p.y >= centre.y &&
           p.y <= centre.y + half.y * 2.0f;
}

void TheFortrest::FindRiders() {
    riders.clear();
    roots.clear();
    gameObject().scene()->GetRootGameObjects(roots);
    for (GameObject* o : roots)
        if (o->activeInHierarchy() && StandsOnTheWall(*o)) riders.emplace_back(o);
}

void TheFortrest::Reflect(Fields& f) {
    f("fortrestLevels", fortrestLevels);
    f("fortrestSprite", fortrestSprite);
    f("speed", speed);
    f("amount", amount);
    f("shakeTime", shakeTime);
    f("shakeX", shakeX);
    f("shakeY", shakeY);
}

}  // namespace parapet
