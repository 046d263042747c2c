/*
 * Rolls an experience amount, 5 or 6 with the defaults, and hands it to the running GameManager
 * with this body's transform; without a manager the amount is dropped.
 */
#include "game/enemies/GiveExpWhenDie.h"

#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "game/battle/GameManager.h"

namespace parapet {

void GiveExpWhenDie::GiveExp() {
    const int amount = Random::Range(expMin, expMax);
    if (GameManager::Instance) GameManager::Instance->AddExp(amount, &transform());
}

void GiveExpWhenDie::Reflect(Fields& f) {
    f("expMin", expMin);
    f("expMax", expMax);
}

}  // namespace parapet
