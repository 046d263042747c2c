// Grounded enemies walking over hilly ground, headless and with rendering left out: the whole
// frame per enemy count, with its instructions and allocations, beside the bare cost of the
// rays their movement casts, made straight into a Box2D tree that holds only the ground.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareTree.h"
#include "bench/BenchEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectCloner.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/battle/GameManager.h"
#include "game/enemies/Controller2D.h"
#include "game/enemies/SmartEnemyGrounded.h"

// The program's count of malloc calls (kept by the particle benchmark's malloc).
long long BenchMallocCalls();

namespace parapet {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kWest = 10.0f, kEast = 590.0f;  // the walkers' stretch of road

// The ground's height along the road: rolling hills, nowhere steeper than about 16 degrees.
float GroundY(float x) {
    return 0.3f * std::sin(x * 0.35f) + 0.2f * std::sin(x * 0.9f);
}
std::vector<Vector2> GroundPoints() {
    std::vector<Vector2> points;
    for (float x = 0.0f; x <= 600.0f; x += 0.25f) points.push_back({x, GroundY(x)});
    return points;
}

// Instructions retired by this thread in user space, where the kernel lets us count them.
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
        if (fd >= 0) ioctl(fd, PERF_EVENT_IOC_ENABLE, 0);
    }
    ~InstructionCounter() {
        if (fd >= 0) close(fd);
    }
    bool available() const { return fd >= 0; }
    long long Read() const {
        long long value = 0;
        if (fd < 0 || read(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value))
            return 0;
        return value;
    }

private:
    int fd = -1;
};

// A battle in progress with `count` grunts from the roster spread along the road, walking west.
class Road {
public:
    explicit Road(int count) {
        engine = StartShippedEngine(true);
        Scene& scene = SceneManager::GetActiveScene();
        GameObject* manager = scene.CreateGameObject("GameManager");
        manager->AddComponent<GameManager>()->State = GameState::Playing;
        GameObject* ground = scene.CreateGameObject("Terrain");
        ground->layer = LayerMask::NameToLayer("Ground");
        ground->AddComponent<EdgeCollider2D>()->SetPoints(GroundPoints());

        const GameObject* grunt = Resources::LoadTemplate("enemies/EnemyGrunt");
        if (!grunt) return;
        Random rng(11);
        for (int i = 0; i < count; ++i) {
            const float x = rng.NextRange(kWest + 20.0f, kEast);
            GameObject* copy = Instantiate(*grunt, {x, GroundY(x) + 0.05f, 0.0f}, {});
            walkers.push_back(copy->GetComponent<SmartEnemyGrounded>());
        }
        engine->Step(120);  // every start, everyone down on the ground and up to speed
    }
    ~Road() {
        engine.reset();
        Log::SetStderrEnabled(true);
    }
    bool ready() const { return !walkers.empty(); }
    // Sends whoever reached the west end back east (outside the timed frames).
    void Wrap() {
        for (SmartEnemyGrounded* w : walkers) {
            Transform& t = w->transform();
            const Vector3 p = t.position();
            if (p.x < kWest) t.SetPosition({kEast, GroundY(kEast) + 0.05f, 0.0f});
        }
    }

    std::unique_ptr<Engine> engine;
    std::vector<SmartEnemyGrounded*> walkers;
};

