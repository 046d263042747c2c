/*
 * Checks two keys each frame and calls the ordinary damage and victory operations, so the battle
 * ends along its normal path.
 */
#include "game/battle/DeveloperBattleKeys.h"

#include "engine/core/SceneManager.h"
#include "engine/data/Fields.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "game/battle/GameManager.h"
#include "game/battle/TheFortrest.h"

namespace parapet {

void DeveloperBattleKeys::Update() {
    if (!Engine::Current().developer()) return;
    // The damage is a share of full health, not of what is left: with maxHealth 1000 and fraction
    // 0.25 each press deals 250. A scene without a fortress ignores the key.
    if (Input::GetKeyDown(KeyCode::D))
        if (auto* fortress = SceneManager::GetActiveScene().FindObjectOfType<TheFortrest>())
            fortress->TakeDamage(fortress->maxHealth * fraction, {}, {}, &gameObject(),
                                 BODYPART::NONE, nullptr, WEAPON_EFFECT::NONE);
    if (Input::GetKeyDown(KeyCode::V) && GameManager::Instance) GameManager::Instance->Victory();
}

void DeveloperBattleKeys::Reflect(Fields& f) {
    f("fraction", fraction);
}

}  // namespace parapet
