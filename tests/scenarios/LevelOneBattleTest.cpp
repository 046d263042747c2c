#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "game/battle/GameLevelSetup.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelEnemyManager.h"
#include "game/battle/TheFortrest.h"
#include "game/enemies/EnemyMeleeAttack.h"
#include "game/enemies/SmartEnemyGrounded.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/UI_UI.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The shipped battle scene playing level 1 with nobody on the wall: the waves come, their
// enemies walk up and beat the wall down, and the battle is lost.
class LevelOneBattleTest : public test::EngineFixture {
protected:
    LevelOneBattleTest() { GlobalValue::ResetRunValues(); }
    ~LevelOneBattleTest() override { GlobalValue::ResetRunValues(); }
};

// When each enemy of the waves should appear, counted from the start of the battle.
std::vector<double> PredictedSpawnTimes(const std::vector<EnemyWave>& waves) {
    std::vector<double> times;
    double t = 0.0;
    for (const EnemyWave& wave : waves) {
        t += wave.wait;
        for (const EnemySpawn& group : wave.enemySpawns) {
            t += group.wait;
            for (int i = 0; i < group.numberEnemy; ++i) {
                times.push_back(t + 0.1);
                t += 0.1 + group.rate;
            }
        }
    }
    return times;
}

TEST_F(LevelOneBattleTest, WithNoDefendersTheWallFallsAsTheWavesPredict) {
    ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
    for (const char* defender : {"Archer1", "Archer2"})
        if (GameObject* archer = scene().Find(defender)) archer->SetActive(false);
    Step();
    ASSERT_NE(GameLevelSetup::Instance, nullptr);
    const std::vector<EnemyWave>* waves = GameLevelSetup::Instance->GetLevelWave();
    ASSERT_NE(waves, nullptr);
    const std::vector<double> spawnAt = PredictedSpawnTimes(*waves);
    LevelEnemyManager* spawner = LevelEnemyManager::Instance;
    TheFortrest* wall = scene().FindObjectOfType<TheFortrest>();
    GameManager* gm = GameManager::Instance;
    ASSERT_TRUE(spawner && wall && gm);
    EXPECT_EQ(spawner->totalCount(), static_cast<int>(spawnAt.size()));
    const float fullHealth = wall->maxHealth;

    // The battle starts after the banner.
    while (gm->State == GameState::Menu) Step();
    const double start = Time::time();

    // Each enemy's arrival at the wall (its first attack) and the health seen at every frame.
    std::vector<double> arrivedAt;
    std::vector<double> spawnedAt;
    double fellAt = -1.0;
    int lastPicture = wall->pictureIndex();
    while (Time::time() - start < 200.0 && fellAt < 0.0) {
        Step();
        const double now = Time::time() - start;
        while (static_cast<int>(spawnedAt.size()) < spawner->spawnedCount())
            spawnedAt.push_back(now);
        const std::vector<Ref<GameObject>>& enemies = spawner->spawnedEnemies();
        arrivedAt.resize(enemies.size(), -1.0);
        for (size_t i = 0; i < enemies.size(); ++i) {
            const auto* enemy = enemies[i].Get()->GetComponent<SmartEnemyGrounded>();
            if (arrivedAt[i] < 0.0 && enemy->enemyState == ENEMYSTATE::ATTACK) arrivedAt[i] = now;
        }
        const bool anyArrived =
            std::any_of(arrivedAt.begin(), arrivedAt.end(), [](double a) { return a >= 0.0; });
        // Nothing reaches the wall before the first arrival; afterwards it only falls, through
        // its pictures in order.
        if (!anyArrived) {
            EXPECT_EQ(wall->currentHealth, fullHealth) << now;
        }
        EXPECT_GE(wall->pictureIndex(), lastPicture);
        lastPicture = wall->pictureIndex();
        if (wall->currentHealth <= 0.0f) fellAt = now;
    }
    ASSERT_GT(fellAt, 0.0) << "the wall stood";

    // The enemies came when the waves said, and walked the road at their speed.
    // (The wall may fall before the last groups come; those that came, came on time.)
    ASSERT_GT(spawnedAt.size(), 0u);
    ASSERT_LE(spawnedAt.size(), spawnAt.size());
    for (size_t i = 0; i < spawnedAt.size(); ++i) EXPECT_NEAR(spawnedAt[i], spawnAt[i], 0.02) << i;
    const auto* grunt = spawner->spawnedEnemies()[0].Get()->GetComponent<SmartEnemyGrounded>();
    const float road =
        spawner->spawnPositions[0].Get()->position().x - wall->transform().position().x;
    for (size_t i = 0; i < arrivedAt.size(); ++i)
        if (arrivedAt[i] >= 0.0) {
            EXPECT_GT(arrivedAt[i], spawnAt[i] + (road - 4.0) / grunt->walkSpeed) << i;
        }

    // The fall matches the hits the arrivals allow: each enemy at the wall swings once per
    // cool-down for 20 +-10 % (doubled on a critical hit, one in ten on average).
    const auto* melee = spawner->spawnedEnemies()[0].Get()->GetComponent<EnemyMeleeAttack>();
    const double period = melee->meleeRate + 1.0 / 60.0;
    double swings = 0.0;
    for (double a : arrivedAt)
        if (a >= 0.0) swings += std::floor((fellAt - a) / period) + 1.0;
    const double perHit = melee->dealDamage * (1.0 + melee->criticalPercent / 100.0);
    EXPECT_NEAR(fullHealth / perHit, swings, 0.25 * swings);

    EXPECT_EQ(gm->State, GameState::GameOver);
    EXPECT_EQ(wall->pictureIndex(), 3);
    // Nobody defends: every enemy still stands, and the lost battle stays lost.
    StepSeconds(30.0);
    EXPECT_EQ(spawner->spawnedCount(), spawner->totalCount());
    EXPECT_EQ(spawner->aliveCount(), spawner->totalCount());
    EXPECT_EQ(gm->State, GameState::GameOver);
    EXPECT_EQ(GlobalValue::LevelPass(), 0);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// Every shipped level starts without a logged problem, its spawner counts what its file holds
// and the HUD's wave bar follows the spawning; a kill pays its coins into the saved progress and
// its experience into the battle, and the body leaves the battle after its death clip.
TEST_F(LevelOneBattleTest, EveryLevelStartsCleanAndAKillPaysItsRewards) {
    for (int level = 10; level >= 1; --level) {
        SCOPED_TRACE(level);
        log.Clear();
        GlobalValue::levelPlaying = level;
        ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
        LevelEnemyManager* spawner = LevelEnemyManager::Instance;
        ASSERT_NE(spawner, nullptr);
        while (spawner->spawnedCount() < 2 && Time::time() < 600.0f) Step();
        EXPECT_EQ(log.ErrorCount(), 0);
        EXPECT_FALSE(log.Contains("levels/")) << "a level file was complained about";
        int inFile = 0;
        for (const EnemyWave& wave : *GameLevelSetup::Instance->GetLevelWave())
            for (const EnemySpawn& group : wave.enemySpawns) inFile += group.numberEnemy;
        EXPECT_EQ(spawner->totalCount(), inFile);
        const UI_UI* hud = scene().FindObjectOfType<UI_UI>();
        ASSERT_NE(hud, nullptr);
        EXPECT_FLOAT_EQ(hud->enemyWaveTarget(), 2.0f / static_cast<float>(inFile));
    }

    // Level 1 is loaded now: its first grunt is on the road.
    GameManager* gm = GameManager::Instance;
    LevelEnemyManager* spawner = LevelEnemyManager::Instance;
    auto* grunt = spawner->spawnedEnemies()[0].Get()->GetComponent<SmartEnemyGrounded>();
    const int coins = GlobalValue::SavedCoins(), exp = gm->currentExp;
    const Vector3 at = grunt->transform().position();
    grunt->TakeDamage(1000.0f, {}, {at.x, at.y + 0.4f}, nullptr, BODYPART::NONE, nullptr,
                      WEAPON_EFFECT::NONE);
    EXPECT_TRUE(grunt->isDead);
    EXPECT_GE(GlobalValue::SavedCoins() - coins, 5);
    EXPECT_LE(GlobalValue::SavedCoins() - coins, 9);
    EXPECT_GE(gm->currentExp - exp, 5);
    EXPECT_LE(gm->currentExp - exp, 7);
    StepSeconds(3.0);  // the death clip and two seconds more
    EXPECT_TRUE(grunt->gameObject().activeSelf());
    StepSeconds(0.5);
    EXPECT_FALSE(grunt->gameObject().activeSelf());
    EXPECT_EQ(spawner->aliveCount(), spawner->spawnedCount() - 1);
}

}  // namespace
}  // namespace parapet
