// The sprite pass against a hand-written loop drawing the same field with the same calls, and the
// cost of advancing the animators of a battle's worth of figures.
#include <SDL2/SDL_render.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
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
            r->SetSprite(sprites[static_cast<size_t>(rng.Range(0, 4))]);
            r->SetSortingLayerName(layers[i % 3]);
            r->SetSortingOrder(rng.Range(0, 10));
            if (i % 5 == 0) r->SetColor({1, 0.8f, 0.8f, 0.7f});
            renderers.push_back(r);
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
    // The timed frames alone, apart in instruction counts (callgrind --toggle-collect).
    [[gnu::noinline]] void TimedFrame() { EngineFrame(); }
    SDL_Renderer* Renderer() { return static_cast<SDL_Renderer*>(target.nativeRenderer()); }

    OffscreenTarget target;
    std::unique_ptr<Engine> eng;
    Camera* camera = nullptr;
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<SpriteRenderer*> renderers;
    SpritePass* pass = nullptr;
    SpriteBatch batch = [] {
        SpriteBatch b;
        b.SetUprightCopies(false);  // batched geometry on both sides of the comparison
        return b;
    }();
    int frame = 0;
};

// What a game would write by hand to draw the same still field with SDL alone, doing the work the
// pass does: each sprite's corner, edges, world box, tint bytes, texture coordinates and texture
// worked out once and kept in draw order in one array; each frame the camera's mapping to output
// pixels, culling against the view, four vertices a quad into one flat buffer and one
// SDL_RenderGeometryRaw for each run of quads of one texture (16-bit indices built once).
class DirectSprites {
public:
    explicit DirectSprites(SpriteField& field) : camera(field.camera) {
        std::vector<SpriteRenderer*> sorted = field.renderers;
        std::sort(sorted.begin(), sorted.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
            if (a->sortingLayerIndex() != b->sortingLayerIndex())
                return a->sortingLayerIndex() < b->sortingLayerIndex();
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            return a->GetInstanceID() < b->GetInstanceID();
        });
        for (SpriteRenderer* r : sorted) {
            const Sprite& sprite = *r->sprite;
            const Transform::Matrix& m = r->WorldMatrix();
            const Vector2 lo = sprite.localMin(), size = sprite.size();
            Quad q{};
            q.origin[0] = m.m[0][0] * lo.x + m.m[0][1] * lo.y + m.m[0][3];
            q.origin[1] = m.m[1][0] * lo.x + m.m[1][1] * lo.y + m.m[1][3];
            q.edgeX[0] = m.m[0][0] * size.x, q.edgeX[1] = m.m[1][0] * size.x;
            q.edgeY[0] = m.m[0][1] * size.y, q.edgeY[1] = m.m[1][1] * size.y;
            for (int axis = 0; axis < 2; ++axis) {
                const float a = q.edgeX[axis], b = q.edgeY[axis];
                q.lo[axis] = q.origin[axis] + std::min(0.0f, a) + std::min(0.0f, b);
                q.hi[axis] = q.origin[axis] + std::max(0.0f, a) + std::max(0.0f, b);
            }
            sprite.TextureCoordinates(q.u0, q.v0, q.u1, q.v1);
            const float c[4] = {r->color.r, r->color.g, r->color.b, r->color.a};
            for (int i = 0; i < 4; ++i)
                q.rgba[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
            q.texture = sprite.texture().Get(field.Renderer(), 1.0f);
            quads.push_back(q);
        }
        vertices.resize(quads.size() * 4);
        for (size_t i = 0; i < quads.size(); ++i)
            for (uint16_t k : {0, 1, 2, 0, 2, 3})
                indices.push_back(static_cast<uint16_t>(i * 4 + k));
    }

    [[gnu::noinline]] void Frame(SDL_Renderer* renderer) {  // apart in instruction counts
        const Vector3 eye = camera->transform().position();
        const float k = 720.0f / (2.0f * camera->orthographicSize);
        const float bx = 640.0f - eye.x * k, by = 360.0f + eye.y * k;
        SpriteBatch::Vertex* out = vertices.data();
        SpriteBatch::Vertex* run = out;
        SDL_Texture* texture = nullptr;
        for (const Quad& q : quads) {
            if (q.hi[0] * k + bx < 0.0f || q.lo[0] * k + bx > 1280.0f || by - q.lo[1] * k < 0.0f ||
                by - q.hi[1] * k > 720.0f)
                continue;
            if (q.texture != texture) {
                Draw(renderer, texture, run, out);
                texture = q.texture, run = out;
            }
            const float o0 = q.origin[0] * k + bx, o1 = by - q.origin[1] * k;
            const float ex0 = q.edgeX[0] * k, ex1 = -q.edgeX[1] * k;
            const float ey0 = q.edgeY[0] * k, ey1 = -q.edgeY[1] * k;
            const uint8_t r = q.rgba[0], g = q.rgba[1], b = q.rgba[2], a = q.rgba[3];
            out[0] = {o0, o1, r, g, b, a, q.u0, q.v1};
            out[1] = {o0 + ex0, o1 + ex1, r, g, b, a, q.u1, q.v1};
            out[2] = {o0 + ex0 + ey0, o1 + ex1 + ey1, r, g, b, a, q.u1, q.v0};
            out[3] = {o0 + ey0, o1 + ey1, r, g, b, a, q.u0, q.v0};
            out += 4;
        }
        Draw(renderer, texture, run, out);
        written = static_cast<size_t>(out - vertices.data());
    }

