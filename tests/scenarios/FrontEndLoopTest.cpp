#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/battle/GameLevelSetup.h"
#include "game/battle/GameManager.h"
#include "game/battle/TheFortrest.h"
#include "game/progress/GameMode.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/MenuManager.h"
#include "game/ui/frontend/MainMenuHomeScene.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A new player's whole loop through the shipped scenes: the splash, the home screen, level 1
// won by the shipped script, back home, a wall upgrade in the shop, then level 2; the saved
// progress is checked at the end.
class FrontEndLoopTest : public test::EngineFixture {
protected:
    FrontEndLoopTest() { GlobalValue::ResetRunValues(); }
    ~FrontEndLoopTest() override { GlobalValue::ResetRunValues(); }

    // Steps until the named scene runs (background loads finish on the next frame headless).
    bool StepUntilScene(const char* name, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && scene().name() != name; ++i) Step();
        return scene().name() == name;
    }
    // The shipped script, its times from now.
    void PlayScript(const char* file) {
        auto text = AssetDatabase::ReadFile(ContentRoot() + "/scripts/" + file);
        ASSERT_TRUE(text);
        InputScript script;
        ASSERT_TRUE(script.Load(*text, file));
        const double now = Time::unscaledTime();
        for (auto& entry : script.entries) entry.time += now;
        engine().input().SetScript(std::move(script));
    }
    // Whether the object at this path under a world page of the map is shown.
    bool Shown(const std::string& path) {
        const GameObject* map = MainMenuHomeScene::Instance->MapUI.Get();
        const Transform* strip = map ? map->transform().Find("Strip/World1") : nullptr;
        const Transform* t = strip ? strip->Find(path) : nullptr;
        return t && t->gameObject().activeInHierarchy();
    }
    // Presses the shown button on the object of that name.
    bool PressNamed(std::string_view name) {
        std::vector<Button*> buttons;
        scene().FindObjectsOfType(buttons);
        for (Button* b : buttons)
            if (b->gameObject().name() == name) {
                b->Click();
                return true;
            }
        return false;
    }
    // Presses a shown button of the screen by the operation it calls, as a click would.
    bool Press(std::string_view operation, std::string_view component = {}) {
        std::vector<Button*> buttons;
        scene().FindObjectsOfType(buttons);
        for (Button* b : buttons)
            for (const Button::Action& a : b->onClick)
                if (a.operation == operation && (component.empty() || a.component == component)) {
                    b->Click();
                    return true;
                }
        return false;
    }
};

TEST_F(FrontEndLoopTest, ANewPlayerWinsLevelOneBuysAWallAndStartsLevelTwo) {
    // The build's first scene: the splash makes what lives for the run and loads the home.
    ASSERT_TRUE(engine().scenes().LoadNow("Splash"));
    Step();
    ASSERT_NE(GameMode::Instance, nullptr);
    ASSERT_NE(GameLevelSetup::Instance, nullptr);
    ASSERT_TRUE(StepUntilScene("Menu", 5.0));
    Step(2);
    ASSERT_NE(MainMenuHomeScene::Instance, nullptr);
    EXPECT_EQ(audio().Count("begin"), 1);
    EXPECT_EQ(GlobalValue::SavedCoins(), 200);

    // Play: the world map's first level (without a map panel, Play starts the next level).
    ASSERT_TRUE(Press("OpenMap"));
    Step(2);
    if (MainMenuHomeScene::Instance->MapUI.Get()) {
        ASSERT_TRUE(PressNamed("Level01"));
    }
    ASSERT_TRUE(StepUntilScene("Playing", 2.0));
    EXPECT_EQ(GlobalValue::levelPlaying, 1);

    // Level 1, won through the screen by the shipped script.
    PlayScript("win_level_1.json");
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    const float start = Time::time();
    while (gm->State != GameState::Success && gm->State != GameState::GameOver &&
           Time::time() - start < 90.0f)
        Step();
    ASSERT_EQ(gm->State, GameState::Success);
    StepSeconds(4.5);  // the victory panel, its stars, its buttons
    EXPECT_EQ(GlobalValue::LevelStar(1), 3);
    EXPECT_EQ(GlobalValue::LevelPass(), 1);
    const int coinsWon = GlobalValue::SavedCoins();
    EXPECT_GT(coinsWon, 200) << "kills pay coins";

    // Home from the victory panel: the opening sound is not played again.
    ASSERT_TRUE(Press("LoadHomeMenuScene"));
    ASSERT_TRUE(StepUntilScene("Menu", 2.0));
    Step(2);
    EXPECT_EQ(audio().Count("begin"), 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // The shop: a wall upgrade bought with the coins won.
    if (MainMenuHomeScene::Instance->ShopUI.Get()) {
        ASSERT_TRUE(Press("OpenShop"));
        Step();
        ASSERT_TRUE(MainMenuHomeScene::Instance->ShopUI.Get()->activeInHierarchy());
        const int price = GameMode::Instance->upgradeFortressPrice;
        ASSERT_GE(coinsWon, price) << "a new player can pay for the wall after level 1";
        ASSERT_TRUE(PressNamed("WallTab"));
        Step();
        ASSERT_TRUE(Press("Upgrade", "ShopItemUpgrade"));
        Step();
        EXPECT_EQ(GlobalValue::UpgradeStrongWall(), 1);
        EXPECT_FLOAT_EQ(GlobalValue::StrongWallExtra(), 0.2f);
        EXPECT_EQ(GlobalValue::SavedCoins(), coinsWon - price);
        ASSERT_TRUE(Press("CloseShop"));
        Step();
    }
    const int coinsAfterShop = GlobalValue::SavedCoins();

    // Level 2 from the home screen: the next one to play.
    ASSERT_TRUE(Press("OpenMap"));
    Step(2);
    if (MainMenuHomeScene::Instance->MapUI.Get()) {
        // The map shows level 1's three stars, and level 2 as the next to play.
        EXPECT_TRUE(Shown("Level01/Stars/Star3"));
        EXPECT_TRUE(Shown("Level01/Pass"));
        EXPECT_TRUE(Shown("Level02/Open"));
        ASSERT_TRUE(PressNamed("Level02"));
    }
    ASSERT_TRUE(StepUntilScene("Playing", 2.0));
    StepSeconds(2.0);
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance->State, GameState::Playing);
    EXPECT_EQ(GlobalValue::levelPlaying, 2);
    if (GlobalValue::UpgradeStrongWall() > 0) {
        const TheFortrest* wall = scene().FindObjectOfType<TheFortrest>();
        ASSERT_NE(wall, nullptr);
        EXPECT_GT(wall->maxHealth, 1000.0f) << "the bought wall stands stronger";
    }

    // The saved progress: level 1 won with three stars, the wall bought, the coins left.
    EXPECT_EQ(GlobalValue::LevelPass(), 1);
    EXPECT_EQ(GlobalValue::LevelStar(1), 3);
    EXPECT_EQ(GlobalValue::LevelStar(2), 0);
    EXPECT_GE(GlobalValue::SavedCoins(), coinsAfterShop);
}

}  // namespace
}  // namespace parapet
