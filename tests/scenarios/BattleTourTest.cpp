/*
 * Plays scripted input against the real battle scene and checks, at chosen moments, which panels
 * are shown, the game state and the time scale. Play comes first, since it loads the scene and
 * hands over the script. The moments are absolute readings of the unscaled clock, so within a test
 * they must rise.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "game/battle/GameManager.h"
#include "game/battle/TheFortrest.h"
#include "game/ui/battle/MenuManager.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The shipped battle driven by the shipped tour script: every panel in its turn.
class BattleTourTest : public test::EngineFixture {
protected:
    BattleTourTest() : EngineFixture(Options{true}) {}
    void Play(const char* script) {
        ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
        auto text = AssetDatabase::ReadFile(ContentRoot() + "/scripts/" + script);
        ASSERT_TRUE(text);
        InputScript s;
        ASSERT_TRUE(s.Load(*text, script));
        engine().input().SetScript(std::move(s));
    }
    // Unscaled time keeps running while a panel holds the time scale at 0; waiting on scaled time
    // there would never end. The small margin keeps rounding in the summed frame times from
    // costing an extra frame.
    void RunUntil(double unscaledSeconds) {
        while (Time::unscaledTime() < unscaledSeconds - 1e-6) Step();
    }
    // Reads the panel's own switch, not its parents'. A missing root or panel counts as not shown.
    bool Shown(const char* panel) {
        GameObject* root = scene().Find("BattleUI");
        Transform* t = root ? root->transform().Find(panel) : nullptr;
        return t && t->gameObject().activeSelf();
    }
};

TEST_F(BattleTourTest, BannerHudPauseHelpAndTheFallOfTheWall) {
    Play("battle_tour.json");
    RunUntil(0.5);
    EXPECT_TRUE(Shown("Start"));
    EXPECT_EQ(GameManager::Instance->State, GameState::Menu);
    RunUntil(1.8);
    EXPECT_FALSE(Shown("Start"));
    EXPECT_TRUE(Shown("UI"));
    EXPECT_EQ(GameManager::Instance->State, GameState::Playing);
    RunUntil(2.3);
    EXPECT_TRUE(Shown("Pause"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    RunUntil(2.8);
    EXPECT_FALSE(Shown("Pause"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    RunUntil(3.5);  // the help button pauses and shows the help
    EXPECT_TRUE(Shown("Help"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    RunUntil(4.0);  // its close button resumes
    EXPECT_FALSE(Shown("Help"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    RunUntil(4.5);  // the speed button
    EXPECT_EQ(Time::timeScale(), 2.0f);
    RunUntil(6.4);
    TheFortrest* fortress = scene().FindObjectOfType<TheFortrest>();
    EXPECT_LE(fortress->currentHealth, 0.0f);
    EXPECT_EQ(GameManager::Instance->State, GameState::GameOver);
    // The scale was 2 at 4.5, so the lost battle has also ended the speed-up.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("Fail"));
    RunUntil(8.0);
    EXPECT_TRUE(Shown("Fail"));
    // Errors matching these three texts are tolerated; the subtraction relies on each matching
    // line being an error and matching only one text.
    EXPECT_EQ(log.ErrorCount() - log.Count("EnemyArcher") - log.Count("EnemyBoss") -
                  log.Count("group skipped"),
              0);
}

TEST_F(BattleTourTest, VictoryRevealsTheStarsAndStoresThem) {
    Play("victory_tour.json");
    RunUntil(3.6);
    EXPECT_TRUE(Shown("Victory"));
    RunUntil(6.5);
    EXPECT_EQ(GameManager::Instance->levelStarGot, 2);  // a quarter knocked off: 75 %
    EXPECT_TRUE(Shown("Victory/Panel/Next"));
}

}  // namespace
}  // namespace parapet
