#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/GameManager.h"
#include "game/ui/battle/Helper_Swipe.h"
#include "game/ui/battle/Tutorial.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The tutorial overlay, the swipe hint with its picture, a camera and an arrow that is not yet
// in flight.
constexpr const char* kHints = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "Overlay", "components": [{"type": "CanvasGroup"},
    {"type": "Tutorial", "canvasG": {"ref": "Overlay"}}]},
  {"name": "Swipe", "components": [{"type": "Helper_Swipe", "helperObj": {"ref": "Swipe/Hint"}}],
   "children": [{"name": "Hint"}]},
  {"name": "Arrow", "prefab": "arrows/Arrow", "active": false}
]})";

class TutorialHintsTest : public test::EngineFixture {
protected:
    void Load() {
        ASSERT_TRUE(LoadScene(kHints));
        Step();
        overlay = scene().Find("Overlay");
        swipe = scene().Find("Swipe");
        hint = &swipe->transform().Find("Hint")->gameObject();
        GameManager::Instance->State = GameState::Playing;
    }
    float OverlayAlpha() { return overlay->GetComponent<CanvasGroup>()->alpha; }
    void MoveCamera(float x) { Camera()->transform().SetPosition({x, 0, -10}); }
    GameObject* Camera() { return scene().Find("Main Camera"); }
    Helper_Swipe* Helper() { return swipe->GetComponent<Helper_Swipe>(); }

    GameObject* overlay = nullptr;
    GameObject* swipe = nullptr;
    GameObject* hint = nullptr;
};

// The overlay fades in after delayShow and goes for good at the first arrow in flight; a player
// who fires first never sees it.
TEST_F(TutorialHintsTest, TheOverlayShowsUntilTheFirstArrowFlies) {
    for (bool fireEarly : {false, true}) {
        SCOPED_TRACE(fireEarly ? "fired before the delay" : "fired after it");
        Load();
        EXPECT_EQ(OverlayAlpha(), 0.0f);
        if (fireEarly) StepSeconds(1.0);
        GameObject* arrow = nullptr;
        std::vector<GameObject*> roots;
        scene().GetRootGameObjects(roots);
        for (GameObject* go : roots)
            if (go->name() == "Arrow") arrow = go;
        ASSERT_NE(arrow, nullptr);
        if (fireEarly) {
            arrow->SetActive(true);
            StepSeconds(0.2);
            EXPECT_FALSE(overlay->activeSelf());
            StepSeconds(3.0);
            EXPECT_EQ(OverlayAlpha(), 0.0f);
        } else {
            StepSeconds(3.05);
            EXPECT_EQ(OverlayAlpha(), 1.0f);
            EXPECT_TRUE(overlay->activeSelf());
            arrow->SetActive(true);
            StepSeconds(0.2);
            EXPECT_FALSE(overlay->activeSelf());
        }
    }
}

// A battle won or lost before the first shot closes the overlay, so that it does not stay over
// the victory or game-over panel.
TEST_F(TutorialHintsTest, TheOverlayClosesWhenTheBattleEnds) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        Load();
        StepSeconds(3.05);
        ASSERT_EQ(OverlayAlpha(), 1.0f);
        if (won)
            GameManager::Instance->Victory();
        else
            GameManager::Instance->GameOver();
        StepSeconds(0.2);
        EXPECT_FALSE(overlay->activeSelf());
    }
}

// The swipe hint shows once the camera has stood still for more than showHelperIfCameraIdle
// during play, and only once a battle: moving the camera hides it for the rest of the battle.
TEST_F(TutorialHintsTest, TheSwipeHintShowsOnceWhenTheCameraIdles) {
    Load();
    GameManager::Instance->State = GameState::Menu;
    StepSeconds(7.0);
    EXPECT_FALSE(hint->activeSelf());  // not before the battle has started
    GameManager::Instance->State = GameState::Playing;
    StepSeconds(0.2);
    EXPECT_TRUE(hint->activeSelf());  // idle since the scene started
    MoveCamera(2.0f);
    StepSeconds(0.2);
    EXPECT_FALSE(hint->activeSelf());
    StepSeconds(8.0);
    EXPECT_FALSE(hint->activeSelf());
}

// Confirmed once, the hint is gone in this battle and in every later one.
TEST_F(TutorialHintsTest, AConfirmedSwipeHintNeverShowsAgain) {
    Load();
    StepSeconds(5.2);
    ASSERT_TRUE(hint->activeSelf());
    Helper()->DontShowAgain();
    Step();
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(swipe->GetComponent<Helper_Swipe>(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("DontShowAgain"), 1);

    Load();  // the next battle
    EXPECT_EQ(Helper(), nullptr);
    StepSeconds(12.0);
    EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
}  // namespace parapet
