// The sprite pass against the same SDL draw calls issued from a prepared list, and the cost of
// advancing the animators of a battle's worth of figures.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpritePass.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureFile.h"
#include "engine/runtime/Engine.h"

// Counts every allocation made through operator new in this program, so a benchmark can report
// how many its frame loop makes.
namespace {
std::atomic<long long> allocations{0};
}
// g++ 12 sees its own malloc under this replacement and warns about the matching free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace parapet {
namespace {

// An engine with a batched 1280 x 720 software target and `count` sprites of four images scattered
// over a field wider than the view (about a third fall outside and are culled), some turned,
// some tinted, in three sorting layers. They are small (4 pixels), so the untimed drawing of
// each frame stays quick; the timed work does not depend on their size.
class SpriteField {
public:
    explicit SpriteField(int count) : target(1280, 720, OffscreenTarget::Mode::Batched) {
        Log::SetStderrEnabled(false);
        EngineConfig config;
        eng = std::make_unique<Engine>(std::move(config));
        eng->input().screenSize = {1280, 720};
        GameObject* cam = SceneManager::GetActiveScene().CreateGameObject("Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 3.8f;
        for (int i = 0; i < 4; ++i)
            sprites.push_back(std::make_shared<Sprite>(
                TextureFile::Checker(), SpriteRect{0, 0, 16, 16}, Vector2{0.5f, 0.5f}, 400.0f));
        Random rng(7);
        const char* layers[] = {"Background", "Default", "Characters"};
        for (int i = 0; i < count; ++i) {
            GameObject* go = SceneManager::GetActiveScene().CreateGameObject("S");
            go->transform().SetPosition({rng.Range(-10.0f, 10.0f), rng.Range(-4.0f, 4.0f), 0});
            if (i % 4 == 0) go->transform().SetLocalEulerAngles({0, 0, rng.Range(0.0f, 360.0f)});
            auto* r = go->AddComponent<SpriteRenderer>();
            r->sprite = sprites[static_cast<size_t>(rng.Range(0, 4))];
            r->SetSortingLayerName(layers[i % 3]);
            r->sortingOrder = rng.Range(0, 10);
            if (i % 5 == 0) r->color = {1, 0.8f, 0.8f, 0.7f};
        }
        pass = &eng->GetModule<RenderModule>()->spritePass();
    }
    ~SpriteField() {
        eng.reset();
        Log::SetStderrEnabled(true);
    }

    void EngineFrame() {
        pass->Prepare(*camera, {1280, 720, 1}, ++frame);
        pass->Submit(batch, Renderer(), 1.0f);
    }
    SDL_Renderer* Renderer() { return static_cast<SDL_Renderer*>(target.nativeRenderer()); }

    OffscreenTarget target;
    std::unique_ptr<Engine> eng;
    Camera* camera = nullptr;
    std::vector<std::shared_ptr<Sprite>> sprites;
    SpritePass* pass = nullptr;
    SpriteBatch batch = [] {
        SpriteBatch b;
        b.SetUprightCopies(false);  // batched geometry on both sides of the comparison
        return b;
    }();
    int frame = 0;
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The engine's pass: culling, sorting, transform to screen, draw submission. The renderer's
// drawing of the queued calls (the flush) is left out of the timing: it is the same for both.
void BM_SpritePass(benchmark::State& state) {
    SpriteField field(static_cast<int>(state.range(0)));
    field.EngineFrame();  // textures made, lists grown
    field.target.Flush();
    const long long before = allocations.load();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        field.EngineFrame();
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
        field.target.Flush();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["drawn"] = static_cast<double>(field.pass->drawOrder().size());
    state.counters["calls"] = field.batch.drawCalls();
}
BENCHMARK(BM_SpritePass)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same SDL calls, issued straight from a list recorded from the engine's pass.
void BM_SpriteDirect(benchmark::State& state) {
    SpriteField field(static_cast<int>(state.range(0)));
    field.batch.SetRecording(true);
    field.EngineFrame();
    field.batch.SetRecording(false);
    field.target.Flush();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        field.batch.ReplayRecorded(field.Renderer());
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
        field.target.Flush();
    }
    state.counters["calls"] = static_cast<double>(field.batch.recordedCalls());
}
BENCHMARK(BM_SpriteDirect)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// 300 cut-out figures (body, head, two arms, bow, two legs, shadow) playing a looping clip of
// nine tracks with an event, advanced one 1/60 s frame at a time through the engine. With the
// argument 0 the same figures have no controller: the rest of the frame, to subtract.
void BM_AnimatorUpdate(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    {
        EngineConfig config;
        Engine engine(std::move(config));
        auto clip = AnimationClip::Parse(R"({"length": 1.2, "loop": true, "tracks": [
            {"path": "Body", "property": "localPosition", "keys": [[0, [0, 0]], [0.6, [0, 0.03]], [1.2, [0, 0]]]},
            {"path": "Body", "property": "localScale", "keys": [[0, [1, 1]], [0.6, [1.01, 0.99]], [1.2, [1, 1]]]},
            {"path": "Body/Head", "property": "localEulerAngles.z", "keys": [[0, 0], [0.3, 3], [0.9, -3], [1.2, 0]]},
            {"path": "Body/ArmFront", "property": "localEulerAngles.z", "keys": [[0, 0], [0.4, 20], [0.8, -10], [1.2, 0]]},
            {"path": "Body/ArmBack", "property": "localEulerAngles.z", "keys": [[0, 0], [0.4, -15], [0.8, 10], [1.2, 0]]},
            {"path": "Body/ArmBack/Bow", "property": "localEulerAngles.z", "keys": [[0, 0], [0.6, 5], [1.2, 0]]},
            {"path": "Body/LegFront", "property": "localEulerAngles.z", "keys": [[0, 10], [0.6, -10], [1.2, 10]]},
            {"path": "Body/LegBack", "property": "localEulerAngles.z", "keys": [[0, -10], [0.6, 10], [1.2, -10]]},
            {"path": "Shadow", "property": "color", "keys": [[0, [1, 1, 1, 1]], [0.6, [1, 1, 1, 0.8]], [1.2, [1, 1, 1, 1]]]}],
            "events": [{"time": 0.5, "function": "Step"}]})",
                                         "bench.clip.json", nullptr);
        clip->SetAssetName("walk");
        engine.assets().Add(AnimationClip::kKind, "walk", clip);
        auto controller = AnimatorController::Parse(
            R"({"parameters": [{"name": "speed", "type": "float"}],
                "states": [{"name": "Walk", "clip": "walk"}, {"name": "Idle"}],
                "transitions": [{"from": "Walk", "to": "Idle", "conditions": [{"parameter": "speed", "mode": "less", "threshold": -1}]}]})",
            "bench.controller.json",
            [&engine](std::string_view n) { return engine.assets().Load<AnimationClip>(n); });
        Scene& scene = SceneManager::GetActiveScene();
        struct Stepper : Component {
            int steps = 0;
            void Operations(OperationTable& ops) override {
                ops.Add("Step", [this] { ++steps; });
            }
        };
        for (int i = 0; i < 300; ++i) {
            GameObject* root = scene.CreateGameObject("Figure");
            root->transform().SetPosition({static_cast<float>(i % 30), 0, 0});
            root->AddComponent<Stepper>();
            auto part = [&](const char* name, GameObject* parent) {
                GameObject* go = scene.CreateGameObject(name);
                go->transform().SetParent(&parent->transform(), false);
                go->AddComponent<SpriteRenderer>();
                return go;
            };
            GameObject* body = part("Body", root);
            part("Shadow", root);
            part("Head", body);
            part("ArmFront", body);
            part("Bow", part("ArmBack", body));
            part("LegFront", body);
            part("LegBack", body);
            auto* animator = root->AddComponent<Animator>();
            if (state.range(0)) animator->controller = controller;    // 0: the frame without
            animator->speed = 0.8f + 0.001f * static_cast<float>(i);  // out of step
        }
        engine.Step(120);  // every figure has fired its event once: operation tables are built
        const long long before = allocations.load();
        for (auto _ : state) engine.Step(1);
        state.counters["allocs/frame"] = static_cast<double>(allocations.load() - before) /
                                         static_cast<double>(state.iterations());
        state.counters["figures"] = 300;
    }
    Log::SetStderrEnabled(true);
}
BENCHMARK(BM_AnimatorUpdate)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace parapet