    // The vertices of the last frame, to check both sides draw the same.
    const SpriteBatch::Vertex* data() const { return vertices.data(); }
    size_t size() const { return written; }
    int calls() const { return drawCalls; }

private:
    struct Quad {
        float origin[2], edgeX[2], edgeY[2], lo[2], hi[2];
        float u0, v0, u1, v1;
        uint8_t rgba[4];
        SDL_Texture* texture;
    };
    void Draw(SDL_Renderer* renderer, SDL_Texture* texture, const SpriteBatch::Vertex* first,
              const SpriteBatch::Vertex* end) {
        const int count = static_cast<int>(end - first);
        if (count == 0) return;
        constexpr int stride = static_cast<int>(sizeof(SpriteBatch::Vertex));
        SDL_RenderGeometryRaw(renderer, texture, &first->x, stride,
                              reinterpret_cast<const SDL_Color*>(&first->r), stride, &first->u,
                              stride, count, indices.data(), count / 4 * 6, 2);
        ++drawCalls;
    }

    Camera* camera;
    std::vector<Quad> quads;
    std::vector<SpriteBatch::Vertex> vertices;
    std::vector<uint16_t> indices;
    size_t written = 0;
    int drawCalls = 0;
};

// True when both lists hold the same quads to a thousandth of a pixel.
bool SameVertices(const std::vector<SpriteBatch::Vertex>& a, const SpriteBatch::Vertex* b,
                  size_t count) {
    if (a.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        const SpriteBatch::Vertex &p = a[i], &q = b[i];
        if (std::fabs(p.x - q.x) > 1e-3f || std::fabs(p.y - q.y) > 1e-3f || p.u != q.u ||
            p.v != q.v || p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
            return false;
    }
    return true;
}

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
        field.TimedFrame();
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

// The hand-written loop over the same field (checked to draw the very quads the pass draws, in
// the same calls).
void BM_SpriteDirect(benchmark::State& state) {
    SpriteField field(static_cast<int>(state.range(0)));
    field.batch.SetRecording(true);
    field.EngineFrame();
    field.batch.SetRecording(false);
    field.target.Flush();
    DirectSprites direct(field);
    direct.Frame(field.Renderer());
    field.target.Flush();
    if (!SameVertices(field.batch.recordedVertexList(), direct.data(), direct.size()) ||
        static_cast<size_t>(direct.calls()) != field.batch.recordedCalls()) {
        state.SkipWithError("the hand-written loop draws something else than the pass");
        return;
    }
    const long long before = allocations.load();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        direct.Frame(field.Renderer());
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
        field.target.Flush();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["drawn"] = static_cast<double>(direct.size() / 4);
}
BENCHMARK(BM_SpriteDirect)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// SDL's share of both: the same calls issued from a list recorded from the pass, nothing else.
void BM_SpriteReplay(benchmark::State& state) {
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
BENCHMARK(BM_SpriteReplay)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The pass on a field that does not stand still, as in a battle: between frames one sprite in
// eight moves and another in eight changes its tint (outside the timing), so every frame reads
// the transforms again and refreshes what changed. For the pass alone: no other side does this.
void BM_SpritePassChanging(benchmark::State& state) {
    SpriteField field(static_cast<int>(state.range(0)));
    field.EngineFrame();
    field.target.Flush();
    const long long before = allocations.load();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < field.renderers.size(); i += 8) {
            Transform& t = field.renderers[i]->transform();
            const Vector3 p = t.position();
            t.SetPosition({p.x + ((frame & 1) ? 0.01f : -0.01f), p.y, p.z});
            if (i + 4 < field.renderers.size())
                field.renderers[i + 4]->SetColor({1, 1, 1, (frame & 1) ? 0.9f : 1.0f});
        }
        const auto start = std::chrono::steady_clock::now();
        field.TimedFrame();
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
        field.target.Flush();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["calls"] = field.batch.drawCalls();
}
BENCHMARK(BM_SpritePassChanging)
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
