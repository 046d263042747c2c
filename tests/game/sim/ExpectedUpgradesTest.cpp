/*
 * Tests the estimate of which upgrades a player owns on reaching a level. The model adds the coins
 * of earlier levels to the starting coins, spends them on archer ladders and wall steps, and can
 * write the purchase to the save. A small hand-made shop lets the sums be followed by hand, and
 * the last test reads the real shop through a live engine. The saved result is read back with the
 * game's own classes, so both sides must agree on keys and meaning.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/enemies/GiveCoinWhenDie.h"
#include "game/progress/GlobalValue.h"
#include "game/progress/UpgradedCharacterParameter.h"
#include "game/sim/ExpectedUpgrades.h"
#include "tests/game/sim/TinyContent.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A shop of two ladders and a wall of three steps at 250.
ExpectedUpgrades::Shop SmallShop() {
    ExpectedUpgrades::Shop shop;
    shop.startingCoins = 200;
    // A ladder holds an id, the archer's critical percent before upgrades, and steps of price,
    // range damage and critical percent.
    shop.archers.push_back({"ladder_a", 5.0f, {{100, 2, 1}, {300, 3, 1}}});
    shop.archers.push_back({"ladder_b", 10.0f, {{100, 4, 2}, {200, 4, 2}, {400, 5, 3}}});
    // Each wall step costs the same 250. The ladders cost 400 and 700 and the wall 750, so the
    // whole shop comes to 1850.
    shop.wallPrice = 250;
    shop.wallSteps = 3;
    shop.wallStrengthPerStep = 0.2f;
    return shop;
}

TEST(ExpectedUpgrades, BuysTheCheapestNextStepFirstUntilItCannot) {
    const ExpectedUpgrades model(SmallShop(), {});
    struct Case {
        int coins;
        std::vector<int> archerSteps;
        int wallSteps;
        int left;
    };
    // a1 100, b1 100 (a tie: a first), b2 200, wall 250, a2 300, wall, wall, b3 400 ...
    for (const Case& c :
         {Case{99, {0, 0}, 0, 99}, Case{100, {1, 0}, 0, 0}, Case{250, {1, 1}, 0, 50},
          Case{400, {1, 2}, 0, 0}, Case{649, {1, 2}, 0, 249}, Case{650, {1, 2}, 1, 0},
          Case{1450, {2, 2}, 3, 0}, Case{100000, {2, 3}, 3, 100000 - 1850}}) {
        // 649 coins buy a1, b1 and b2 for 400 and keep 249, one short of the wall. Spending can
        // stop at the first step it cannot afford, because every other next step costs at least as
        // much.
        const ExpectedUpgrades::Purchase p = model.Spend(c.coins);
        EXPECT_EQ(p.archerSteps, c.archerSteps) << c.coins << " coins";
        EXPECT_EQ(p.wallSteps, c.wallSteps) << c.coins << " coins";
        EXPECT_EQ(p.coinsLeft, c.left) << c.coins << " coins";
        EXPECT_EQ(p.coinsSpent + p.coinsLeft, c.coins);
    }
    // Buys without a budget, so the coins spent equal the price of the whole shop.
    const ExpectedUpgrades::Purchase all = model.Everything();
    EXPECT_EQ(all.archerSteps, (std::vector<int>{2, 3}));
    EXPECT_EQ(all.wallSteps, 3);
    EXPECT_EQ(all.coinsSpent, 1850);
}

TEST(ExpectedUpgrades, TheCoinsOfTheLevelsBeforeAreSpent) {
    const ExpectedUpgrades model(SmallShop(), {60.5, 40.0, 500.0});
    EXPECT_EQ(model.CoinsBefore(1), 200);
    // 200 + 60.5 with the fraction dropped. Before level 3 the sum is 300.5, which gives 300; that
    // level's own 500 does not count yet.
    EXPECT_EQ(model.CoinsBefore(2), 260);
    EXPECT_EQ(model.CoinsBefore(3), 300);
    // 300 coins pay for the first step of each ladder, and the 100 left cannot buy b2 at 200.
    EXPECT_EQ(model.For(UpgradeLevel::Expected, 3).archerSteps, (std::vector<int>{1, 1}));
    EXPECT_EQ(model.For(UpgradeLevel::None, 3).archerSteps, (std::vector<int>{0, 0}));
    // Max ignores the coins: level 1 has only 200, yet the wall is complete.
    EXPECT_EQ(model.For(UpgradeLevel::Max, 1).wallSteps, 3);
}

// Tests that write the save or create objects need the engine fixture; the arithmetic above runs
// without it.
class ExpectedUpgradesSave : public test::EngineFixture {};

TEST_F(ExpectedUpgradesSave, APurchaseIsSavedAsTheShopWouldSaveIt) {
    const ExpectedUpgrades model(SmallShop(), {});
    ExpectedUpgrades::Purchase p;
    p.archerSteps = {1, 2};
    p.wallSteps = 2;
    model.WriteToSave(p);
    // Belongs to no game object: the ID, the critical percent and the steps are enough to read the
    // save.
    UpgradedCharacterParameter b;
    b.ID = SmallShop().archers[1].id;
    b.criticalDamagePercent = 10.0f;
    b.UpgradeSteps = SmallShop().archers[1].steps;
    EXPECT_EQ(b.CurrentUpgrade(), 2);
    // Two steps of ladder_b add 4 + 4 damage, and the critical percent is 10 + 2 + 2 = 14. Two
    // wall steps of 0.2 give 0.4.
    EXPECT_EQ(b.UpgradeRangeDamage(), 8);
    EXPECT_FLOAT_EQ(b.UpgradeCriticalDamage(), 14.0f);
    EXPECT_EQ(GlobalValue::UpgradeStrongWall(), 2);
    EXPECT_FLOAT_EQ(GlobalValue::StrongWallExtra(), 0.4f);
}

TEST_F(ExpectedUpgradesSave, AKillIsWorthTheMiddleOfItsCoinRange) {
    GameObject* enemy = Create("Enemy");
    GiveCoinWhenDie* coins = enemy->AddComponent<GiveCoinWhenDie>();
    struct Case {
        int min, max;
        double expected;
    };
    // The upper end is never paid.
    for (const Case& c : {Case{5, 10, 7.0}, Case{80, 121, 100.0}, Case{6, 6, 6.0}}) {
        // From 5 to 10 the coins paid are 5 to 9, whose middle is 7. Equal ends pay that very
        // amount, so 6 and 6 must give 6 and not 5.5.
        coins->coinGiveMin = c.min;
        coins->coinGiveMax = c.max;
        EXPECT_DOUBLE_EQ(ExpectedUpgrades::KillCoins(*enemy), c.expected);
    }
    // An enemy without GiveCoinWhenDie is worth nothing.
    EXPECT_EQ(ExpectedUpgrades::KillCoins(*Create("NoReward")), 0.0);
}

// The shipped shop, read from its cards, with the levels of a small content folder.
TEST(ExpectedUpgradesContent, ReadsTheShopAndEachLevelsKillCoins) {
    Log::SetStderrEnabled(false);
    test::TinyContent content({
        R"({"defaultExp": 100, "Waves": [{"wait": 1, "enemySpawns": [
            {"wait": 0, "enemy": {"prefab": "enemies/EnemyGrunt"}, "numberEnemy": 3}]}]})",
        R"({"defaultExp": 100, "Waves": [{"wait": 1, "enemySpawns": [
            {"wait": 0, "enemy": {"prefab": "enemies/EnemyGrunt"}, "numberEnemy": 2},
            {"wait": 0, "enemy": {"prefab": "enemies/EnemyBoss"}, "numberEnemy": 1}]}]})",
    });
    EngineConfig config;
    config.contentRoot = content.root();
    Engine engine(std::move(config));
    // FromContent takes no arguments and reads through the live engine, so the engine and its
    // component types have to be in place first.
    RegisterGameComponents(engine.components());
    const ExpectedUpgrades model = ExpectedUpgrades::FromContent();
    Log::SetStderrEnabled(true);

    ASSERT_EQ(model.levelCount(), 2);
    const double grunt =
        ExpectedUpgrades::KillCoins(*engine.assets().LoadTemplate("enemies/EnemyGrunt"));
    const double boss =
        ExpectedUpgrades::KillCoins(*engine.assets().LoadTemplate("enemies/EnemyBoss"));
    // Without this check, the sums below would also hold if every kill were worth zero.
    EXPECT_GT(grunt, 0.0);
    EXPECT_DOUBLE_EQ(model.LevelCoins(1), 3 * grunt);
    EXPECT_DOUBLE_EQ(model.LevelCoins(2), 2 * grunt + boss);
    EXPECT_EQ(model.shop().startingCoins, 200);
    // The archer ladders of the shop's cards and its wall card, at the game settings' price.
    const ExpectedUpgrades::Shop& shop = model.shop();
    // A lower bound, so further archer cards in the shop do not break the test.
    ASSERT_GE(shop.archers.size(), 5u);
    EXPECT_EQ(shop.archers[0].id, "archer_tier1");
    for (const ExpectedUpgrades::Ladder& ladder : shop.archers) EXPECT_FALSE(ladder.steps.empty());
    EXPECT_GT(shop.wallSteps, 0);
    EXPECT_GT(shop.wallPrice, 1);
    EXPECT_GT(shop.wallStrengthPerStep, 0.0f);
}

}  // namespace
}  // namespace parapet