// The same ground as one Box2D tree of its edges, and the rays one walker's move casts: the
// descend probe, four sideways rays, four down and the ground-ahead probe.
class BareGround {
public:
    BareGround() {
        const std::vector<Vector2> points = GroundPoints();
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            b2EdgeShape edge;
            edge.SetTwoSided({points[i].x, points[i].y}, {points[i + 1].x, points[i + 1].y});
            ground.Add(edge);
        }
        ground.Build();
    }
    float Cast(b2Vec2 from, b2Vec2 direction, float length) const {
        return ground.Cast(from, direction, length);
    }
    // One walker's move with its box (the grunt's 0.36 x 0.711) standing at `feet` (out of
    // line, so callgrind can count it too).
    __attribute__((noinline)) float Move(Vector2 feet) const {
        const float skin = RaycastController::skinWidth, dx = 0.55f * kFrame;
        const float left = feet.x - 0.18f + skin, right = feet.x + 0.18f - skin;
        const float bottom = feet.y + skin, hSpacing = (0.711f - 2 * skin) / 3.0f;
        const float vSpacing = (0.36f - 2 * skin) / 3.0f;
        float sum = Cast({right, bottom}, {0, -1}, 1000.0f);
        for (int i = 0; i < 4; ++i) sum += Cast({left, bottom + hSpacing * i}, {-1, 0}, dx + skin);
        for (int i = 0; i < 4; ++i)
            sum += Cast({left + vSpacing * i - dx, bottom}, {0, -1}, 0.01f + skin);
        sum += Cast({left, bottom}, {0, -1}, 0.35f);
        return sum;
    }

    bench::BareTree<b2EdgeShape> ground;
};

// One frame of the road. Kept out of line so that a run under callgrind can count the
// instructions of the frames alone (--collect-atstart=no --toggle-collect='*TimedFrame*'),
// where the machine offers no hardware counter.
__attribute__((noinline)) void TimedFrame(Engine& engine) {
    engine.Step();
}

void BM_GroundedEnemiesWalking(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Road road(count);
    if (!road.ready()) {
        state.SkipWithError("no enemies/EnemyGrunt template");
        return;
    }
    if (BenchMallocCalls() == 0) state.SkipWithError("the allocation counter sees nothing");
    // How far they walk shows that they do walk: the road's mean speed.
    double walked = 0.0;
    std::vector<float> lastX;
    for (const SmartEnemyGrounded* w : road.walkers) lastX.push_back(w->transform().position().x);
    auto measure = [&] {
        for (size_t i = 0; i < road.walkers.size(); ++i) {
            const float x = road.walkers[i]->transform().position().x;
            walked += lastX[i] - x;
            lastX[i] = x;
        }
    };
    InstructionCounter instructions;
    long long allocations = 0, retired = 0;
    double frameUs = 0.0;
    int frames = 0;
    for (auto _ : state) {
        const long long allocBefore = BenchMallocCalls();
        const long long instrBefore = instructions.Read();
        const auto frameStart = std::chrono::steady_clock::now();
        TimedFrame(*road.engine);
        frameUs +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - frameStart)
                .count();
        retired += instructions.Read() - instrBefore;
        allocations += BenchMallocCalls() - allocBefore;
        if (++frames % 600 == 0) {
            state.PauseTiming();
            measure();
            road.Wrap();
            for (size_t i = 0; i < road.walkers.size(); ++i)
                lastX[i] = road.walkers[i]->transform().position().x;
            state.ResumeTiming();
        }
    }
    measure();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["walk_speed"] = walked / road.walkers.size() / (frames * kFrame);
    state.counters["enemies"] = count;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / iterations;
    if (instructions.available())
        state.counters["instr/frame"] = static_cast<double>(retired) / iterations;

    // Beside it, in the same run: the rays of every walker's move, bare.
    BareGround bare;
    std::vector<Vector2> feet;
    for (const SmartEnemyGrounded* w : road.walkers) {
        const Vector3 p = w->transform().position();
        feet.push_back({p.x, p.y});
    }
    const int passes = 200;
    float sum = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < passes; ++pass)
        for (Vector2 f : feet) sum += bare.Move(f);
    const double rayUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count() /
        passes;
    benchmark::DoNotOptimize(sum);
    state.counters["frame_us"] = frameUs / iterations;
    state.counters["rays_us"] = rayUs;
    state.counters["frame/rays"] = frameUs / iterations / rayUs;
}
BENCHMARK(BM_GroundedEnemiesWalking)
    ->ArgName("enemies")
    ->Arg(50)
    ->Arg(300)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace parapet
