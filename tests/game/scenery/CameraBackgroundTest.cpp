#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenery/BackGroundControllerX.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A camera and three layers; the controller is made by each test after setting it up.
class CameraBackgroundTest : public test::EngineFixture {
protected:
    CameraBackgroundTest() {
        GameObject* go = Create("Main Camera");
        go->tag = "MainCamera";
        go->transform().SetPosition({2, 0, -10});
        go->AddComponent<Camera>();
        camera = &go->transform();
        for (int i = 0; i < 3; ++i) {
            layers[i] = Create("Layer")->AddComponent<SpriteRenderer>();
            layers[i]->SetMainTextureOffset({0.0f, 0.25f});
        }
    }
    BackGroundControllerX* Controller(BackGroundControllerX::Follow timeBase, bool withMidground) {
        GameObject* go = Create("Background");
        go->SetActive(false);  // fields first, as scene data sets them before the object wakes
        auto* bg = go->AddComponent<BackGroundControllerX>();
        bg->timeBase = timeBase;
        bg->Background = layers[0];
        if (withMidground) bg->Midground = layers[1];
        bg->Forceground = layers[2];
        bg->speedBG = 0.1f;
        bg->speedMG = 0.5f;
        bg->speedFG = 1.0f;
        go->SetActive(true);
        return bg;
    }
    float Offset(int i) const { return layers[i]->mainTextureOffset.x; }

    Transform* camera = nullptr;
    SpriteRenderer* layers[3] = {};
};

TEST_F(CameraBackgroundTest, OffsetsFollowTheCameraAndAMissingLayerIsSkipped) {
    BackGroundControllerX* bg = Controller(BackGroundControllerX::Follow::EveryFrame, false);
    EXPECT_FLOAT_EQ(bg->startPosX, 2.0f);
    Step();
    camera->SetPosition({3.5f, 0, -10});
    Step();
    EXPECT_NEAR(Offset(0), 0.15f, 1e-5);
    EXPECT_FLOAT_EQ(Offset(1), 0.0f);    // no Midground: left alone
    EXPECT_NEAR(Offset(2), 0.5f, 1e-5);  // fmod(1.5, 1)
    EXPECT_FLOAT_EQ(layers[0]->mainTextureOffset.y, 0.25f);
    // A camera that stands still leaves the offsets where they are.
    Step(10);
    EXPECT_NEAR(Offset(0), 0.15f, 1e-5);
    EXPECT_NEAR(Offset(2), 0.5f, 1e-5);
    camera->SetPosition({0.5f, 0, -10});  // left of the start: negative offsets
    Step();
    EXPECT_NEAR(Offset(2), std::fmod(-1.5f, 1.0f), 1e-5);
}

TEST_F(CameraBackgroundTest, AutoScrollInEitherTimeBase) {
    using Follow = BackGroundControllerX::Follow;
    for (Follow timeBase : {Follow::EveryFrame, Follow::FixedStep}) {
        SCOPED_TRACE(static_cast<int>(timeBase));
        BackGroundControllerX* bg = Controller(timeBase, true);
        bg->autoScrolling = true;
        bg->autoScrollingSpeed = 0.4f;
        Step();  // it starts
        const float x0 = bg->x;
        const uint64_t steps0 = engine().FixedStepCount();
        Step(30);
        // Frame time, or the fixed steps those frames held; never both.
        const float seconds = timeBase == Follow::EveryFrame
                                  ? 0.5f
                                  : static_cast<float>(engine().FixedStepCount() - steps0) * 0.02f;
        EXPECT_NEAR(bg->x - x0, 0.4f * seconds, 1e-4);
        EXPECT_NEAR(Offset(1), std::fmod(bg->x * 0.5f, 1.0f), 1e-5);
        Object::Destroy(&bg->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace parapet
