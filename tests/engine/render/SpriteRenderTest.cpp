#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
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

// Whatever a renderer is told through its setters shows on the next frame drawn, though the
// pass reads a renderer only when it says it changed; a material's colour is a plain field and
// shows too.
TEST_F(SpriteRenderTest, EveryChangeShowsOnTheNextFrame) {
    OffscreenTarget target(200, 100);
    ASSERT_TRUE(target.ok());
    struct Case {
        const char* name;
        // Halves (red left, blue right; x -1..1) under a red square (x -0.5..0.5, y 0..0.5) in
        // the same layer and order, the square made later.
        std::function<void(SpriteRenderer& halves, SpriteRenderer& square)> change;
        int x, y;
        uint32_t expected;
    };
    const Case cases[] = {
        {"a tint",
         [](SpriteRenderer&, SpriteRenderer& s) {
             s.SetColor({0, 0, 0, 1});
         },
         100, 40, 0x000000u},
        {"see-through",
         [](SpriteRenderer&, SpriteRenderer& s) {
             s.SetColor({1, 1, 1, 0});
         },
         110, 40, 0x0000FFu},
        {"a higher order", [](SpriteRenderer& h, SpriteRenderer&) { h.SetSortingOrder(1); }, 110,
         40, 0x0000FFu},
        {"a lower layer",
         [](SpriteRenderer&, SpriteRenderer& s) { s.SetSortingLayerName("Background"); }, 110, 40,
         0x0000FFu},
        {"a texture offset",
         [](SpriteRenderer& h, SpriteRenderer&) {
             h.SetMainTextureOffset({0.5f, 0});
         },
         60, 50, 0x0000FFu},
        {"a flip across", [](SpriteRenderer& h, SpriteRenderer&) { h.SetFlipX(true); }, 60, 50,
         0x0000FFu},
        {"another picture",
         [this](SpriteRenderer&, SpriteRenderer& s) { s.SetSprite(Load("halves")); }, 140, 50,
         0x0000FFu},
        {"no picture", [](SpriteRenderer&, SpriteRenderer& s) { s.SetSprite(nullptr); }, 110, 40,
         0x0000FFu},
        {"a shared material",
         [](SpriteRenderer&, SpriteRenderer& s) {
             auto m = std::make_shared<Material>();
             m->color = {0, 0, 0, 1};
             s.SetSharedMaterial(m);
         },
         100, 40, 0x000000u},
        {"its own material's colour, written straight",
         [](SpriteRenderer&, SpriteRenderer& s) {
             s.material()->color = {0, 0, 0, 1};
         },
         100, 40, 0x000000u},
        {"a shared material's colour, written straight after a frame",
         [&](SpriteRenderer& h, SpriteRenderer& s) {
             auto m = std::make_shared<Material>();
             h.SetSharedMaterial(m);
             s.SetSharedMaterial(m);
             Draw(target, 0, 0);
             m->color = {0, 0, 0, 1};
         },
         60, 50, 0x000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer* halves = Add("Halves", "halves", {0, 0, 0});
        SpriteRenderer* square = Add("Square", "square", {0, 0, 0});
        ASSERT_EQ(Draw(target, 110, 40), 0xFF0000u);
        ASSERT_EQ(Draw(target, 60, 50), 0xFF0000u);
        c.change(*halves, *square);
        EXPECT_EQ(Draw(target, c.x, c.y), c.expected);
        Object::Destroy(&halves->gameObject());
        Object::Destroy(&square->gameObject());
        eng->Step();
    }
}

// However orders and layers change, and renderers come, go and come back, the kept order is
// always the one a full sort by layer, order and creation gives.
TEST_F(SpriteRenderTest, KeptOrderStaysTheSortedOrder) {
    const char* layers[] = {"Background", "Default", "Characters"};
    Random rng(11);
    std::vector<SpriteRenderer*> all;
    auto expected = [&] {
        std::vector<SpriteRenderer*> on;
        for (SpriteRenderer* r : all)
            if (r->gameObject().activeSelf()) on.push_back(r);
        std::sort(on.begin(), on.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
            if (a->sortingLayerIndex() != b->sortingLayerIndex())
                return a->sortingLayerIndex() < b->sortingLayerIndex();
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            return a->GetInstanceID() < b->GetInstanceID();
        });
        std::vector<std::string> names;
        for (SpriteRenderer* r : on) names.push_back(r->gameObject().name());
        return names;
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // A few new ones, a few changes: an order, a layer, switched off or on again.
        for (int i = 0; i < 3; ++i)
            all.push_back(Add(std::to_string(all.size()), "square", {0, 0, 0},
                              layers[rng.Range(0, 3)], rng.Range(-3, 4)));
        const int changes = round % 10 == 9 ? 40 : 4;  // now and then, a shuffle
        for (int i = 0; i < changes; ++i) {
            SpriteRenderer* r =
                all[static_cast<size_t>(rng.Range(0, static_cast<int>(all.size())))];
            switch (rng.Range(0, 3)) {
                case 0:
                    r->SetSortingOrder(rng.Range(-3, 4));
                    break;
                case 1:
                    r->SetSortingLayerName(layers[rng.Range(0, 3)]);
                    break;
                default:
                    r->gameObject().SetActive(!r->gameObject().activeSelf());
                    break;
            }
        }
        ASSERT_EQ(DrawOrder(), expected());
    }
}

