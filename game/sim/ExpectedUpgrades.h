#pragma once

#include <string>
#include <vector>

#include "game/progress/UpgradeStep.h"
#include "game/sim/UpgradeLevel.h"

namespace parapet {

class GameObject;

// What a player has bought by the time a level is played. Coins come only from kills (the game
// pays nothing for a victory, whatever the stars): a level's coins are the expected coins of
// every enemy its waves spawn, from each enemy template's coin range (minions called up in
// battle are not counted). A new player starts with the fresh save's coins; the coins of levels
// 1..N-1, each won once, go to the shop's permanent upgrades (the archer ladders and the wall)
// in one fixed order: always the cheapest next step on sale, a tie going to the card shown first
// in the shop. Boost items are not bought: they are spent in battle, and the fresh save's count
// stays.
class ExpectedUpgrades {
public:
    struct Ladder {
        std::string id;             // the archer type's saved-progress prefix
        float baseCritical = 0.0f;  // its critical percent before any step
        std::vector<UpgradeStep> steps;
    };
    struct Shop {
        int startingCoins = 0;
        std::vector<Ladder> archers;  // in the shop's order
        int wallPrice = 0;
        int wallSteps = 0;
        float wallStrengthPerStep = 0.0f;
    };
    struct Purchase {
        std::vector<int> archerSteps;  // steps bought of each ladder, as in Shop::archers
        int wallSteps = 0;
        int coinsSpent = 0;
        int coinsLeft = 0;
    };

    ExpectedUpgrades() = default;
    ExpectedUpgrades(Shop shop, std::vector<double> levelCoins);

    // Reads the shop's cards (frontend/ShopPanel, prices from frontend/GameMode) and the coins of
    // each level file there is, through the current engine's content.
    static ExpectedUpgrades FromContent();
    // The expected coins of one kill of an enemy made from this template (0 without a reward).
    static double KillCoins(const GameObject& enemyTemplate);

    const Shop& shop() const { return offers; }
    int levelCount() const { return static_cast<int>(coins.size()); }
    double LevelCoins(int level) const;
    // The coins a player holds before playing `level`: the starting coins and levels 1..level-1.
    int CoinsBefore(int level) const;

    Purchase Spend(int coinsToSpend) const;
    Purchase Everything() const;
    Purchase For(UpgradeLevel upgrades, int level) const;

    // Writes the purchase into the current engine's saved progress as the shop would have.
    void WriteToSave(const Purchase& purchase) const;

private:
    Shop offers;
    std::vector<double> coins;  // per level, from level 1
};

}  // namespace parapet
