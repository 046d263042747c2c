#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/PngImage.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpritePass.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"

namespace parapet {
namespace {

// An engine on the renderer's own small content folder, a 200 x 100 screen and a camera at the
// origin showing 2 world units of height (50 pixels per unit).
class SpriteRenderTest : public ::testing::Test {
protected:
    SpriteRenderTest() {
        Log::SetStderrEnabled(false);
        EngineConfig config;
        config.contentRoot =
            std::string(PARAPET_SOURCE_DIR) + "/tests/engine/render/fixtures/content";
        eng = std::make_unique<Engine>(std::move(config));
        eng->input().screenSize = {200, 100};
        GameObject* go = World().CreateGameObject("Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<Camera>();
        camera->orthographicSize = 1.0f;
        camera->backgroundColor = Color::black();
    }
    ~SpriteRenderTest() override {
        eng.reset();
        Log::SetStderrEnabled(true);
    }

    Scene& World() { return SceneManager::GetActiveScene(); }
    std::shared_ptr<Sprite> Load(std::string_view name) { return eng->assets().Load<Sprite>(name); }
    SpriteRenderer* Add(std::string_view name, std::string_view sprite, Vector3 at,
                        std::string layer = "Default", int order = 0) {
        GameObject* go = World().CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(Load(sprite));
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    }
    RenderModule& Module() { return *eng->GetModule<RenderModule>(); }
    // Draws a frame and reads one pixel as 0xRRGGBB.
    uint32_t Draw(OffscreenTarget& target, int x, int y) {
        Module().DrawFrame(target.nativeRenderer(), target.width(), target.height());
        return target.Pixel(x, y) & 0xFFFFFFu;
    }
    std::vector<std::string> DrawOrder() {
        SpritePass& pass = Module().spritePass();
        pass.Prepare(*camera, {200, 100, 1}, 1);
        std::vector<std::string> names;
        for (const SpriteRenderer* r : pass.drawOrder()) names.push_back(r->gameObject().name());
        return names;
    }

    LogCapture log;
    std::unique_ptr<Engine> eng;
    Camera* camera = nullptr;
};

TEST_F(SpriteRenderTest, SheetGivesSizePivotAndSharedImages) {
    auto square = Load("square");
    ASSERT_TRUE(square);
    EXPECT_FALSE(square->isPlaceholder());
    EXPECT_FLOAT_EQ(square->size().x, 1.0f);  // 100 x 50 file pixels at 100 per unit
    EXPECT_FLOAT_EQ(square->size().y, 0.5f);
    EXPECT_FLOAT_EQ(square->localMin().x, -0.5f);
    EXPECT_FLOAT_EQ(square->localMin().y, 0.0f);

    auto left = Load("left"), right = Load("right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->textureFile(), right->textureFile());  // one image, two sprites
    EXPECT_FLOAT_EQ(right->rect().x, 8.0f);
    EXPECT_FLOAT_EQ(right->size().x, 1.0f);
    EXPECT_FLOAT_EQ(right->pivot().y, 1.0f);
    EXPECT_FLOAT_EQ(right->border().top, 4.0f);
    float u0, v0, u1, v1;
    right->TextureCoordinates(u0, v0, u1, v1);
    EXPECT_FLOAT_EQ(u0, 0.5f);
    EXPECT_FLOAT_EQ(u1, 1.0f);

    // Not in the sheet: straight from art/<name>.svg, its size from the viewBox.
    auto plain = Load("plain");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->isPlaceholder());
    EXPECT_FLOAT_EQ(plain->size().x, 2.0f);
    EXPECT_FLOAT_EQ(plain->pivot().x, 0.5f);
}

TEST_F(SpriteRenderTest, BadOrMissingSpritesAreLoggedAndDrawAsPlaceholders) {
    auto missing = Load("nowhere");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_TRUE(log.Contains("nowhere"));
    // The sheet's bad entries name their field; the entry with a bad pivot still loads.
    EXPECT_TRUE(log.Contains("sprite 'noFile': field 'file'"));
    EXPECT_TRUE(log.Contains("sprite 'badPivot': field 'pivot'"));
    auto bad = Load("badPivot");
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->isPlaceholder());
    EXPECT_FLOAT_EQ(bad->pivot().x, 0.5f);

