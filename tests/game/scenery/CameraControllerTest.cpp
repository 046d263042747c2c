/*
 * Covers the two components that drive the orthographic camera: FixedCamera, which picks the
 * view's height from the screen's shape, and CameraController, which scrolls sideways under a
 * drag. The tests change the screen size or queue pointer events and then call Step, since input
 * and easing are handled frame by frame. FixedCamera leaves the size alone unless a GameMode
 * exists, and dragging works only while the GameManager is in the Playing state.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/battle/GameManager.h"
#include "game/progress/GameMode.h"
#include "game/scenery/CameraController.h"
#include "game/scenery/FixedCamera.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

class CameraSceneryTest : public test::EngineFixture {
protected:
    // The size is half the view's height in world units. Half the width is the size times screen
    // width over height, so 3.8 on a 1280x720 screen shows about 6.76 units to each side.
    Camera* MainCamera(float size = 3.8f, Vector3 at = {0, 0, -10}) {
        GameObject* go = Create("Main Camera");
        go->tag = "MainCamera";
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<Camera>();
        c->orthographicSize = size;
        return c;
    }
    GameManager* Battle(GameState state) {
        auto* gm = Create("GameManager")->AddComponent<GameManager>();
        gm->State = state;
        return gm;
    }
    void SetScreen(float w, float h) { engine().input().screenSize = {w, h}; }
    // The tests look at sideways movement only, so y is the same in every event. A queued event is
    // seen by the next Step.
    void Pointer(InputEvent::Type type, float x) { engine().input().Queue({type, {x, 360}}); }
};

TEST_F(CameraSceneryTest, FixedCameraKeepsTheDesignWidthOnEveryScreen) {
    Create("Settings")->AddComponent<GameMode>();
    struct Case {
        float w, h;
    };
    for (Case c : {Case{1280, 720}, Case{2560, 1080}, Case{1024, 768}, Case{720, 1280}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        SetScreen(c.w, c.h);
        Camera* cam = MainCamera(5.0f);
        auto* fixed = cam->gameObject().AddComponent<FixedCamera>();
        // The width comes from the design size 3.8, not from the 5.0 this camera was made with. A
        // 1024x768 screen then needs a size of 6.76 * 768 / 1024, about 5.07. No Step comes before
        // these checks, so the size must be set as the component is added.
        EXPECT_NEAR(fixed->fixedWidth, 3.8f * 1280.0f / 720.0f, 1e-4);
        EXPECT_NEAR(cam->HalfWidth(), fixed->fixedWidth, 1e-4);  // height varies instead
        Object::Destroy(&cam->gameObject());
        // Lets the destroy take effect before the next case adds another camera with the same tag.
        Step();
    }
    // A window resized later keeps the same width.
    SetScreen(1280, 720);
    Camera* cam = MainCamera(5.0f);
    cam->gameObject().AddComponent<FixedCamera>();
    Step();
    SetScreen(1600, 720);
    Step();
    EXPECT_NEAR(cam->HalfWidth(), 3.8f * 1280.0f / 720.0f, 1e-4);
    // The wider window lowers the size from 3.8 to 3.04, which keeps the half width at 6.76.
    EXPECT_NEAR(cam->orthographicSize, 3.8f * 1280.0f / 1600.0f, 1e-4);
}

// A very wide screen would cut the ground off at the design width: the scene's least height
// holds there, and the width grows instead. Ordinary screens keep the design width.
TEST_F(CameraSceneryTest, FixedCameraKeepsTheSceneHeightItNeedsOnVeryWideScreens) {
    Create("Settings")->AddComponent<GameMode>();
    SetScreen(1280, 720);
    Camera* cam = MainCamera(5.0f);
    auto* fixed = cam->gameObject().AddComponent<FixedCamera>();
    // Set after the component has already sized the camera once, so it has to count in later
    // frames too.
    fixed->minimumOrthographicSize = 2.8f;
    const float designWidth = 3.8f * 1280.0f / 720.0f;
    struct Case {
        float w, h;
        float size;
    };
    // At 1280x400 the design width would need a size of 6.76 * 400 / 1280, about 2.11, so the
    // minimum of 2.8 wins and the half width grows to 8.96. At 2560x1080 the size is about 2.85,
    // just above the minimum, and the design width still holds.
    for (Case c : {Case{1280, 400, 2.8f}, Case{2560, 1080, designWidth * 1080.0f / 2560.0f},
                   Case{720, 1280, designWidth * 1280.0f / 720.0f}, Case{1280, 720, 3.8f}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        SetScreen(c.w, c.h);
        Step();
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4);
        EXPECT_GE(cam->HalfWidth(), designWidth - 1e-4);
    }
}

// There is no GameMode here, so neither adding the component nor resizing the screen may touch the
// size.
TEST_F(CameraSceneryTest, WithoutGameSettingsTheCameraKeepsItsSceneSize) {
    Camera* cam = MainCamera(4.5f);
    cam->gameObject().AddComponent<FixedCamera>();
    SetScreen(1600, 720);
    Step(2);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4.5f);
}

TEST_F(CameraSceneryTest, DragMovesTheViewWithinLimitsAndEasesThere) {
    Battle(GameState::Playing);
    Camera* cam = MainCamera(3.8f, {0, 0, -10});
    auto* cc = cam->gameObject().AddComponent<CameraController>();
    // The limits bound the edges of the view, not its centre. With a half width of 6.76 the centre
    // may run from about 0.76 to 33.24, so a camera placed at 0 gets 0.76 as its first target.
    cc->limitLeft = -6.0f;
    cc->limitRight = 40.0f;
    Step();
    EXPECT_FALSE(cc->allowWorking);  // waits a frame before it starts
    Step();
    ASSERT_TRUE(cc->allowWorking);
    const float half = cc->CameraHalfWidth();
    EXPECT_NEAR(half, 3.8f * 1280.0f / 720.0f, 1e-4);
    EXPECT_NEAR(cc->target.x, -6.0f + half, 1e-4);  // start clamped into the level

    // Eases by moveSpeed x the fixed step of the remaining distance each frame.
    const float before = cam->transform().position().x;
    Step();
    EXPECT_NEAR(cam->transform().position().x, before + (cc->target.x - before) * 0.04f, 1e-4);

    Pointer(InputEvent::Type::PointerDown, 700);
    Step();
    EXPECT_TRUE(cc->isDragging);
    EXPECT_FLOAT_EQ(cc->beginX, 700);
    const float startX = cc->beginCamreaPosX;
    Pointer(InputEvent::Type::PointerMove, 400);  // dragging left looks right
    Step();
    // 300 pixels move the target 3 units, a hundredth of a unit per pixel, counted from the
    // camera's position at the press.
    EXPECT_NEAR(cc->target.x, startX + 3.0f, 1e-4);
    Pointer(InputEvent::Type::PointerMove, -20000);  // far past the right limit
    Step();
    EXPECT_NEAR(cc->target.x, 40.0f - half, 1e-4);
    Pointer(InputEvent::Type::PointerUp, -20000);
    Step();
    EXPECT_FALSE(cc->isDragging);
    // Each frame closes 4% of the gap, so about 33 units shrink below 0.01 after some 200 frames;
    // 600 leaves plenty of room.
    for (int i = 0; i < 600; ++i) Step();
    EXPECT_NEAR(cam->transform().position().x, 40.0f - half, 1e-2);
}

TEST_F(CameraSceneryTest, NarrowLevelClampsToTheLeftEdge) {
    Battle(GameState::Playing);
    Camera* cam = MainCamera(3.8f, {3, 0, -10});
    auto* cc = cam->gameObject().AddComponent<CameraController>();
    cc->limitLeft = 0.0f;
    cc->limitRight = 5.0f;  // narrower than the 13.5 units the view shows
    Step(2);
    // The two bounds cross here: 0 + 6.76 on the left and 5 - 6.76 on the right. The left one must
    // win, both for the starting target and during a drag.
    EXPECT_NEAR(cc->target.x, 0.0f + cc->CameraHalfWidth(), 1e-4);
    Pointer(InputEvent::Type::PointerDown, 600);
    Step();
    Pointer(InputEvent::Type::PointerMove, 0);
    Step();
    EXPECT_NEAR(cc->target.x, cc->CameraHalfWidth(), 1e-4);
}

TEST_F(CameraSceneryTest, ReleaseAndPressInOneFrameEndsTheDragFirst) {
    Battle(GameState::Playing);
    Camera* cam = MainCamera();
    auto* cc = cam->gameObject().AddComponent<CameraController>();
    Step(2);
    Pointer(InputEvent::Type::PointerDown, 500);
    Step();
    ASSERT_TRUE(cc->isDragging);
    Pointer(InputEvent::Type::PointerUp, 500);
    Pointer(InputEvent::Type::PointerDown, 800);
    Step();
    EXPECT_FALSE(cc->isDragging);  // the release ends the drag; the press waits
    Step();
    EXPECT_TRUE(cc->isDragging);
    // 800 shows that a new drag began at the second press, rather than the old one going on from
    // 500.
    EXPECT_FLOAT_EQ(cc->beginX, 800);
}

TEST_F(CameraSceneryTest, NoDraggingOutsideThePlayingStateButEasingGoesOn) {
    GameManager* gm = Battle(GameState::Playing);
    Camera* cam = MainCamera();
    auto* cc = cam->gameObject().AddComponent<CameraController>();
    Step(2);
    Pointer(InputEvent::Type::PointerDown, 900);
    Step();
    Pointer(InputEvent::Type::PointerMove, 100);
    Step();
    const float dragged = cc->target.x;
    gm->State = GameState::Pause;
    // Back at the x of the press: if the pause did not block dragging, this move would return the
    // target to where the drag began.
    Pointer(InputEvent::Type::PointerMove, 900);
    Step();
    EXPECT_FLOAT_EQ(cc->target.x, dragged);  // the pointer is ignored
    const float x0 = cam->transform().position().x;
    Step();
    EXPECT_GT(cam->transform().position().x, x0);  // still easing toward the last target
}

}  // namespace
}  // namespace parapet
