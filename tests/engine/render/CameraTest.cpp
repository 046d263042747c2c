/*
 * Checks how an orthographic camera maps between world and screen points, and which camera counts
 * as the main one. MakeCamera puts each camera on a tagged object; the tests then set the input
 * system's screen size or give it a script, since the camera's aspect follows that size and
 * scripted world points are placed through the main camera.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

class CameraTest : public test::EngineFixture {
protected:
    Camera* MakeCamera(std::string_view name, std::string_view tag, float size, Vector3 at) {
        GameObject* go = Create(name);
        go->tag = std::string(tag);
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<Camera>();
        c->orthographicSize = size;
        return c;
    }
};

TEST_F(CameraTest, WorldAndScreenPointsAtSeveralSizes) {
    Camera* cam = MakeCamera("Main", "MainCamera", 3.8f, {2, -1, -10});
    struct Case {
        float w, h;
    };
    for (Case c : {Case{1280, 720}, Case{1920, 1080}, Case{800, 600}, Case{720, 1280}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        engine().input().screenSize = {c.w, c.h};
        // orthographicSize is half the view's height, so half the width is that times the aspect:
        // 3.8 * 1280 / 720 is about 6.76, but 3.8 * 720 / 1280 only about 2.14.
        const float halfW = 3.8f * c.w / c.h;
        EXPECT_FLOAT_EQ(cam->aspect(), c.w / c.h);
        EXPECT_FLOAT_EQ(cam->HalfWidth(), halfW);
        // The camera's position is the screen's centre, the view's corners its corners.
        Vector3 p = cam->WorldToScreenPoint({2, -1, 0});
        EXPECT_NEAR(p.x, c.w / 2, 1e-3);
        EXPECT_NEAR(p.y, c.h / 2, 1e-3);
        // Screen z is the distance in front of the camera: 0 - (-10) = 10.
        EXPECT_NEAR(p.z, 10.0f, 1e-4);
        p = cam->WorldToScreenPoint({2 + halfW, -1 + 3.8f, 0});
        EXPECT_NEAR(p.x, c.w, 1e-2);
        EXPECT_NEAR(p.y, c.h, 1e-2);
        const Vector3 corner = cam->ScreenToWorldPoint({0, 0, 10});
        EXPECT_NEAR(corner.x, 2 - halfW, 1e-4);
        EXPECT_NEAR(corner.y, -1 - 3.8f, 1e-4);
        EXPECT_NEAR(corner.z, 0.0f, 1e-4);
        const Vector3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint({123, 456, 0}));
        EXPECT_NEAR(back.x, 123, 1e-2);
        EXPECT_NEAR(back.y, 456, 1e-2);
    }
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneAndScriptsNameWorldPoints) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera("Other", "Untagged", 5, {});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = MakeCamera("Main", "MainCamera", 3.8f, {4, 0, 0});
    EXPECT_EQ(Camera::main(), main);
    main->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main->gameObject().SetActive(true);

    // A scripted press at a world point lands where the camera shows it.
    InputScript script;
    ASSERT_TRUE(
        script.Load(R"({"events": [{"time": 0, "type": "down", "world": [4, 3.8]}]})", "s"));
    engine().input().SetScript(std::move(script));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The point lies 3.8 above the camera at (4, 0), exactly half the view's height, so it maps to
    // the middle of the top edge, with screen y growing upwards.
    EXPECT_NEAR(Input::mousePosition().x, 640.0f, 1e-2);
    EXPECT_NEAR(Input::mousePosition().y, 720.0f, 1e-2);
}

}  // namespace
}  // namespace parapet
