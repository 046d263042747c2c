/*
 * Rolls a coin amount, adds it to the saved total and shows it over the body. The sound and the
 * text depend on their managers being present, but the payment does not.
 */
#include "game/enemies/GiveCoinWhenDie.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/FloatingTextManager.h"

namespace parapet {

void GiveCoinWhenDie::GiveCoin() {
    if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->coinCollect);
    // The upper bound is left out, so the defaults 5 and 10 pay 5 to 9 coins.
    const int amount = Random::Range(coinGiveMin, coinGiveMax);
    // Written through at once: a battle lost later keeps these coins.
    GlobalValue::SavedCoins(GlobalValue::SavedCoins() + amount);
    if (FloatingTextManager::Instance) {
        const Vector3 p = transform().position();
        FloatingTextManager::Instance->ShowText(std::to_string(amount), {0.0f, 1.0f},
                                                Color::yellow(), {p.x, p.y}, -1);
    }
}

void GiveCoinWhenDie::Reflect(Fields& f) {
    f("coinGiveMin", coinGiveMin);
    f("coinGiveMax", coinGiveMax);
}

}  // namespace parapet
