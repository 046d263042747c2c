// The particle system's cost: one update of a system holding 1 000 live particles, and laying
// out their quads for the sprite pass, with the allocations each makes (both must make none);
// and one frame of many small trails, as a battle's arrows leave them.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSimulationSpace.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteQuadSource.h"
#include "engine/render/TextureFile.h"
#include "engine/runtime/Engine.h"

// Every allocation of the program ends in malloc; count them there, so this file needs no
// other benchmark's counter.
extern "C" void* __libc_malloc(std::size_t size);
namespace {
long long mallocCalls = 0;
}
extern "C" void* malloc(std::size_t size) {
    ++mallocCalls;
    return __libc_malloc(size);
}
// The count, for the other benchmarks of this program.
long long BenchMallocCalls() {
    return mallocCalls;
}

namespace parapet {
namespace {

// A looping fountain that holds 1 000 particles once it has run for a second: 1 000 born per
// second, each living one second, fanned out, falling, turning, fading and shrinking.
class Fountain {
public:
    Fountain() {
        Log::SetStderrEnabled(false);
        eng = std::make_unique<Engine>(EngineConfig{});
        GameObject* go = SceneManager::GetActiveScene().CreateGameObject("Fountain");
        go->SetActive(false);
        system = go->AddComponent<ParticleSystem>();
        system->looping = true;
        system->emissionRate = 1000.0f;
        system->maxParticles = 1200;
        system->startLifetime = {1.0f, 1.0f};
        system->startSpeed = {1.0f, 3.0f};
        system->spreadAngle = 60.0f;
        system->startRotation = {0.0f, 360.0f};
        system->angularVelocity = {-90.0f, 90.0f};
        system->gravity = {0.0f, -9.8f};
        system->drag = 0.5f;
        system->colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
        system->sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.2f}};
        system->sprite = std::make_shared<Sprite>(TextureFile::Checker(), SpriteRect{0, 0, 16, 16},
                                                  Vector2{0.5f, 0.5f}, 400.0f);
        go->SetActive(true);
        for (int i = 0; i < 120; ++i) system->Simulate(kFrame);
    }
    ~Fountain() {
        eng.reset();
        Log::SetStderrEnabled(true);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::unique_ptr<Engine> eng;
    ParticleSystem* system = nullptr;
};

void BM_ParticleUpdate(benchmark::State& state) {
    Fountain f;
    if (mallocCalls == 0) state.SkipWithError("the allocation counter sees nothing");
    long long calls = 0;
    for (auto _ : state) {
        const long long before = mallocCalls;
        f.system->Simulate(Fountain::kFrame);
        calls += mallocCalls - before;
        benchmark::DoNotOptimize(f.system->particleCount());
    }
    state.counters["particles"] = f.system->particleCount();
    state.counters["allocs/update"] =
        static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMicrosecond);

void BM_ParticleQuads(benchmark::State& state) {
    Fountain f;
    std::vector<SpriteBatch::Vertex> vertices;
    std::vector<TextureFile*> files;
    vertices.reserve(5000);
    files.reserve(1250);
    // 95 output pixels per unit, the fountain mid-view: nearly all of it is on screen.
    const SpriteQuadView view{95.0f, 640.0f, 360.0f, 1280.0f, 720.0f};
    long long calls = 0;
    for (auto _ : state) {
        const long long before = mallocCalls;
        vertices.clear();
        files.clear();
        f.system->AppendQuads(view, vertices, files);
        calls += mallocCalls - before;
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["quads"] = static_cast<double>(files.size());
    state.counters["allocs/frame"] =
        static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParticleQuads)->Unit(benchmark::kMicrosecond);

// 400 arrows in flight, each trailing a world-space stream like the shipped arrows' (150 a second,
// a quarter of a second each, from a small circle behind the head): a few dozen particles a
// system, a few born and a few dying in each of them every frame.
class Trails {
public:
    Trails() {
        Log::SetStderrEnabled(false);
        eng = std::make_unique<Engine>(EngineConfig{});
        Scene& scene = SceneManager::GetActiveScene();
        for (int i = 0; i < kCount; ++i) {
            GameObject* arrow = scene.CreateGameObject("Arrow");
            arrow->transform().SetPosition({0.05f * i, 2.0f, 0.0f});
            arrow->transform().SetEulerAngles({0.0f, 0.0f, -30.0f + 0.15f * i});
            GameObject* trail = scene.CreateGameObject("Trail");
            trail->transform().SetParent(&arrow->transform(), false);
            trail->transform().SetLocalPosition({-0.22f, 0.0f, 0.0f});
            trail->SetActive(false);
            auto* system = trail->AddComponent<ParticleSystem>();
            system->simulationSpace = ParticleSimulationSpace::World;
            system->looping = true;
            system->emissionRate = 150.0f;
            system->maxParticles = 72;
            system->startLifetime = {0.18f, 0.26f};
            system->startSpeed = {0.0f, 0.15f};
            system->direction = 180.0f;
            system->spreadAngle = 30.0f;
            system->startSize = {1.8f, 2.4f};
            system->startRotation = {0.0f, 360.0f};
            system->shapeRadius = 0.17f;
            system->shapeOffset = {-0.17f, 0.0f};
            system->colorOverLifetime = {{0.0f, {1, 1, 1, 0.56f}}, {1.0f, {1, 1, 1, 0}}};
            trail->SetActive(true);
            systems.push_back(system);
        }
        for (int i = 0; i < 60; ++i) Frame();
    }
    ~Trails() {
        eng.reset();
        Log::SetStderrEnabled(true);
    }
    void Frame() {
        for (ParticleSystem* s : systems) s->Simulate(Fountain::kFrame);
    }
    int Live() const {
        int live = 0;
        for (const ParticleSystem* s : systems) live += s->particleCount();
        return live;
    }

    static constexpr int kCount = 400;
    std::unique_ptr<Engine> eng;
    std::vector<ParticleSystem*> systems;
};

void BM_ParticleTrails(benchmark::State& state) {
    Trails t;
    long long calls = 0;
    for (auto _ : state) {
        const long long before = mallocCalls;
        t.Frame();
        calls += mallocCalls - before;
    }
    state.counters["particles"] = t.Live();
    state.counters["allocs/frame"] =
        static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParticleTrails)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace parapet