    OffscreenTarget target(200, 100);
    ASSERT_TRUE(target.ok());
    Add("Missing", "nowhere", {0, 0, 0});  // one unit: 50 x 50 pixels of checker board
    const uint32_t a = Draw(target, 88, 38), b = Draw(target, 112, 38);
    EXPECT_NE(a, b);
    for (uint32_t c : {a, b}) EXPECT_TRUE(c == 0xFF00FFu || c == 0x000000u) << std::hex << c;
}

TEST_F(SpriteRenderTest, DrawsWhereTheCameraSeesWithTintFlipAndOffset) {
    OffscreenTarget target(200, 100);
    ASSERT_TRUE(target.ok());
    SpriteRenderer* square = Add("Square", "square", {0, 0, 0});  // x -0.5..0.5, y 0..0.5
    EXPECT_EQ(Draw(target, 100, 40), 0xFF0000u);
    EXPECT_EQ(Draw(target, 100, 60), 0x000000u);
    EXPECT_EQ(Draw(target, 70, 40), 0x000000u);

    square->SetFlipY(true);  // mirrored about the pivot: now y -0.5..0
    EXPECT_EQ(Draw(target, 100, 60), 0xFF0000u);
    EXPECT_EQ(Draw(target, 100, 40), 0x000000u);

    square->SetColor({1, 1, 1, 0.5f});
    const uint32_t half = Draw(target, 100, 60);
    EXPECT_NEAR(static_cast<int>(half >> 16), 128, 3);
    // A material's colour multiplies the tint; the renderer's own material leaves others alone.
    auto shared = std::make_shared<Material>();
    square->SetSharedMaterial(shared);
    shared->color = {1, 1, 1, 0.5f};
    EXPECT_NEAR(static_cast<int>(Draw(target, 100, 60) >> 16), 64, 3);
    square->material()->color = {1, 1, 1, 1};
    EXPECT_NE(square->material(), shared);
    EXPECT_NEAR(static_cast<int>(Draw(target, 100, 60) >> 16), 128, 3);
    square->SetColor(Color::white());

    camera->transform().SetPosition({3, 0, 0});  // the square is now off to the left
    EXPECT_EQ(Draw(target, 100, 60), 0x000000u);
    camera->transform().SetPosition({0, 0, 0});
    square->gameObject().SetActive(false);
    EXPECT_EQ(Draw(target, 100, 60), 0x000000u);

    // Left half red, right half blue; an offset of half the width swaps them, wrapping round.
    SpriteRenderer* halves = Add("Halves", "halves", {0, 0, 0});  // 2 x 1 units, centred
    EXPECT_EQ(Draw(target, 60, 50), 0xFF0000u);
    EXPECT_EQ(Draw(target, 140, 50), 0x0000FFu);
    halves->SetMainTextureOffset({0.5f, 0.0f});
    EXPECT_EQ(Draw(target, 60, 50), 0x0000FFu);
    EXPECT_EQ(Draw(target, 140, 50), 0xFF0000u);
    halves->SetMainTextureOffset({-1.5f, 0.0f});  // the same place, counted the other way
    EXPECT_EQ(Draw(target, 60, 50), 0x0000FFu);
}

TEST_F(SpriteRenderTest, OrderIsSortingLayerThenOrderThenCreation) {
    Add("CharA", "square", {0, 0, 0}, "Characters", 0);
    Add("Back", "square", {0, 0, 0}, "Background", 5);
    Add("Def2", "square", {0, 0, 0}, "Default", 2);
    Add("Def1", "square", {0, 0, 0}, "Default", 1);
    Add("CharB", "square", {0, 0, 0}, "Characters", 0);
    Add("Unknown", "square", {0, 0, 0}, "NoSuchLayer", 0);  // drawn with Default
    Add("Far", "square", {50, 0, 0}, "Default", 0);         // off screen: culled
    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"Back", "Unknown", "Def1", "Def2", "CharA", "CharB"}));
    EXPECT_TRUE(log.Contains("unknown sorting layer 'NoSuchLayer'"));

    // Later changes are seen: a new order, a removed renderer, a new one.
    GameObject::Find("CharA")->GetComponent<SpriteRenderer>()->SetSortingOrder(1);
    GameObject::Find("Def1")->SetActive(false);
    Add("Back0", "square", {0, 0, 0}, "Background", 0);
    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"Back0", "Back", "Unknown", "Def2", "CharB", "CharA"}));

    // What draws later covers what draws earlier, whatever the creation order.
    OffscreenTarget target(200, 100);
    for (const char* n : {"CharA", "CharB", "Back0", "Back", "Def2", "Unknown"})
        GameObject::Find(n)->SetActive(false);
    Add("BlueOnTop", "halves", {-0.5f, 0.25f, 0}, "Characters", 0);  // its blue right half
    Add("RedBelow", "square", {0, 0, 0}, "Default", 100);
    EXPECT_EQ(Draw(target, 110, 40), 0x0000FFu);
}

