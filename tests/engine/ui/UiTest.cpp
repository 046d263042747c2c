/*
 * Loads small scenes written as JSON, lays them out and checks where elements land, what the
 * pointer hits, which operations a button calls and when a label's texture is rebuilt. Most tests
 * share one fixture: it sets a screen size, runs a layout and only then reads rectangles, because
 * these are results of the last layout. Taps and pointer moves go in through the input system and
 * take effect as the engine steps. The final test needs real drawing, so it sets up its own engine
 * and a software renderer instead of using the fixture.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/data/ComponentRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiPainter.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// Counts the calls a button makes.
class Clicks : public Component {
public:
    int count = 0;
    float last = 0;
    // The strings are what a scene's onClick entries name in "operation", so renaming one here
    // means changing the JSON of the button test too.
    void Operations(OperationTable& ops) override {
        ops.Add("Hit", [this] { ++count; });
        ops.AddWithArg("HitWith", [this](const OpArg& a) { last = a.number; });
    }
};

class UiTest : public test::EngineFixture {
protected:
    // Registered in the constructor, before a test loads a scene, because the scene text creates
    // this component by its type name.
    UiTest() { engine().components().Register<Clicks>("Clicks"); }
    UiModule& ui() { return *engine().GetModule<UiModule>(); }
    // Gives nullptr for a missing object as well as for one without a RectTransform. The tests use
    // the result unchecked, so the name has to be in the loaded scene.
    RectTransform* Rect(std::string_view name) {
        GameObject* go = scene().Find(name);
        return go ? go->GetComponent<RectTransform>() : nullptr;
    }
    // Changes only the size input reports; rectangles stay as they were until the next layout.
    void SetScreen(float w, float h) { engine().input().screenSize = {w, h}; }
    // Runs whole frames, so anything else pending in the scene advances too. A script that fails
    // to load ends this helper, not the test that called it.
    void Tap(float x, float y) {  // design pixels from the top-left, as scripts write them
        InputScript s;
        // One sixtieth of a second ahead of the current time, so the click is still to come when
        // the script is installed.
        const double t = Time::unscaledTime() + 1.0 / 60.0;
        ASSERT_TRUE(s.Load(R"({"events": [{"time": )" + std::to_string(t) +
                               R"(, "type": "click", "x": )" + std::to_string(x) + R"(, "y": )" +
                               std::to_string(y) + "}]}",
                           "tap"));
        engine().input().SetScript(std::move(s));
        Step(3);  // the press, then the release a frame later
    }
    // TopRight hangs from one corner at a fixed size, while Stretch spans the bottom edge, its
    // width following the canvas. Together they cover both ways anchors are used.
    static constexpr const char* kPanel = R"({"objects": [{"name": "Canvas", "components": [
        {"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "TopRight", "components": [{"type": "RectTransform", "anchorMin": [1, 1],
          "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 50],
          "anchoredPosition": [-10, -10]}]},
        {"name": "Stretch", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
          "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [-40, 80]}]}]}]})";
};

TEST_F(UiTest, AnchorsPlaceElementsOnEveryScreen) {
    ASSERT_TRUE(LoadScene(kPanel));
    struct Case {
        float w, h;
    };
    // The first two share the reference shape at different sizes; 1600x720 is wider and 1280x960
    // taller, so the scale must hold up when the shape changes as well.
    for (Case c : {Case{1280, 720}, Case{2560, 1440}, Case{1600, 720}, Case{1280, 960}}) {
        SetScreen(c.w, c.h);
        ui().LayoutNow();
        const float s = scene().Find("Canvas")->GetComponent<Canvas>()->ScaleFor({c.w, c.h});
        const UiRect& tr = Rect("TopRight")->rect();
        // With anchor and pivot both at the top right, the offset of -10 leaves a gap of 10 units
        // on each side. At 2560x1440 the scale is 2, so the corner is expected at (2540, 1420), y
        // growing upwards.
        EXPECT_NEAR(tr.max().x, c.w - 10 * s, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(tr.max().y, c.h - 10 * s, 1e-3f);
        EXPECT_NEAR(tr.size.x, 100 * s, 1e-3f);
        const UiRect& st = Rect("Stretch")->rect();
        // A negative sizeDelta shrinks the anchored span: -40 around a centred pivot takes 20
        // units from each end. On a 1280 wide screen at scale 1 that gives a left edge at 20 and a
        // width of 1240.
        EXPECT_NEAR(st.min.x, 20 * s, 1e-3f);
        EXPECT_NEAR(st.size.x, c.w - 40 * s, 1e-3f);
        EXPECT_NEAR(st.size.y, 80 * s, 1e-3f);
    }
    // The reference size scales by exactly 1; twice the size by 2.
    Canvas* canvas = scene().Find("Canvas")->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->ScaleFor({1280, 720}), 1.0f);
    EXPECT_FLOAT_EQ(canvas->ScaleFor({2560, 1440}), 2.0f);
}

TEST_F(UiTest, SetPositionPutsThePivotOnAScreenPoint) {
    ASSERT_TRUE(LoadScene(kPanel));
    SetScreen(2560, 1440);
    ui().LayoutNow();
    RectTransform* r = Rect("TopRight");
    // The point is in screen pixels though the canvas scale is 2 here. The layout that follows
    // works the rectangle out again, so the position must have been stored in a form that survives
    // it.
    r->SetPosition({300, 400});
    ui().LayoutNow();
    EXPECT_NEAR(r->position().x, 300, 1e-3f);
    EXPECT_NEAR(r->position().y, 400, 1e-3f);
}

TEST_F(UiTest, ButtonsCallTheirBoundOperationsOnlyWhenPressedAndReleasedOnThem) {
    // One button carries two bindings, one plain and one with a number, so a single tap shows both
    // kinds. Cover comes after Button among the canvas's children, which puts it on top once it is
    // active.
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "Target", "components": [{"type": "Clicks"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
          {"type": "Text", "text": "Go"},
          {"type": "Button", "onClick": [{"target": {"ref": "Target"}, "operation": "Hit"},
            {"target": {"ref": "Target"}, "operation": "HitWith", "hasArgument": true,
             "number": 3}]}]},
        {"name": "Cover", "active": false, "components": [{"type": "RectTransform",
          "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Text"}]}]}]})"));
    Clicks* clicks = scene().Find("Target")->GetComponent<Clicks>();
    Tap(640, 360);
    EXPECT_EQ(clicks->count, 1);
    // Both bindings ran for the one tap, and the number 3 from the scene text reached the
    // operation.
    EXPECT_FLOAT_EQ(clicks->last, 3.0f);
    Tap(20, 20);  // outside
    EXPECT_EQ(clicks->count, 1);
    scene().Find("Button")->GetComponent<Button>()->interactable = false;
    Tap(640, 360);
    EXPECT_EQ(clicks->count, 1);
    scene().Find("Button")->GetComponent<Button>()->interactable = true;
    // A panel on top takes the touch.
    std::vector<GameObject*> roots;
    scene().GetRootGameObjects(roots);
    // Roots come in the order of the scene text, so index 1 is the Canvas. Cover is still inactive
    // and is reached through its parent.
    roots[1]->transform().Find("Cover")->gameObject().SetActive(true);
    Tap(640, 360);
    EXPECT_EQ(clicks->count, 1);
    EXPECT_TRUE(UiModule::IsPointerOverUI());
}

TEST_F(UiTest, SliderClampsAndMovesItsFill) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "RectTransform"}], "children": [{"name": "Bar", "components": [
        {"type": "RectTransform"}, {"type": "Slider", "fillRect": {"ref": "Canvas/Bar/Fill"}}],
        "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]}]}]})"));
    Slider* s = scene().Find("Bar")->GetComponent<Slider>();
    // One value inside the range and one beyond each end: -1 is held at 0 and 2 at 1. The fill's
    // right anchor must follow the clamped value, not the one passed in.
    for (auto [in, out] : {std::pair{0.25f, 0.25f}, {-1.0f, 0.0f}, {2.0f, 1.0f}}) {
        s->SetValue(in);
        EXPECT_FLOAT_EQ(s->value(), out);
        EXPECT_FLOAT_EQ(Rect("Fill")->anchorMax.x, out);
    }
}

}  // namespace
}  // namespace parapet

namespace parapet {
namespace {

// Drawing a label again builds nothing new until what it shows changes.
// The walk keeps what it found of each element between frames; elements and graphics made,
// moved or destroyed later are seen at the next frame.
TEST_F(UiTest, ElementsAddedMovedOrRemovedLaterAreSeen) {
    ASSERT_TRUE(LoadScene(kPanel));
    ui().LayoutNow();
    auto over = [](const RectTransform& r) { return r.rect().center(); };
    // Steps a full frame after queuing the move, so the answer comes from a walk that has seen
    // every change made before the call.
    auto pointerOver = [this](Vector2 screen) {
        engine().input().Queue({InputEvent::Type::PointerMove, screen, KeyCode::None});
        Step();
        return UiModule::IsPointerOverUI();
    };
    RectTransform* topRight = Rect("TopRight");
    EXPECT_FALSE(pointerOver(over(*topRight)));  // no graphic there yet
    // No text is set, yet the element is now hit: the graphic's rectangle counts, not visible
    // letters.
    Text* label = topRight->gameObject().AddComponent<Text>();
    EXPECT_TRUE(pointerOver(over(*topRight)));

    // A new element under Stretch is laid out and hit.
    GameObject* badge = Create("Badge");
    auto* badgeRect = badge->AddComponent<RectTransform>();
    badgeRect->sizeDelta = {30, 30};
    badge->AddComponent<Text>();
    badge->transform().SetParent(&Rect("Stretch")->transform(), false);
    ui().LayoutNow();
    EXPECT_NEAR(badgeRect->rect().center().x, Rect("Stretch")->rect().center().x, 1e-3f);
    EXPECT_TRUE(pointerOver(over(*badgeRect)));

    // Moved out of the canvas, it is no longer an element.
    const Vector2 badgeAt = over(*badgeRect);
    // Stretch has no graphic of its own, so a hit at the old spot could only come from a stale
    // entry for Badge.
    badge->transform().SetParent(nullptr, false);
    EXPECT_FALSE(pointerOver(badgeAt));

    // A destroyed graphic is gone the frame after.
    Object::Destroy(label);
    // Destroy takes effect during a frame, so one has to pass before the pointer is tried again.
    Step();
    EXPECT_FALSE(pointerOver(over(*topRight)));
}

TEST(TextTextureTest, RebuiltOnlyWhenTheTextSizeOrColourChanges) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        // This inner block closes before the renderer is destroyed, so the painter, label and
        // engine go first.
        LogCapture log;
        Log::SetStderrEnabled(false);
        EngineConfig config;
        Engine engine(std::move(config));
        GameObject* go = SceneManager::GetActiveScene().CreateGameObject("Label");
        auto* rt = go->AddComponent<RectTransform>();
        // There is no canvas to lay the label out, so it gets its rectangle and a scale of 1
        // directly.
        rt->LayoutAsRoot({{0, 0}, {320, 200}}, 1.0f);
        auto* text = go->AddComponent<Text>();
        text->text = "950/1400";
        UiPainter painter(renderer, 320, 200);
        for (int i = 0; i < 5; ++i) text->Draw(painter, *rt, 1.0f);
        EXPECT_EQ(text->BuildCount(), 1);
        text->text = "949/1400";
        text->Draw(painter, *rt, 1.0f);
        text->fontSize = 30;
        text->Draw(painter, *rt, 1.0f);
        text->color = Color(1, 0, 0, 1);
        text->Draw(painter, *rt, 1.0f);
        text->color.a = 0.5f;  // a fade changes no pixels of the texture
        text->Draw(painter, *rt, 0.5f);
        // One build for the five equal draws, then one each for the new text, size and colour: 1 +
        // 3 = 4. The faded draw adds none.
        EXPECT_EQ(text->BuildCount(), 4);
        Log::SetStderrEnabled(true);
    }
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace parapet
