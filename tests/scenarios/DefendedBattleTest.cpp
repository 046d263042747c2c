#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelEnemyManager.h"
#include "game/battle/TheFortrest.h"
#include "game/enemies/SmartEnemyGrounded.h"
#include "game/progress/GlobalValue.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The shipped battle scene with a stand-in for the archers: every enemy that comes within
// range of the wall is shot at twice a second through the damage contract, as arrows would.
class DefendedBattleTest : public test::EngineFixture {
protected:
    DefendedBattleTest() { GlobalValue::ResetRunValues(); }
    ~DefendedBattleTest() override { GlobalValue::ResetRunValues(); }

    // Shoots every living enemy within `range` of the wall, `damage` a shot.
    void Volley(float wallX, float range, float damage) {
        std::vector<SmartEnemyGrounded*> enemies;
        scene().FindObjectsOfType(enemies);
        for (SmartEnemyGrounded* enemy : enemies) {
            const Vector3 at = enemy->transform().position();
            if (enemy->isDead || at.x - wallX > range) continue;
            enemy->TakeDamage(damage, {}, {at.x, at.y + 0.4f}, nullptr, BODYPART::NONE, nullptr,
                              WEAPON_EFFECT::NONE);
            ++shots;
        }
    }
    int shots = 0;
};

// Level 4 brings raiders, spear throwers and bombers (who blow up when they die): all of them
// shot down, the battle is won once the last body has left, and the win is recorded.
TEST_F(DefendedBattleTest, ShootingEveryEnemyDownWinsTheLevel) {
    GlobalValue::levelPlaying = 4;
    ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
    Step();
    GameManager* gm = GameManager::Instance;
    LevelEnemyManager* spawner = LevelEnemyManager::Instance;
    TheFortrest* wall = scene().FindObjectOfType<TheFortrest>();
    ASSERT_TRUE(gm && spawner && wall);
    const int coins = GlobalValue::SavedCoins();
    while (gm->State == GameState::Menu) Step();
    const int startExp = gm->currentExp;

    double nextVolley = 0.0;
    while (gm->State == GameState::Playing && Time::time() < 400.0f) {
        Step();
        if (Time::time() >= nextVolley) {
            Volley(wall->transform().position().x, 8.0f, 60.0f);
            nextVolley = Time::time() + 0.5;
        }
    }
    EXPECT_EQ(gm->State, GameState::Success);
    EXPECT_EQ(spawner->spawnedCount(), spawner->totalCount());
    EXPECT_EQ(spawner->aliveCount(), 0);
    EXPECT_GT(wall->currentHealth, 0.0f);
    EXPECT_EQ(GlobalValue::LevelPass(), 4);
    // Every kill paid: at least 5 coins and 5 experience each.
    EXPECT_GE(GlobalValue::SavedCoins() - coins, 5 * spawner->totalCount());
    EXPECT_GE(gm->currentExp - startExp, 5 * spawner->totalCount());
    EXPECT_GT(shots, spawner->totalCount());
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace parapet
