/*
 * Checks the world map in two set-ups. MapTest loads the shipped "Menu" scene, opens the map from
 * the home screen and reads the result from the UI tree, the sound counts and the scene-load
 * counter. MapPagesTest loads a small scene with just the parts that paging needs and calls the
 * controller directly. Progress lives in GlobalValue's static functions, so a test sets it before
 * the scene loads and the level buttons pick it up from there. Level buttons, page positions and
 * labels all rest on twelve levels to a world and three worlds.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/frontend/Level.h"
#include "game/ui/frontend/MainMenuHomeScene.h"
#include "game/ui/frontend/MapControllerUI.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The shipped home screen with its world map.
class MapTest : public test::EngineFixture {
protected:
    // Run values are static and outlive a scene, so they are reset both before and after each test
    // to keep the order of tests from mattering.
    explicit MapTest(Options options = {}) : EngineFixture(options) {
        GlobalValue::ResetRunValues();
    }
    ~MapTest() override { GlobalValue::ResetRunValues(); }

    // Loads the scene anew on each call, so a loop that changes the saved progress gets buttons
    // built from the new values. A map pointer from an earlier call belongs to the earlier scene
    // and must not be used after it.
    void OpenMap() {
        ASSERT_TRUE(engine().scenes().LoadNow("Menu"));
        Step(2);
        ASSERT_NE(MainMenuHomeScene::Instance, nullptr);
        MainMenuHomeScene::Instance->OpenMap(true);
        Step(3);
        map = scene().FindObjectOfType<MapControllerUI>();
        ASSERT_NE(map, nullptr);
    }
    // The path is relative to MenuUI/MapPanel. The lower part is looked up through the transform,
    // which also reaches inactive objects, so the strip can still be examined after the map has
    // closed.
    GameObject* Find(const std::string& path) {
        GameObject* root = GameObject::Find("MenuUI");
        Transform* t = root ? root->transform().Find("MapPanel/" + path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // Worlds hold twelve levels: level 12 gives 11 / 12 + 1 = 1 and level 13 gives 12 / 12 + 1 =
    // 2. Names are padded to two digits, as in Level09 and Level10.
    GameObject& Button(int level) {
        const int world = (level - 1) / 12 + 1;
        const std::string name = (level < 10 ? "Level0" : "Level") + std::to_string(level);
        GameObject* go = Find("Strip/World" + std::to_string(world) + "/" + name);
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
    // A part counts as shown only if its parents are active too. A part that does not exist also
    // gives false, so a renamed part would still satisfy an expectation that it is hidden.
    bool Shown(int level, const char* part) {
        Transform* t = Button(level).transform().Find(part);
        return t && t->gameObject().activeInHierarchy();
    }
    MapControllerUI* MapInScene() { return scene().FindObjectOfType<MapControllerUI>(); }
    std::string PageLabel() { return Find("Page/Label")->GetComponent<Text>()->text; }

    MapControllerUI* map = nullptr;
};

// What a level button shows for the saved progress.
TEST_F(MapTest, LevelButtonsShowLockedNextAndPassedWithTheirStars) {
    // levelPass is the highest level passed: with 5, levels up to 5 show "Pass", 6 shows "Open"
    // and 7 shows "Lock". The stars map is keyed by level, and levels absent from it have none.
    struct Case {
        const char* what;
        int levelPass;
        std::map<int, int> stars;
        int level;
        const char* state;  // "Lock", "Open" or "Pass"
        int starsShown;
        bool playable;
        bool soon = false;
    };
    const std::vector<Case> cases = {
        {"fresh: level 1 is next", 0, {}, 1, "Open", 0, true},
        {"fresh: level 2 is locked", 0, {}, 2, "Lock", 0, false},
        {"passed with two stars", 5, {{3, 2}}, 3, "Pass", 2, true},
        {"passed with three stars", 5, {{1, 3}}, 1, "Pass", 3, true},
        {"passed with none", 5, {{2, 0}}, 2, "Pass", 0, true},
        {"next after five", 5, {}, 6, "Open", 0, true},
        {"locked after the next", 5, {}, 7, "Lock", 0, false},
        {"locked keeps its stars hidden", 0, {{4, 3}}, 4, "Lock", 0, false},
        {"second world passed with three stars", 40, {{13, 3}}, 13, "Pass", 3, true},
        {"next in the last world", 30, {}, 31, "Open", 0, true},
        {"the last level passed", 40, {{36, 1}}, 36, "Pass", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalValue::LevelPass(c.levelPass);
        // Stars saved by an earlier row would otherwise still be there, so all 36 levels are
        // cleared first. Both loops must run before OpenMap, which builds the buttons from the
        // save.
        for (int l = 1; l <= 36; ++l) GlobalValue::LevelStar(l, 0);
        for (auto [l, s] : c.stars) GlobalValue::LevelStar(l, s);
        OpenMap();
        for (const char* state : {"Lock", "Open", "Pass"})
            EXPECT_EQ(Shown(c.level, state), std::string(state) == c.state) << state;
        int stars = 0;
        // Each star by its own switch: a locked level's stars stay off even inside the hidden
        // group.
        for (const char* s : {"Stars/Star1", "Stars/Star2", "Stars/Star3"})
            stars += Button(c.level).transform().Find(s)->gameObject().activeSelf();
        EXPECT_EQ(stars, c.starsShown);
        EXPECT_EQ(Shown(c.level, "Stars"), std::string(c.state) == "Pass");
        EXPECT_EQ(Shown(c.level, "Soon"), c.soon);
        // The fixture's own Button(int) hides the engine type of the same name, hence the "class"
        // keyword.
        EXPECT_EQ(Button(c.level).GetComponent<class Button>()->interactable, c.playable);
        EXPECT_EQ(
            Button(c.level).transform().Find("Number")->gameObject().GetComponent<Text>()->text,
            std::to_string(c.level));
    }
}

TEST_F(MapTest, ShowingTheMapPlaysItsMusicAndHidingItTheHomeMusic) {
    OpenMap();
    EXPECT_GE(audio().Count("music_map"), 1);
    EXPECT_TRUE(log.Contains("ON ENALBE"));
    // Counted after opening, because loading the home scene may already have started its music.
    // Closing must then add exactly one start.
    const int home = audio().Count("music_menu");
    map->Close();
    Step(2);
    EXPECT_FALSE(Find("Strip")->activeInHierarchy());
    EXPECT_EQ(audio().Count("music_menu"), home + 1);
}

TEST_F(MapTest, ALevelButtonChoosesTheLevelAndLoadsTheBattle) {
    // With five levels passed, level 4 is playable, so its button reacts to the click.
    GlobalValue::LevelPass(5);
    OpenMap();
    const uint64_t loads = engine().scenes().LoadRequests();
    Button(4).GetComponent<class Button>()->Click();
    EXPECT_EQ(GlobalValue::levelPlaying, 4);
    EXPECT_EQ(audio().Count("click"), 2);  // the play button's and this one's
    EXPECT_EQ(engine().scenes().LoadRequests(), loads + 1);
    EXPECT_TRUE(GameObject::Find("Loading"));
    // The battle loads in the background. Waiting for it first makes the three steps enough to
    // switch scenes, however slow the disk is.
    engine().scenes().WaitForBackgroundLoads();
    Step(3);
    EXPECT_EQ(scene().name(), "Playing");
}

// Pages of 720 over three worlds, driven directly.
class MapPagesTest : public MapTest {
protected:
    explicit MapPagesTest(Options options = {}) : MapTest(options) {}
    // No Level object is present, so nothing but the test turns the pages. The strip starts at y =
    // 30 to show that paging changes x alone, and the SoundManager is there so that clicks can be
    // counted.
    void SetUp() override {
        ASSERT_TRUE(LoadScene(R"({"objects": [
            {"name": "Map", "components": [{"type": "MapControllerUI", "BlockLevel": {"ref": "Strip"},
              "worldTxt": {"ref": "Label"}, "unlockAllButton": {"ref": "Unlock"}}]},
            {"name": "Strip", "components": [{"type": "RectTransform", "anchoredPosition": [0, 30]}]},
            {"name": "Label", "components": [{"type": "Text"}]},
            {"name": "Unlock"},
            {"name": "Sound", "components": [{"type": "SoundManager", "soundClick": "click"}]}]})"));
        Step(1);
        map = scene().FindObjectOfType<MapControllerUI>();
        ASSERT_NE(map, nullptr);
    }
    float X() { return map->BlockLevel->anchoredPosition().x; }
    std::string Label() { return map->worldTxt->text; }
};

// SetCurrentWorld(w) moves w - 1 pages from the current one, then holds the result to 0..2. So {2,
// 2} goes 0, 1, 2 and ends at -1440, while {3, 0} goes to page 2 and one back, to -720.
TEST_F(MapPagesTest, SetCurrentWorldMovesRelativelyAndClampsStripAndPage) {
    struct Case {
        std::vector<int> calls;
        float x;
        int page;
        const char* label;
    };
    const std::vector<Case> cases = {
        {{}, 0.0f, 0, "1/3"},
        {{1}, 0.0f, 0, "1/3"},
        {{2}, -720.0f, 1, "2/3"},
        {{3}, -1440.0f, 2, "3/3"},
        {{5}, -1440.0f, 2, "3/3"},  // the page is held to the last
                                    // one, like the strip
        {{2, 2}, -1440.0f, 2, "3/3"},
        {{3, 3}, -1440.0f, 2, "3/3"},
        {{3, 0}, -720.0f, 1, "2/3"},
        {{-3}, 0.0f, 0, "1/3"},
    };
    for (const Case& c : cases) {
        // One map serves all rows, so its page and target are put back by hand. The strip's own
        // position is not, which is why the row without calls comes first, while the strip is
        // still at 0.
        map->currentPos = 0;
        map->newPosX = 0.0f;
        for (int w : c.calls) map->SetCurrentWorld(w);
        map->SetWorldNumber();
        EXPECT_FLOAT_EQ(X(), c.x);
        EXPECT_EQ(map->currentPos, c.page);
        EXPECT_EQ(Label(), c.label);
        EXPECT_FLOAT_EQ(map->BlockLevel->anchoredPosition().y, 30.0f);
    }
}

TEST_F(MapPagesTest, PageTurnsWaitBehindTheCoverAndIgnorePressesMeanwhile) {
    EXPECT_EQ(Label(), "1/3");
    map->Next();
    map->Next();  // during the turn: ignored
    EXPECT_FALSE(map->allowPressButton);
    EXPECT_FLOAT_EQ(X(), 0.0f);  // moved only after the cover's 0.15 s
    // Long enough to pass the 0.15 s cover, so the strip, the label and the button lock are all
    // checked after the turn. Only one page was turned, though Next was called twice.
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(X(), -720.0f);
    EXPECT_EQ(Label(), "2/3");
    EXPECT_TRUE(map->allowPressButton);
    map->Next();
    StepSeconds(0.2);
    // On the last page Next only clicks; on the first Pre only clicks.
    const int clicks = audio().Count("click");
    map->Next();
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(X(), -1440.0f);
    EXPECT_EQ(Label(), "3/3");
    map->Pre();
    StepSeconds(0.2);
    map->Pre();
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(map->currentPos, 0);
    const int clicksBefore = audio().Count("click");
    map->Pre();
    StepSeconds(0.2);
    EXPECT_EQ(audio().Count("click"), clicksBefore + 1);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(Label(), "1/3");
    EXPECT_TRUE(map->allowPressButton);
    // The first count was taken on the last page. Since then came one Next that could not turn,
    // two Pre that did, and one Pre on the first page: four presses.
    EXPECT_EQ(audio().Count("click") - clicks, 4);  // every press clicks, turned or not
}

// The next level's button turns the map to its world when the map first shows.
TEST_F(MapTest, TheNextLevelsButtonTurnsTheMapToItsWorld) {
    struct Case {
        int levelPass;
        float x;
        const char* label;
    };
    for (const Case& c : {Case{0, 0.0f, "1/3"}, Case{12, -720.0f, "2/3"}, Case{13, -720.0f, "2/3"},
                          Case{24, -1440.0f, "3/3"}, Case{35, -1440.0f, "3/3"}}) {
        GlobalValue::LevelPass(c.levelPass);
        const int next = c.levelPass + 1;
        // The level to play next is levelPass + 1, so 12 gives level 13 in world 2 and 24 gives
        // level 25 in world 3. Moves are relative, so a second turn to world 2 would land on page
        // 3; the expected -720 also shows that it happens once.
        const std::string scene = R"({"objects": [
            {"name": "Map", "components": [{"type": "MapControllerUI", "BlockLevel": {"ref": "Strip"},
              "worldTxt": {"ref": "Label"}}]},
            {"name": "Strip", "components": [{"type": "RectTransform"}]},
            {"name": "Label", "components": [{"type": "Text"}]},
            {"name": "First", "components": [{"type": "Level", "world": 1, "level": 1}]},
            {"name": "Next", "components": [{"type": "Level", "world": )" +
                                  std::to_string((next - 1) / 12 + 1) + R"(, "level": )" +
                                  std::to_string(next) + R"(}]}]})";
        ASSERT_TRUE(LoadScene(scene));
        Step(2);
        // The local string named scene hides the fixture's scene(), so the lookup goes through
        // MapInScene().
        map = MapInScene();
        EXPECT_FLOAT_EQ(map->BlockLevel->anchoredPosition().x, c.x * 1.0f) << c.levelPass;
        EXPECT_EQ(map->worldTxt->text, c.label);
    }
}

TEST_F(MapPagesTest, UnlockAllIsRefusedWithoutTheDeveloperOption) {
    EXPECT_FALSE(GameObject::Find("Unlock"));  // its button is hidden too
    GlobalValue::LevelPass(3);
    map->UnlockAllLevels();
    EXPECT_EQ(GlobalValue::LevelPass(), 3);
    EXPECT_TRUE(log.Contains("--dev"));
}

class MapDeveloperTest : public MapTest {
protected:
    MapDeveloperTest() : MapTest(Options{.developer = true}) {}
};

// Starts from no passed levels, so two calls give 1000 and then 2000. Each call asks for its own
// reload, even with no step between them, and the map pointer is not used once the steps have run.
TEST_F(MapDeveloperTest, UnlockAllAddsAThousandEachTimeAndReloadsTheHome) {
    OpenMap();
    EXPECT_TRUE(Find("UnlockAll")->activeInHierarchy());
    const uint64_t loads = engine().scenes().LoadRequests();
    map->UnlockAllLevels();
    map->UnlockAllLevels();
    EXPECT_EQ(GlobalValue::LevelPass(), 2000);
    EXPECT_EQ(engine().scenes().LoadRequests(), loads + 2);
    Step(2);
    EXPECT_EQ(scene().name(), "Menu");
}

}  // namespace
}  // namespace parapet
