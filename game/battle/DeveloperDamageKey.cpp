/*
 * Turns a key press into one hit on the active scene's fortress, sized from its full health, so
 * repeated presses all deal the same amount: 1000 at 0.25 gives 250 each time.
 */
#include "game/battle/DeveloperDamageKey.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Fields.h"
#include "engine/input/InputSystem.h"
#include "game/battle/TheFortrest.h"

namespace parapet {

void DeveloperDamageKey::Update() {
    if (!Engine::Current().developer() || !Input::GetKeyDown(KeyCode::D)) return;
    if (auto* fortress = SceneManager::GetActiveScene().FindObjectOfType<TheFortrest>())
        fortress->TakeDamage(fortress->maxHealth * fraction, {}, {}, &gameObject(), BODYPART::NONE,
                             nullptr, WEAPON_EFFECT::NONE);
}

void DeveloperDamageKey::Reflect(Fields& f) {
    f("fraction", fraction);
}

}  // namespace parapet
