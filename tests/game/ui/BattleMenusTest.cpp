/*
 * Drives the battle's menus through a whole battle: the start banner, pausing, help, losing focus,
 * winning or losing, the loading screen and leaving. A JSON scene supplies plain panels, a
 * fortress and a game manager, and the tests call MenuManager or GameManager, step the clock and
 * check which panels are active and how fast time runs. Most tests first step 1.1 s, because the
 * battle starts only after the one-second banner. The time scale and GlobalValue are shared state
 * outside the scene, so the fixture resets the run values before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/GameLevelSetup.h"
#include "game/battle/GameManager.h"
#include "game/battle/TheFortrest.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/MenuManager.h"
#include "game/ui/battle/Menu_Victory.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The battle's menus with plain panels, a fortress and a game manager.
constexpr const char* kMenus = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "Fortress", "components": [{"type": "TheFortrest",
    "fortrestLevels": [{"maxHealth": 1000}]}]},
  {"name": "Menu", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
    {"type": "MenuManager", "StartUI": {"ref": "Menu/Start"}, "UI": {"ref": "Menu/UI"},
     "VictotyUI": {"ref": "Menu/Victory"}, "FailUI": {"ref": "Menu/Fail"},
     "PauseUI": {"ref": "Menu/Pause"}, "LoadingUI": {"ref": "Menu/Loading"},
     "HelperUI": {"ref": "Menu/Help"}, "slider": {"ref": "Menu/Loading/Bar"},
     "progressText": {"ref": "Menu/Loading/Label"}}],
   "children": [
    {"name": "Start", "components": [{"type": "RectTransform"}]},
    {"name": "UI", "active": false, "components": [{"type": "RectTransform"}]},
    {"name": "Victory", "components": [{"type": "RectTransform"}, {"type": "Menu_Victory",
      "Menu": {"ref": "Menu/Victory/Home"}, "Restart": {"ref": "Menu/Victory/Restart"},
      "Next": {"ref": "Menu/Victory/Next"}, "Star1": {"ref": "Menu/Victory/S1"},
      "Star2": {"ref": "Menu/Victory/S2"}, "Star3": {"ref": "Menu/Victory/S3"}}], "children": [
      {"name": "Home"}, {"name": "Restart"}, {"name": "Next"}, {"name": "S1"}, {"name": "S2"},
      {"name": "S3"}]},
    {"name": "Fail", "components": [{"type": "RectTransform"}]},
    {"name": "Pause", "components": [{"type": "RectTransform"}]},
    {"name": "Loading", "components": [{"type": "RectTransform"}], "children": [
      {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "Help", "components": [{"type": "RectTransform"}]}]}]})";

class BattleMenusTest : public test::EngineFixture {
protected:
    MenuManager* menu = nullptr;
    BattleMenusTest() {
        GlobalValue::ResetRunValues();
        EXPECT_TRUE(LoadScene(kMenus));
        menu = MenuManager::Instance;
    }
    // Tests here change levelPlaying and earn stars, so the run values are reset again for
    // whatever runs next in this process.
    ~BattleMenusTest() override { GlobalValue::ResetRunValues(); }
    // Finds the root named Menu and follows the path below it, as in Victory/S3. The path must
    // exist; the exception covers only a scene without that root.
    GameObject& Panel(const char* path) {
        std::vector<GameObject*> roots;
        scene().GetRootGameObjects(roots);
        for (GameObject* r : roots)
            if (r->name() == "Menu") return r->transform().Find(path)->gameObject();
        throw std::runtime_error(path);
    }
    TheFortrest& Fortress() { return *scene().FindObjectOfType<TheFortrest>(); }
};

TEST_F(BattleMenusTest, StartBannerForOneSecondThenTheBattleStarts) {
    ASSERT_NE(menu, nullptr);
    // The scene text leaves these panels active, so they must have been hidden by the time loading
    // ends, before the test's first frame.
    for (const char* p : {"Victory", "Fail", "Pause", "Loading", "Help"})
        EXPECT_FALSE(Panel(p).activeSelf()) << p;
    Step();
    EXPECT_TRUE(Panel("Start").activeSelf());
    // With the step above this makes 60 frames, and the banner still holds. The 61st ends it,
    // since the one-second wait begins in the first frame.
    Step(59);
    EXPECT_EQ(GameManager::Instance->State, GameState::Menu);
    Step(1);
    EXPECT_FALSE(Panel("Start").activeSelf());
    EXPECT_TRUE(Panel("UI").activeSelf());
    EXPECT_EQ(GameManager::Instance->State, GameState::Playing);
}

TEST_F(BattleMenusTest, PauseKeepsARaisedSpeedAndHelpResumes) {
    StepSeconds(1.1);
    Time::SetTimeScale(2.0f);
    menu->Pause();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Panel("Pause").activeSelf());
    EXPECT_FALSE(Panel("UI").activeSelf());
    EXPECT_EQ(GameManager::Instance->State, GameState::Playing);  // no state change
    // Pause works as a switch: the second call resumes, and at the earlier speed of 2 instead of
    // 1.
    menu->Pause();
    EXPECT_EQ(Time::timeScale(), 2.0f);
    menu->Pause();
    menu->OpenHelper(true);  // already paused: shows help and resumes
    EXPECT_TRUE(Panel("Help").activeSelf());
    EXPECT_EQ(Time::timeScale(), 2.0f);
}

// Esc closes the panel on top; the battle runs again only once no panel is left open.
TEST_F(BattleMenusTest, EscapeClosesTheTopPanelAndResumesOnlyWhenNoneIsLeft) {
    StepSeconds(1.1);
    Time::SetTimeScale(2.0f);
    const auto escape = [&] {
        // Press and release go into separate frames, so that each call of escape is one full key
        // stroke and the next one counts as a new press.
        engine().input().Queue({InputEvent::Type::KeyDown, {}, KeyCode::Escape});
        Step();
        engine().input().Queue({InputEvent::Type::KeyUp, {}, KeyCode::Escape});
        Step();
    };
    struct After {
        bool help;
        bool pause;
        float timeScale;
    };
    const auto expect = [&](After a, const char* when) {
        EXPECT_EQ(Panel("Help").activeSelf(), a.help) << when;
        EXPECT_EQ(Panel("Pause").activeSelf(), a.pause) << when;
        // The HUD is hidden exactly while the pause panel is open; help on its own leaves it up.
        EXPECT_EQ(Panel("UI").activeSelf(), !a.pause) << when;
        EXPECT_EQ(Time::timeScale(), a.timeScale) << when;
    };

    // From a running battle the same call opens the pause panel as well and stops time, unlike on
    // a paused one, where it resumes.
    menu->OpenHelper(true);  // the HUD's help button: help over the pause panel
    expect({true, true, 0.0f}, "help opened");
    escape();
    expect({false, true, 0.0f}, "first Esc");
    escape();
    expect({false, false, 2.0f}, "second Esc");
    // With no panel left to close, Esc opens the pause panel instead.
    escape();
    expect({false, true, 0.0f}, "Esc in battle");
    escape();
    expect({false, false, 2.0f}, "Esc on the pause panel");

    // Help opened from the pause panel resumes at once; Esc then only closes it.
    menu->Pause();
    menu->OpenHelper(true);
    escape();
    expect({false, false, 2.0f}, "Esc on help over a running battle");
    EXPECT_EQ(GameManager::Instance->State, GameState::Playing);
}

TEST_F(BattleMenusTest, LosingFocusPausesABattleOnce) {
    StepSeconds(1.1);
    engine().SetApplicationFocus(false);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    engine().SetApplicationFocus(true);
    // If losing focus merely switched the pause, this second loss would set the battle running
    // again.
    engine().SetApplicationFocus(false);  // already paused: stays paused
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Panel("Pause").activeSelf());
}

// A battle that ends while paused (focus lost, help open) closes the pause and help panels, so
// only the victory or game-over panel is left on the screen.
TEST_F(BattleMenusTest, TheEndOfABattleClosesThePauseAndHelpPanels) {
    // One way for a battle to end: won or lost, with or without help opened over the pause.
    struct Case {
        const char* name;
        bool won;
        bool help;
    };
    for (const Case& c :
         {Case{"won while paused", true, false}, Case{"lost while paused", false, false},
          Case{"won with help open", true, true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadScene(kMenus));
        menu = MenuManager::Instance;
        StepSeconds(1.1);
        // Pauses the battle, so time stands still when the result comes in. In the help case
        // OpenHelper then finds it paused and has already set time running again.
        engine().SetApplicationFocus(false);
        if (c.help) menu->OpenHelper(true);
        if (c.won)
            GameManager::Instance->Victory();
        else
            GameManager::Instance->GameOver();
        // Starting from a paused battle, the result panel must still appear within this time, so
        // the pause must not hold it back.
        StepSeconds(1.6);
        EXPECT_TRUE(Panel(c.won ? "Victory" : "Fail").activeSelf());
        for (const char* p : {"Pause", "Help", "UI"}) EXPECT_FALSE(Panel(p).activeSelf()) << p;
        // Gives the focus back, so that the next round can lose it afresh.
        engine().SetApplicationFocus(true);
    }
}

TEST_F(BattleMenusTest, StarsFollowTheFortressHealth) {
    struct Case {
        float healthPercent;
        int stars;
    };
    // The limits themselves belong to the lower count: 81% earns three stars but exactly 80% two,
    // and 51% earns two but exactly 50% one.
    for (Case c : {Case{81, 3}, Case{80, 2}, Case{51, 2}, Case{50, 1}, Case{100, 3}}) {
        EXPECT_TRUE(LoadScene(kMenus));
        StepSeconds(1.1);
        Fortress().currentHealth = Fortress().maxHealth * c.healthPercent / 100.0f;
        GameManager::Instance->Victory();
        // Waits longer for more stars, 0.6 s for each: 2.65 s in all for one star and 3.85 s for
        // three. The last 0.05 s is slack.
        StepSeconds(1.5 + 0.6 * c.stars + 0.5 + 0.05);
        EXPECT_EQ(GameManager::Instance->levelStarGot, c.stars) << c.healthPercent;
        // The stars must reach the saved progress for level 1 too, and not just the game manager.
        EXPECT_EQ(GlobalValue::LevelStar(1), c.stars) << c.healthPercent;
        EXPECT_EQ(Panel("Victory/S3").activeSelf(), c.stars == 3);
        EXPECT_TRUE(Panel("Victory/Home").activeSelf());
        EXPECT_FALSE(Panel("Victory/Next").activeSelf());  // no catalogue: no next level
    }
}

TEST_F(BattleMenusTest, NextLevelIsOfferedUnlessThisIsTheFinalOne) {
    struct Case {
        int level;
        bool next;
    };
    std::string withCatalogue = kMenus;
    // The first bracket opens the objects array, so the catalogue becomes the scene's first
    // object. The inserted text ends with a comma because others follow.
    withCatalogue.insert(withCatalogue.find("[") + 1,
                         R"({"name": "Catalogue", "prefab": "GameLevelSetup"},)");
    // Level 36 is the last in the shipped catalogue, so a longer catalogue needs a new number
    // here.
    for (Case c : {Case{3, true}, Case{12, true}, Case{36, false}}) {
        // Set before the load, so the scene comes up as that level.
        GlobalValue::levelPlaying = c.level;
        EXPECT_TRUE(LoadScene(withCatalogue));
        ASSERT_NE(GameLevelSetup::Instance, nullptr);
        StepSeconds(1.1);
        GameManager::Instance->Victory();
        // The fortress is unharmed, so all three stars are shown: 1.8 s is 3 times 0.6 s, and the
        // buttons follow.
        StepSeconds(1.5 + 1.8 + 0.6);
        EXPECT_EQ(Panel("Victory/Next").activeSelf(), c.next) << "level " << c.level;
    }
}

TEST_F(BattleMenusTest, LoadingShowsTheProgressAsAPercentOfNinetyHundredths) {
    // Progress is divided by 0.9, so 0.45 shows as 50% and 0.9 already as 100%.
    menu->ShowLoadProgress(0.45f);
    EXPECT_EQ(Panel("Loading/Label").GetComponent<Text>()->text, "50%");
    EXPECT_FLOAT_EQ(Panel("Loading/Bar").GetComponent<Slider>()->value(), 0.5f);
    menu->ShowLoadProgress(0.9f);
    EXPECT_EQ(Panel("Loading/Label").GetComponent<Text>()->text, "100%");
}

TEST_F(BattleMenusTest, LeavingTheBattleRestoresNormalSpeed) {
    StepSeconds(1.1);
    Time::SetTimeScale(2.0f);
    menu->SetEnabled(false);  // what leaving the scene does to it
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Enabled again because the same menu is used for the next-level check below.
    menu->SetEnabled(true);
    GlobalValue::levelPlaying = 7;
    // The call itself moves levelPlaying on, from 7 to 8, and opens the loading panel at once,
    // without a step. The fixture's destructor resets the level afterwards.
    menu->LoadNextLevel();
    EXPECT_EQ(GlobalValue::levelPlaying, 8);
    EXPECT_TRUE(Panel("Loading").activeSelf());
}

}  // namespace
}  // namespace parapet