// The pass keeps each sprite's place between frames: whatever moves a sprite, directly or
// through its parents, or while the pass was not looking at it, shows on the next frame.
TEST_F(SpriteRenderTest, KeptPlacesFollowEveryChange) {
    OffscreenTarget target(200, 100);
    ASSERT_TRUE(target.ok());
    struct Case {
        const char* name;
        std::function<void(SpriteRenderer& square, Transform& parent)> change;
        int x, y;  // where the square's colour shows afterwards (it started at 100, 40)
    };
    const Case cases[] = {
        {"its own move",
         [](SpriteRenderer& s, Transform&) {
             s.transform().SetLocalPosition({1, 0, 0});
         },
         150, 40},
        {"its parent's move",
         [](SpriteRenderer&, Transform& p) {
             p.SetPosition({1, 0, 0});
         },
         150, 40},
        {"a new parent elsewhere",
         [this](SpriteRenderer& s, Transform&) {
             GameObject* other = World().CreateGameObject("Other");
             other->transform().SetPosition({-1, 0, 0});
             s.transform().SetParent(&other->transform(), false);
         },
         50, 40},
        {"a move while see-through, shown after a frame without moves",
         [&](SpriteRenderer& s, Transform&) {
             s.SetColor({1, 1, 1, 0});
             Draw(target, 0, 0);
             s.transform().SetLocalPosition({1, 0, 0});
             Draw(target, 0, 0);
             s.SetColor(Color::white());
         },
         150, 40},
        {"a move while switched off",
         [&](SpriteRenderer& s, Transform&) {
             s.gameObject().SetActive(false);
             s.transform().SetLocalPosition({1, 0, 0});
             Draw(target, 0, 0);
             s.gameObject().SetActive(true);
         },
         150, 40},
        {"a flip with nothing moving", [](SpriteRenderer& s, Transform&) { s.SetFlipY(true); }, 100,
         60},
        {"another picture with nothing moving",
         [this](SpriteRenderer& s, Transform&) {
             s.SetSprite(Load("halves"));  // 2 x 1 units, centred: its blue half on the right
         },
         140, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = World().CreateGameObject("Parent");
        SpriteRenderer* square = Add("Square", "square", {0, 0, 0});
        square->transform().SetParent(&parent->transform(), false);
        ASSERT_EQ(Draw(target, 100, 40), 0xFF0000u);
        Draw(target, 100, 40);  // a frame in which nothing changed
        c.change(*square, parent->transform());
        EXPECT_NE(Draw(target, c.x, c.y), 0x000000u);
        if (c.x != 100 && c.x != 140) {
            EXPECT_EQ(Draw(target, 100, 40), 0x000000u);  // and nothing left where it was
        }
        Transform* root = square->transform().root();
        Object::Destroy(parent);
        if (root != &parent->transform()) Object::Destroy(&root->gameObject());
        eng->Step();
    }
}

// Renderers come and go on frames that draw nothing (a headless run between its screenshots):
// what the pass keeps of the removed ones does not pile up.
TEST_F(SpriteRenderTest, FramesThatDrawNothingStillDropRemovedRenderers) {
    SpritePass& pass = Module().spritePass();
    const size_t before = pass.slots();
    for (int i = 0; i < 300; ++i) {
        SpriteRenderer* spark = Add("Spark", "square", {0, 0, 0});
        eng->Step();
        Object::Destroy(&spark->gameObject());
        eng->Step();
    }
    EXPECT_EQ(Module().framesDrawn(), 0);
    EXPECT_EQ(pass.registered(), before);
    EXPECT_LE(pass.slots(), before + 1);
}

// What `parapet --headless --scene Playing --screenshot FILE@S` writes.
TEST(RenderSmokeTest, HeadlessScreenshotOfThePlayingScene) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("parapet-shot-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    AppOptions opts;
    opts.headless = true;
    opts.scene = "Playing";
    opts.seconds = 0.6;
    opts.contentRoot = std::string(PARAPET_SOURCE_DIR) + "/content";
    opts.savePath = (folder / "save.db").string();
    opts.screenshots.push_back({(folder / "shot.png").string(), 0.5});
    Log::SetStderrEnabled(false);
    int code = -1;
    {
        Application app(opts);
        code = app.Run([](Engine& e) { RegisterGameComponents(e.components()); });
    }
    Log::SetStderrEnabled(true);
    EXPECT_EQ(code, 0);
    auto shot = PngImage::Load((folder / "shot.png").string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 1280);
    EXPECT_EQ(shot->height(), 720);
    EXPECT_GT(shot->DistinctColors(), 200);  // a battlefield, not a cleared frame
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
}  // namespace parapet
