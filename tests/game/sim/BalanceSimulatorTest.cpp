/*
 * Plays whole battles with scripted players and checks their results. TinyContent provides a small
 * content folder from the wave JSON, and Simulate plays one of its levels with a named strategy,
 * an upgrade level, a number of runs and a seed. Each run leaves a Result, from which the win
 * rate, the stars and the JSON report are drawn. The remaining exp and the counts of archers,
 * powers and boosts show what a strategy spent on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/sim/BalanceSimulator.h"
#include "tests/game/sim/TinyContent.h"

namespace parapet {
namespace {

// One grunt that dies to the first arrow but breaks the wall in three blows: a player who buys
// the slot's archer wins at once, one who never spends loses.
const char* kOneWeakGrunt = R"({"defaultExp": 200, "Waves": [{"wait": 1, "enemySpawns": [
    {"wait": 0, "enemy": {"prefab": "enemies/EnemyGrunt"}, "numberEnemy": 1, "rate": 1,
     "customHealth": 1, "customAttackDmg": 400}]}]})";

class BalanceSimulatorTest : public ::testing::Test {
protected:
    // The stderr switch is global, so the destructor turns it back on for other tests.
    BalanceSimulatorTest() { Log::SetStderrEnabled(false); }
    ~BalanceSimulatorTest() override { Log::SetStderrEnabled(true); }

    // Must stay declared before the simulator, which takes its root: members are built in this
    // order and destroyed in reverse.
    test::TinyContent content{{kOneWeakGrunt}};
    BalanceSimulator simulator{content.root()};
};

TEST_F(BalanceSimulatorTest, ASpenderWinsTheTinyLevelAndAnIdlerLosesIt) {
    ASSERT_EQ(simulator.levelCount(), 1);
    // Three runs starting from seed 7; both numbers come back in the JSON below.
    const auto greedy = simulator.Simulate(1, "greedy", UpgradeLevel::None, 3, 7);
    const auto idle = simulator.Simulate(1, "idle", UpgradeLevel::None, 2, 7);

    ASSERT_EQ(greedy.runs.size(), 3u);
    EXPECT_EQ(greedy.winRate(), 1.0);
    EXPECT_EQ(greedy.meanStars(), 3.0);
    for (const BattleRun::Result& r : greedy.runs) {
        EXPECT_TRUE(r.started);
        EXPECT_FLOAT_EQ(r.wallLeft, 1.0f);
        EXPECT_GT(r.seconds, 0.0);
        EXPECT_LT(r.seconds, 60.0);
    }
    EXPECT_EQ(idle.winRate(), 0.0);
    for (const BattleRun::Result& r : idle.runs) {
        // The idle player has to lose because the wall fell, not because the battle ran out of
        // time.
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.stars, 0);
        EXPECT_EQ(r.wallLeft, 0.0f);
        EXPECT_EQ(r.expLeft, 200) << "nothing spent";
    }
    // The archer and its first upgrade were bought (40 + 80 of the 200).
    EXPECT_LE(greedy.runs[0].expLeft, 200 - 40 - 80 + 50);

    // The histogram counts runs by stars from 0 to 3, so three perfect wins read as [0, 0, 0, 3].
    const std::string json = BalanceSimulator::Json(greedy);
    for (const char* part :
         {"\"level\": 1", "\"strategy\": \"greedy\"", "\"upgrades\": \"none\"", "\"runs\": 3",
          "\"seed\": 7", "\"winRate\": 1.000", "\"histogram\": [0, 0, 0, 3]", "\"mean\": 3.00",
          "\"wallLeft\": {\"min\": 1.000, \"median\": 1.000, \"max\": 1.000}", "\"timeToWin\": {"})
        EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
    // Without a single win there is no time to report, and the field is null instead of a spread
    // of zeros.
    EXPECT_NE(BalanceSimulator::Json(idle).find("\"timeToWin\": null"), std::string::npos);
}

TEST_F(BalanceSimulatorTest, TheSameSeedPlaysTheSameBattle) {
    const auto a = simulator.Simulate(1, "full", UpgradeLevel::Max, 1, 3);
    const auto b = simulator.Simulate(1, "full", UpgradeLevel::Max, 1, 3);
    // Exact equality is intended, even for the seconds: with the same seed nothing else may
    // influence a battle.
    EXPECT_EQ(a.runs[0].frames, b.runs[0].frames);
    EXPECT_EQ(a.runs[0].expLeft, b.runs[0].expLeft);
    EXPECT_EQ(a.runs[0].seconds, b.runs[0].seconds);
}

TEST_F(BalanceSimulatorTest, TheFullPlayerAlsoPlacesArchersFromTheirButtons) {
    // Level, upgrades and seed match in both runs, so a difference in the exp left comes from what
    // the two players bought.
    const auto greedy = simulator.Simulate(1, "greedy", UpgradeLevel::None, 1, 5);
    const auto full = simulator.Simulate(1, "full", UpgradeLevel::None, 1, 5);
    ASSERT_TRUE(full.runs[0].won);
    // The slot takes 120 either way; the poison archer's 60 comes on top.
    EXPECT_EQ(full.runs[0].expLeft, greedy.runs[0].expLeft - 60);
}

// A close pack of tough grunts that reaches the wall's zones: room for every kind of spending.
const char* kToughPack = R"({"defaultExp": 300, "Waves": [{"wait": 1, "enemySpawns": [
    {"wait": 0, "enemy": {"prefab": "enemies/EnemyGrunt"}, "numberEnemy": 8, "rate": 0.4,
     "customHealth": 500}]}]})";

// Needs other content than the fixture's, so it builds its own simulator and switches the log
// itself.
TEST(BalanceSimulatorPlayers, EachPlayerSpendsOnlyOnWhatItIsMeantTo) {
    Log::SetStderrEnabled(false);
    test::TinyContent content({kToughPack});
    BalanceSimulator simulator(content.root());
    // Plain auto copies the result out of the temporary that Simulate returns; a reference here
    // would dangle.
    const auto idle = simulator.Simulate(1, "idle", UpgradeLevel::None, 1, 2).runs[0];
    const auto greedy = simulator.Simulate(1, "greedy", UpgradeLevel::None, 1, 2).runs[0];
    const auto full = simulator.Simulate(1, "full", UpgradeLevel::None, 1, 2).runs[0];
    Log::SetStderrEnabled(true);
    struct Case {
        const char* name;
        const BattleRun::Result& r;
        // slot expects archers bought for the slot; rest expects characters on the wall, powers
        // and boosts, which only the full player uses.
        bool slot, rest;
    };
    for (const Case& c : {Case{"idle", idle, false, false}, Case{"greedy", greedy, true, false},
                          Case{"full", full, true, true}}) {
        EXPECT_EQ(c.r.slotArchers > 0, c.slot) << c.name;
        EXPECT_EQ(c.r.charactersOnWall > 0, c.rest) << c.name;
        EXPECT_EQ(c.r.powersFired > 0, c.rest) << c.name;
        EXPECT_EQ(c.r.boostsUsed > 0, c.rest) << c.name;
    }
    // 300 is the level's defaultExp, so the idle player ends with what it started with.
    EXPECT_EQ(idle.expLeft, 300);
}

TEST(BalanceSimulatorSpread, MedianOfOddAndEvenCounts) {
    struct Case {
        std::vector<double> values;
        double min, median, max;
    };
    // The values come unsorted. An even count takes the mean of the middle two: 1, 2, 3, 4 gives
    // (2 + 3) / 2 = 2.5.
    for (const Case& c :
         {Case{{3, 1, 2}, 1, 2, 3}, Case{{4, 1, 3, 2}, 1, 2.5, 4}, Case{{5}, 5, 5, 5}}) {
        const auto s = BalanceSimulator::SpreadOf(c.values);
        EXPECT_TRUE(s.any);
        EXPECT_EQ(s.min, c.min);
        EXPECT_EQ(s.median, c.median);
        EXPECT_EQ(s.max, c.max);
    }
    // No values leave any false, which tells an empty spread from one of zeros.
    EXPECT_FALSE(BalanceSimulator::SpreadOf({}).any);
}

}  // namespace
}  // namespace parapet
