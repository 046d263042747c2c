/*
 * Checks how LevelEnemyManager turns waves into enemies and decides when a battle is won. The
 * fixture builds a game manager, one spawn point and a spawner, and steps once so that each has
 * started; a test then calls Begin and moves game time on frame by frame, reading the spawner's
 * counts and the manager's state. Enemies are copies of templates held by the fixture, mostly bare
 * objects, so timing and victory can be tested without any fighting. The last test takes the waves
 * from a level catalogue instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/ObjectCloner.h"
#include "engine/data/SceneLoader.h"
#include "game/battle/GameLevelSetup.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelEnemyManager.h"
#include "game/enemies/EnemyMeleeAttack.h"
#include "game/enemies/EnemyRangeAttack.h"
#include "game/enemies/EnemyThrowAttack.h"
#include "game/enemies/SmartEnemyGrounded.h"
#include "game/progress/GlobalValue.h"
#include "game/progress/UpgradedCharacterParameter.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A battle reduced to its game manager and a spawner with one spawn point; the enemies are
// templates made from object data.
class LevelEnemyManagerTest : public test::EngineFixture {
protected:
    LevelEnemyManagerTest() { GlobalValue::ResetRunValues(); }
    ~LevelEnemyManagerTest() override { GlobalValue::ResetRunValues(); }

    // The returned pointer belongs to the templates list and stays good for as long as the fixture
    // does. Null means that the data could not be loaded.
    GameObject* Template(std::string_view objectJson) {
        templates.push_back(SceneLoader::LoadTemplate(objectJson, "enemy"));
        return templates.back().empty() ? nullptr : templates.back().front().get();
    }
    // Leaves the custom health, speed and damage at their defaults, so the enemy keeps its own
    // values unless the test sets them.
    static EnemySpawn Group(GameObject* enemy, int count, float wait, float rate) {
        EnemySpawn g;
        g.enemy = enemy;
        g.numberEnemy = count;
        g.wait = wait;
        g.rate = rate;
        return g;
    }
    // The waves and the spawn point go in before the Step, because the spawner works out its total
    // and picks its waves when it starts. A second call makes a new battle beside the old one and
    // points gm and spawner at it.
    LevelEnemyManager* MakeBattle(std::vector<EnemyWave> waves) {
        gm = Create("GameManager")->AddComponent<GameManager>();
        GameObject* point = Create("Spawn");
        point->transform().SetPosition({5.0f, 1.0f, 0.0f});
        spawner = Create("Spawner")->AddComponent<LevelEnemyManager>();
        spawner->EnemyWaves = std::move(waves);
        spawner->spawnPositions.emplace_back(&point->transform());
        Step();  // every Start
        return spawner;
    }
    // Starts the battle and returns the game time it started at.
    float Begin() {
        gm->StartGame();
        return Time::time();
    }
    // Steps until the spawner has made `count` enemies, noting the time of each one.
    std::vector<float> SpawnTimes(int count, float since) {
        // Starts from the present count, so a later call waits for further enemies only. It gives
        // up after 3600 frames and then returns a shorter list, which is why callers check the
        // size before using it. Two enemies made in one frame get the same time.
        std::vector<float> times;
        int seen = spawner->spawnedCount();
        for (int frame = 0; frame < 60 * 60 && static_cast<int>(times.size()) < count; ++frame) {
            Step();
            for (; seen < spawner->spawnedCount(); ++seen) times.push_back(Time::time() - since);
        }
        return times;
    }
    GameObject* Spawned(size_t i) { return spawner->spawnedEnemies().at(i).Get(); }

    std::vector<ObjectTree> templates;
    GameManager* gm = nullptr;
    LevelEnemyManager* spawner = nullptr;
};

constexpr std::string_view kDummy = R"({"name": "Dummy"})";

// The wave's 3 seconds, the group's 3 and the tenth before each enemy put the first at 6.1. After
// that each takes the rate plus a tenth, 1.1 seconds, so the fifth comes at 6.1 + 4 * 1.1 = 10.5.
// The tolerance is half a frame.
TEST_F(LevelEnemyManagerTest, FirstEnemyAfterBothWaitsThenOneEveryRatePlusATenth) {
    EnemyWave wave;
    wave.wait = 3.0f;
    wave.enemySpawns = {Group(Template(kDummy), 5, 3.0f, 1.0f)};
    MakeBattle({wave});
    EXPECT_EQ(spawner->totalCount(), 5);
    const float start = Begin();
    const std::vector<float> times = SpawnTimes(5, start);
    ASSERT_EQ(times.size(), 5u);
    const float expected[] = {6.1f, 7.2f, 8.3f, 9.4f, 10.5f};
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(times[i], expected[i], 0.5f / 60.0f) << i;
    // Each one stands at the spawn point, a child of the spawner, and counts as alive.
    GameObject* first = Spawned(0);
    EXPECT_EQ(first->transform().parent(), &spawner->transform());
    EXPECT_EQ(first->transform().position(), Vector3(5.0f, 1.0f, 0.0f));
    EXPECT_EQ(spawner->aliveCount(), 5);
    EXPECT_EQ(gm->State, GameState::Playing);  // all of them still standing
}

TEST_F(LevelEnemyManagerTest, OverridesReachTheEnemyBeforeItsOwnSetUp) {
    GameObject* grunt = Template(R"({"name": "Grunt", "components": [
        {"type": "SmartEnemyGrounded", "health": 100, "walkSpeed": 3,
         "upgradedCharacterID": {"ref": "Grunt"}},
        {"type": "UpgradedCharacterParameter", "ID": "grunt"},
        {"type": "EnemyMeleeAttack", "dealDamage": 20},
        {"type": "EnemyRangeAttack", "damage": 30},
        {"type": "EnemyThrowAttack", "damage": 30}]})");
    // Its upgrade record gives ranged damage 60; a level's damage overrides that.
    grunt->GetComponent<UpgradedCharacterParameter>()->UpgradeRangeDamage(60);
    EnemyWave wave;
    wave.wait = 0.0f;
    EnemySpawn custom = Group(grunt, 1, 0.0f, 1.0f);
    custom.customHealth = 250;
    custom.customSpeed = 1.5f;
    custom.customAttackDmg = 44.0f;
    EnemySpawn plain = Group(grunt, 1, 0.0f, 1.0f);
    wave.enemySpawns = {custom, plain};
    MakeBattle({wave});
    Begin();
    // The first copy waits its tenth of a second switched off.
    for (int frame = 0; frame < 5 && spawner->transform().childCount() == 0; ++frame) Step();
    ASSERT_EQ(spawner->transform().childCount(), 1);
    // A copy joins the spawned list only when its tenth of a second is over, so until then it can
    // be found only as a child of the spawner. Its health is already 250 here, before any start
    // step has run.
    ASSERT_EQ(spawner->spawnedCount(), 0);
    GameObject* waiting = &spawner->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(waiting->activeSelf());
    EXPECT_EQ(waiting->GetComponent<Enemy>()->health, 250);

    ASSERT_EQ(SpawnTimes(2, 0.0f).size(), 2u);
    Step(2);  // both have started
    struct Case {
        size_t index;
        int health;
        float speed;
        float damage;
    };
    // A damage of -1 marks the enemy without a level override. It keeps 20 for melee and 30 for
    // throwing, while its ranged damage becomes 60 from the upgrade record and not the 30 in the
    // template. With an override all three attacks get 44.
    const Case cases[] = {{0, 250, 1.5f, 44.0f}, {1, 100, 3.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        GameObject* enemy = Spawned(c.index);
        auto* body = enemy->GetComponent<SmartEnemyGrounded>();
        EXPECT_EQ(body->currentHealth, c.health);  // the start step read the overridden health
        EXPECT_EQ(body->moveSpeed, c.speed);
        const bool level = c.damage > 0;
        EXPECT_EQ(enemy->GetComponent<EnemyMeleeAttack>()->dealDamage, level ? c.damage : 20.0f);
        // The level's damage stays after the grounded enemy's start; else the upgrade's counts.
        EXPECT_EQ(enemy->GetComponent<EnemyRangeAttack>()->damage, level ? c.damage : 60.0f);
        EXPECT_EQ(enemy->GetComponent<EnemyRangeAttack>()->hasLevelDamage(), c.damage > 0);
        EXPECT_EQ(enemy->GetComponent<EnemyThrowAttack>()->damage, level ? c.damage : 30.0f);
    }
}

// A group of zero enemies still uses up its wait, and a wave without groups still uses up its own.
TEST_F(LevelEnemyManagerTest, ALevelWithoutEnemiesIsWonHalfASecondAfterItsWaits) {
    EnemyWave first;
    first.wait = 1.0f;
    first.enemySpawns = {Group(Template(kDummy), 0, 2.0f, 1.0f)};
    EnemyWave second;
    second.wait = 0.5f;
    MakeBattle({first, second});
    EXPECT_EQ(spawner->totalCount(), 0);
    // The ten second limit on the loop keeps the test from hanging if the battle is not won.
    const float start = Begin();
    while (gm->State == GameState::Playing && Time::time() - start < 10.0f) Step();
    EXPECT_EQ(gm->State, GameState::Success);
    EXPECT_NEAR(Time::time() - start, 4.0f, 1.5f / 60.0f);  // 1 + 2 + 0.5 of waits, then 0.5
    EXPECT_EQ(GlobalValue::LevelPass(), 1);
}

// The dummies have no Enemy component, so what counts as alive here is an object that still exists
// and is switched on.
TEST_F(LevelEnemyManagerTest, ADeadButActiveEnemyHoldsTheBattleOpen) {
    EnemyWave wave;
    wave.wait = 0.0f;
    wave.enemySpawns = {Group(Template(kDummy), 2, 0.0f, 0.0f)};
    MakeBattle({wave});
    Begin();
    ASSERT_EQ(SpawnTimes(2, 0.0f).size(), 2u);
    // One is switched off (its death is over), the other is destroyed: only then is it won.
    Spawned(0)->SetActive(false);
    StepSeconds(3.0);
    EXPECT_EQ(gm->State, GameState::Playing);
    EXPECT_TRUE(spawner->isEnemyAlive());
    Object::Destroy(Spawned(1));
    Step();
    EXPECT_FALSE(spawner->isEnemyAlive());
    EXPECT_EQ(spawner->aliveCount(), 0);
    // Brackets the moment of victory: not yet at half a second, but there by 0.65.
    StepSeconds(0.5);
    EXPECT_EQ(gm->State, GameState::Playing);
    StepSeconds(0.15);
    EXPECT_EQ(gm->State, GameState::Success);
    EXPECT_EQ(spawner->spawnedCount(), 2);  // the list never shrinks
}

// Two of the three enemies arrive after the loss. Switching all of them off meets the condition
// that would win a running battle, and two seconds is well past the half second delay, yet neither
// the state nor the saved progress changes.
TEST_F(LevelEnemyManagerTest, ALostBattleStaysLostWhenTheLastEnemyGoes) {
    EnemyWave wave;
    wave.wait = 0.0f;
    wave.enemySpawns = {Group(Template(kDummy), 3, 0.0f, 0.5f)};
    MakeBattle({wave});
    Begin();
    ASSERT_EQ(SpawnTimes(1, 0.0f).size(), 1u);
    gm->GameOver();
    // Spawning goes on after the loss.
    ASSERT_EQ(SpawnTimes(2, 0.0f).size(), 2u);
    for (const Ref<GameObject>& enemy : spawner->spawnedEnemies()) enemy.Get()->SetActive(false);
    StepSeconds(2.0);
    EXPECT_EQ(gm->State, GameState::GameOver);
    EXPECT_EQ(GlobalValue::LevelPass(), 0);  // nothing recorded as won
    EXPECT_EQ(GlobalValue::LevelStar(1), 0);
}

TEST_F(LevelEnemyManagerTest, TakesTheLevelsWavesOrKeepsItsOwnForALevelTheCatalogueLacks) {
    templates.push_back(SceneLoader::LoadTemplate(R"({
      "name": "Catalogue",
      "components": [{"type": "GameLevelSetup", "levelWaves": [{"ref": "Catalogue/One"}]}],
      "children": [{"name": "One", "components": [{"type": "LevelWave", "level": 1,
         "Waves": [{"wait": 1, "enemySpawns": [{"enemy": {"prefab": "GameLevelSetup"},
                                                "numberEnemy": 4},
                                               {"enemy": {"prefab": "GameLevelSetup"},
                                                "numberEnemy": 2}]}]}]}]
    })",
                                                  "catalogue"));
    ASSERT_NE(Instantiate(*templates.back().front()), nullptr);
    ASSERT_NE(GameLevelSetup::Instance, nullptr);

    struct Case {
        int level;
        int total;
        bool logged;
    };
    // The totals tell the two sources apart: level 1 takes 4 + 2 = 6 from the catalogue, while
    // level 7 is missing there and falls back to the spawner's own 3, with one error logged. Begin
    // is not called, so no enemy is made.
    const Case cases[] = {{1, 6, false}, {7, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        log.Clear();
        GlobalValue::levelPlaying = c.level;
        EnemyWave own;
        own.enemySpawns = {Group(Template(kDummy), 3, 0.0f, 1.0f)};
        MakeBattle({own});
        EXPECT_EQ(spawner->totalCount(), c.total);
        EXPECT_EQ(log.Contains("level 7 is not in the level catalogue"), c.logged);
        EXPECT_EQ(log.ErrorCount(), c.logged ? 1 : 0);
        // Switches this battle off so that its spawner and manager do not run beside those of the
        // next case.
        spawner->gameObject().SetActive(false);
        gm->gameObject().SetActive(false);
    }
}

}  // namespace
}  // namespace parapet