// Changes wait for the next drawn frame; a renderer destroyed or switched off while its change
// waits is simply gone, and one switched on again draws as it is now.
TEST_F(SpriteRenderTest, ChangesWaitingForADrawnFrameSurviveComingAndGoing) {
    OffscreenTarget target(200, 100);
    ASSERT_TRUE(target.ok());
    SpriteRenderer* gone = Add("Gone", "square", {0, 0, 0});
    SpriteRenderer* back = Add("Back", "square", {0, 0, 0});
    ASSERT_EQ(Draw(target, 100, 40), 0xFF0000u);
    gone->SetColor({0, 0, 0, 1});
    back->SetColor({0, 0, 0, 1});
    back->gameObject().SetActive(false);
    back->SetColor({0.5f, 0, 0, 1});  // while switched off
    Object::Destroy(&gone->gameObject());
    eng->Step();  // a frame that draws nothing
    back->gameObject().SetActive(true);
    EXPECT_NEAR(static_cast<int>(Draw(target, 100, 40) >> 16), 128, 3);
    EXPECT_EQ(Module().spritePass().registered(), 1u);
}

// Scrolling layers (texture offsets, drawn in pieces) between plain sprites, enough of them to
// make the pass's buffer grow in the middle of a frame: every piece lands where it should.
TEST_F(SpriteRenderTest, WrappedPiecesAmongPlainQuadsWhileTheBufferGrows) {
    OffscreenTarget target(200, 100);
    ASSERT_TRUE(target.ok());
    for (int i = 0; i < 600; ++i) {
        SpriteRenderer* r = Add("Halves", "halves", {0, 0, 0}, "Default", i);
        if (i % 2 == 1) r->SetMainTextureOffset({0.5f, 0});  // the last, on top, among them
    }
    // And a plain one over them all, laid out after the last pieces.
    Add("Square", "square", {0, 0, 0}, "Default", 600)->SetColor({0, 0, 0, 1});
    EXPECT_EQ(Draw(target, 60, 50), 0x0000FFu);
    EXPECT_EQ(Draw(target, 140, 50), 0xFF0000u);
    EXPECT_EQ(Draw(target, 110, 40), 0x000000u);
    EXPECT_EQ(Module().spritePass().quadCount(), 300u + 300u * 2 + 1u);
    EXPECT_EQ(Module().spritePass().drawOrder().size(), 601u);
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
