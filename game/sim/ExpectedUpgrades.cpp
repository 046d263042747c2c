/*
 * Estimates how many coins a player has earned before a level and turns them into shop upgrades.
 * FromContent reads prices, ladders and per-level coins into a model, which the other methods then
 * use without changing it. For picks a purchase by upgrade level: nothing, what Spend can afford
 * from CoinsBefore, or Everything. WriteToSave replays that purchase into the saved progress.
 * FromContent and WriteToSave work on the current engine's content and save, so an engine must be
 * running for them, while the arithmetic in between needs none.
 */
#include "game/sim/ExpectedUpgrades.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "game/battle/GameLevelSetup.h"
#include "game/battle/LevelWave.h"
#include "game/enemies/GiveCoinWhenDie.h"
#include "game/progress/GameMode.h"
#include "game/progress/GlobalValue.h"
#include "game/progress/ShopCharacterUpgrade.h"
#include "game/progress/ShopItemUpgrade.h"
#include "game/progress/UpgradedCharacterParameter.h"

namespace parapet {

ExpectedUpgrades::ExpectedUpgrades(Shop shop, std::vector<double> levelCoins)
    : offers(std::move(shop)), coins(std::move(levelCoins)) {}

// Looks for the reward on the template itself, then among its children. A range of 5 to 8 pays 5,
// 6 or 7, so the mean is (5 + 7) / 2 = 6.
double ExpectedUpgrades::KillCoins(const GameObject& enemyTemplate) {
    const GiveCoinWhenDie* reward = enemyTemplate.GetComponent<GiveCoinWhenDie>();
    if (!reward) reward = enemyTemplate.GetComponentInChildren<GiveCoinWhenDie>(true);
    if (!reward) return 0.0;
    // A whole number from the lower end up to, not including, the upper one.
    const int low = reward->coinGiveMin, high = reward->coinGiveMax;
    // An empty or reversed range pays its lower end, and the formula below would give less than
    // that.
    if (high <= low) return low;
    return (static_cast<double>(low) + static_cast<double>(high - 1)) * 0.5;
}

ExpectedUpgrades ExpectedUpgrades::FromContent() {
    Shop shop;
    // Must be read while the save is still untouched, because every later budget is built on this
    // number.
    shop.startingCoins = GlobalValue::SavedCoins();  // the fresh save's, before anything is set
    if (GameObject* settings = AssetDatabase::Current().LoadTemplate("frontend/GameMode"))
        if (const GameMode* mode = settings->GetComponent<GameMode>())
            shop.wallPrice = mode->upgradeFortressPrice;
    if (GameObject* panel = AssetDatabase::Current().LoadTemplate("frontend/ShopPanel")) {
        std::vector<ShopCharacterUpgrade*> cards;
        panel->GetComponentsInChildren(cards, true);
        // The order of the cards is kept, as Spend settles equal prices by it. Cards without a
        // character type are left out and so take no index.
        for (const ShopCharacterUpgrade* card : cards) {
            const UpgradedCharacterParameter* type = card->characterID.Get();
            if (!type) continue;
            shop.archers.push_back({type->ID, type->criticalDamagePercent, type->UpgradeSteps});
        }
        if (const ShopItemUpgrade* wall = panel->GetComponentInChildren<ShopItemUpgrade>(true)) {
            shop.wallSteps = wall->maxUpgrade;
            shop.wallStrengthPerStep = wall->StrongPerUpgrade;
            // The GameMode price comes first; the card's own price is used when that one is
            // missing or not above zero.
            if (shop.wallPrice <= 0) shop.wallPrice = wall->coinPrice;
        }
    } else {
        Log::Error("ExpectedUpgrades: no shop panel (frontend/ShopPanel); nothing to buy");
    }

    // Each level file read as the catalogue reads it, on a scratch object.
    std::vector<double> levelCoins;
    const AssetDatabase& assets = AssetDatabase::Current();
    // The level components need an object to live on. It is destroyed once the totals are taken,
    // and nothing of the levels is kept but their coins.
    GameObject* scratch = SceneManager::GetActiveScene().CreateGameObject("LevelCoins");
    for (int n = 1; n <= GameLevelSetup::kMaxLevels; ++n) {
        const std::string file = "levels/" + GameLevelSetup::LevelFileName(n);
        const std::optional<std::string> text = AssetDatabase::ReadFile(assets.Path(file));
        // Stops at the first gap, so that index n - 1 is level n without holes: with files 1, 2, 3
        // and 5 there are three levels.
        if (!text) break;
        LevelWave* level = scratch->AddComponent<LevelWave>();
        level->LoadFromText(*text, file, n);
        double total = 0.0;
        for (const EnemyWave& wave : level->Waves)
            for (const EnemySpawn& group : wave.enemySpawns)
                if (const GameObject* enemy = group.enemy.Get(); enemy && group.numberEnemy > 0)
                    total += group.numberEnemy * KillCoins(*enemy);
        levelCoins.push_back(total);
    }
    Object::Destroy(scratch);
    return ExpectedUpgrades(std::move(shop), std::move(levelCoins));
}

double ExpectedUpgrades::LevelCoins(int level) const {
    if (level < 1 || level > levelCount()) return 0.0;
    return coins[static_cast<size_t>(level - 1)];
}

// Rounds down once, after adding up: 100 + 10.5 + 20.5 gives 131, where rounding each level would
// give 130. Level 1 gets just the starting coins, and levels past the last known one add 0.
int ExpectedUpgrades::CoinsBefore(int level) const {
    double total = offers.startingCoins;
    for (int n = 1; n < level; ++n) total += LevelCoins(n);
    return static_cast<int>(std::floor(total));
}

// Buys one step per round until the cheapest one left is too dear. With 200 coins, an archer
// ladder of 50 then 120 and a wall at 80 per step, it buys the 50 and one wall step, then stops
// with 70 left because the next cheapest costs 80.
ExpectedUpgrades::Purchase ExpectedUpgrades::Spend(int coinsToSpend) const {
    Purchase bought;
    bought.archerSteps.assign(offers.archers.size(), 0);
    int left = coinsToSpend;
    for (;;) {
        // The cheapest next step: archers in shop order, then the wall.
        int bestPrice = std::numeric_limits<int>::max();
        int best = -1;  // an archer's index, or the wall as archers.size()
        for (size_t i = 0; i < offers.archers.size(); ++i) {
            const std::vector<UpgradeStep>& steps = offers.archers[i].steps;
            const size_t next = static_cast<size_t>(bought.archerSteps[i]);
            // Just the next step of each ladder is on offer, so a cheap step behind a dear one has
            // to wait. The strict comparison gives a tie to the earlier ladder, and the wall,
            // checked last, loses its ties to the archers.
            if (next < steps.size() && steps[next].price < bestPrice) {
                bestPrice = steps[next].price;
                best = static_cast<int>(i);
            }
        }
        if (bought.wallSteps < offers.wallSteps && offers.wallPrice < bestPrice) {
            bestPrice = offers.wallPrice;
            best = static_cast<int>(offers.archers.size());
        }
        // best stays -1 when every ladder and the wall are bought out. If the cheapest step is too
        // dear, so are all the others.
        if (best < 0 || bestPrice > left) break;
        left -= bestPrice;
        bought.coinsSpent += bestPrice;
        if (best == static_cast<int>(offers.archers.size()))
            ++bought.wallSteps;
        else
            ++bought.archerSteps[static_cast<size_t>(best)];
    }
    bought.coinsLeft = left;
    return bought;
}

// Ignores the budget: coinsSpent is the full price of the shop and coinsLeft stays 0.
ExpectedUpgrades::Purchase ExpectedUpgrades::Everything() const {
    Purchase all;
    for (const Ladder& ladder : offers.archers) {
        all.archerSteps.push_back(static_cast<int>(ladder.steps.size()));
        for (const UpgradeStep& step : ladder.steps) all.coinsSpent += step.price;
    }
    all.wallSteps = offers.wallSteps;
    all.coinsSpent += offers.wallSteps * offers.wallPrice;
    return all;
}

ExpectedUpgrades::Purchase ExpectedUpgrades::For(UpgradeLevel upgrades, int level) const {
    switch (upgrades) {
        case UpgradeLevel::None:
            break;
        case UpgradeLevel::Expected:
            return Spend(CoinsBefore(level));
        case UpgradeLevel::Max:
            return Everything();
    }
    Purchase nothing;
    // The steps are sized to the shop even when all are zero, so they line up with the ladders as
    // in Spend.
    nothing.archerSteps.assign(offers.archers.size(), 0);
    nothing.coinsLeft = offers.startingCoins;
    return nothing;
}

// Adds to what the save already holds, so it belongs on a fresh save and should run once; a second
// call would stack the wall's steps again. The purchase's coinsSpent and coinsLeft are not used
// here.
void ExpectedUpgrades::WriteToSave(const Purchase& purchase) const {
    for (size_t i = 0; i < offers.archers.size() && i < purchase.archerSteps.size(); ++i) {
        // The ladder's own bookkeeping, step by step, as the shop card does it.
        UpgradedCharacterParameter type;
        type.ID = offers.archers[i].id;
        type.criticalDamagePercent = offers.archers[i].baseCritical;
        type.UpgradeSteps = offers.archers[i].steps;
        for (int s = 0; s < purchase.archerSteps[i]; ++s) type.UpgradeCharacter();
    }
    for (int s = 0; s < purchase.wallSteps; ++s) {
        // Step count and extra strength move together: two steps of 0.25 on an empty save leave a
        // count of 2 and an extra of 0.5.
        GlobalValue::UpgradeStrongWall(GlobalValue::UpgradeStrongWall() + 1);
        GlobalValue::StrongWallExtra(GlobalValue::StrongWallExtra() + offers.wallStrengthPerStep);
    }
}

}  // namespace parapet
