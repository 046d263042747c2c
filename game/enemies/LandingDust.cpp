/*
 * Tracks one landing per activation through two flags: airborne is set once the controller reports
 * nothing below, and landed closes the watch at the next contact.
 */
#include "game/enemies/LandingDust.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/Controller2D.h"

namespace parapet {

void LandingDust::Awake() {
    controller = GetComponent<Controller2D>();
}

void LandingDust::OnEnable() {
    airborne = false;
    landed = false;
}

void LandingDust::Update() {
    if (landed || !controller) return;
    if (!controller->collisions.below) {
        airborne = true;
        return;
    }
    if (!airborne) return;
    // Set before the template is checked, so a landing without dust is used up too.
    landed = true;
    if (!dustFX) return;
    if (GameObject* fx = SpawnSystemHelper::GetNextObject(dustFX.Get(), false)) {
        const Vector3 feet = transform().position();
        // The effect is placed while still switched off, so it never shows at an old position.
        fx->transform().SetPosition({feet.x + offset.x, feet.y + offset.y, feet.z});
        fx->SetActive(true);
    }
}

void LandingDust::Reflect(Fields& f) {
    f("dustFX", dustFX);
    f("offset", offset);
}

}  // namespace parapet
