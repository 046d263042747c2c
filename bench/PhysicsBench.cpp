// Physics queries, the trigger pass and the walking controller, each beside the cost of the same
// work done straight on a Box2D tree where that comparison means something.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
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
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "game/enemies/Controller2D.h"

namespace parapet {
namespace {

// A headless engine with the project's layers, and a few ways to fill its scene.
class PhysicsScene {
public:
    PhysicsScene() {
        engine = StartShippedEngine(false);
        ground = LayerMask::NameToLayer("Ground");
        enemy = LayerMask::NameToLayer("Enemy");
        player = LayerMask::NameToLayer("Player");
    }
    ~PhysicsScene() {
        engine.reset();
        Log::SetStderrEnabled(true);
    }
    Scene& scene() { return SceneManager::GetActiveScene(); }
    PhysicsWorld& world() { return *PhysicsModule::Current()->WorldOf(scene()); }

    BoxCollider2D* Box(Vector2 at, Vector2 size, int layer) {
        GameObject* go = scene().CreateGameObject("box");
        go->layer = layer;
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    // 50 ground pieces, one unit wide, top at y = 0, from x = 0 to 50.
    void Ground() {
        for (int i = 0; i < 50; ++i) Box({i + 0.5f, -0.5f}, {1, 1}, ground);
    }
    // Enemies on the ground over the same stretch, as in a battle.
    std::vector<BoxCollider2D*> Enemies(int count) {
        std::vector<BoxCollider2D*> out;
        Random rng(7);
        for (int i = 0; i < count; ++i)
            out.push_back(
                Box({rng.NextRange(0.0f, 50.0f), rng.NextRange(0.3f, 1.5f)}, {0.6f, 1.0f}, enemy));
        return out;
    }

    std::unique_ptr<Engine> engine;
    int ground = 0, enemy = 0, player = 0;
};

// ---- the walking controller ------------------------------------------------------------------

void BM_Controller2DMove(benchmark::State& state) {
    PhysicsScene s;
    s.Ground();
    s.Enemies(static_cast<int>(state.range(0)));
    GameObject* body = s.scene().CreateGameObject("walker");
    body->layer = s.player;
    body->transform().SetPosition({2, 0.5f});
    body->AddComponent<BoxCollider2D>();
    auto* controller = body->AddComponent<Controller2D>();
    controller->collisionMask = LayerMask(1u << s.ground);
    s.engine->Step();  // Start
    const float dt = 1.0f / 60.0f;
    Vector3 velocity;
    for (auto _ : state) {
        velocity.x = 3.0f;
        velocity.y -= 35.0f * dt;
        controller->Move(velocity * dt, false, true, true);
        if (controller->collisions.below) velocity.y = 0;
        if (body->transform().position().x > 45.0f) body->transform().SetPosition({2, 0.5f});
    }
    state.counters["rays/move"] = 10;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Controller2DMove)->ArgName("enemies")->Arg(0)->Arg(300)->Arg(2000);

// The same ten rays a move on flat ground casts, straight into a tree holding only the ground.
struct GroundTree : bench::BareTree<b2PolygonShape> {
    GroundTree() {
        for (int i = 0; i < 50; ++i) {
            b2PolygonShape box;
            box.SetAsBox(0.5f, 0.5f, b2Vec2(i + 0.5f, -0.5f), 0.0f);
            Add(box);
        }
        Build();
    }
};

void BM_Controller2DRaysInBox2dTree(benchmark::State& state) {
    GroundTree ground;
    const float skin = RaycastController::skinWidth, dx = 3.0f / 60.0f, dy = 35.0f / 3600.0f;
    const float spacing = (1.0f - 2 * skin) / 3.0f;
    float x = 2.0f;
    float sum = 0;
    for (auto _ : state) {
        const float left = x - 0.5f + skin, right = x + 0.5f - skin, bottom = skin;
        sum += ground.Cast({left, bottom}, {0, -1}, 100000.0f);  // descend probe
        for (int i = 0; i < 4; ++i)
            sum += ground.Cast({right, bottom + spacing * i}, {1, 0}, dx + skin);
        for (int i = 0; i < 4; ++i)
            sum += ground.Cast({left + spacing * i + dx, bottom}, {0, -1}, dy + skin);
        sum += ground.Cast({right, bottom}, {0, -1}, 0.35f);  // ground ahead
        x = x > 45.0f ? 2.0f : x + dx;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rays/move"] = 10;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Controller2DRaysInBox2dTree);

// The same ten rays through the engine's query (what the controller asks for), without the
// controller: the difference to the raw tree is the query's, the rest is the controller's.
void BM_Controller2DRaysThroughPhysics2D(benchmark::State& state) {
    PhysicsScene s;
    s.Ground();
    const LayerMask mask(1u << s.ground);
    const float skin = RaycastController::skinWidth, dx = 3.0f / 60.0f, dy = 35.0f / 3600.0f;
    const float spacing = (1.0f - 2 * skin) / 3.0f;
    float x = 2.0f;
    float sum = 0;
    auto cast = [&](Vector2 from, Vector2 direction, float length) {
        sum += Physics2D::RaycastUnit(from, direction, length, mask).distance;
    };
    for (auto _ : state) {
        const float left = x - 0.5f + skin, right = x + 0.5f - skin, bottom = skin;
        cast({left, bottom}, {0, -1}, Physics2D::Infinity);
        for (int i = 0; i < 4; ++i) cast({right, bottom + spacing * i}, {1, 0}, dx + skin);
        for (int i = 0; i < 4; ++i) cast({left + spacing * i + dx, bottom}, {0, -1}, dy + skin);
        cast({right, bottom}, {0, -1}, 0.35f);
        x = x > 45.0f ? 2.0f : x + dx;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rays/move"] = 10;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Controller2DRaysThroughPhysics2D);

// ---- masked rays -----------------------------------------------------------------------------

// A ray on the ground layer along the battlefield while other layers fill up.
void BM_GroundRayAmongOtherLayers(benchmark::State& state) {
    PhysicsScene s;
    s.Ground();
    s.Enemies(static_cast<int>(state.range(0)));
    const LayerMask mask(1u << s.ground);
    float y = 0.2f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics2D::Raycast({0, y}, {1, -0.01f}, 50.0f, mask));
        y = y > 1.5f ? 0.2f : y + 0.01f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GroundRayAmongOtherLayers)->ArgName("others")->Arg(0)->Arg(300)->Arg(2000);

// The same ray in one Box2D tree holding every layer, filtered in the callback (what a single
// world costs: every overlapped box is tested whatever its layer).
void BM_GroundRayOneTreeForAllLayers(benchmark::State& state) {
    GroundTree ground;
    std::vector<b2PolygonShape> others(static_cast<size_t>(state.range(0)));
    Random rng(7);
    for (b2PolygonShape& shape : others) {
        shape.SetAsBox(0.3f, 0.5f, b2Vec2(rng.NextRange(0.0f, 50.0f), rng.NextRange(0.3f, 1.5f)),
                       0.0f);
        b2AABB box;
        shape.ComputeAABB(&box, bench::BareIdentity(), 0);
        ground.tree.CreateProxy(box, &shape);
    }
    const b2PolygonShape* firstGround = &ground.shapes[0];
    const b2PolygonShape* lastGround = &ground.shapes.back();
    struct Filtered {
        const b2DynamicTree* tree;
        const b2PolygonShape *first, *last;
        float fraction = 1.0f;
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            const auto* shape = static_cast<const b2PolygonShape*>(tree->GetUserData(proxyId));
            b2RayCastOutput out;
            if (!shape->RayCast(&out, input, bench::BareIdentity(), 0)) return input.maxFraction;
            if (shape < first || shape > last) return input.maxFraction;  // another layer
            fraction = out.fraction;
            return out.fraction;
        }
    };
    float y = 0.2f;
    for (auto _ : state) {
        const b2Vec2 d(1.0f / std::sqrt(1.0001f), -0.01f / std::sqrt(1.0001f));
        b2RayCastInput input{b2Vec2(0, y), b2Vec2(0, y) + 50.0f * d, 1.0f};
        Filtered f{&ground.tree, firstGround, lastGround};
        ground.tree.RayCast(&f, input);
        benchmark::DoNotOptimize(f.fraction);
        y = y > 1.5f ? 0.2f : y + 0.01f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GroundRayOneTreeForAllLayers)->ArgName("others")->Arg(0)->Arg(300)->Arg(2000);

// An arrow's step: the arrow moves on its own layer, one of the enemies walks a little, and the
// arrow casts its short line against the ground. The enemies are on a layer the line does not
// ask for, so however many of them walk, the line should cost the same.
void BM_ArrowRayAmongMovingEnemies(benchmark::State& state) {
    PhysicsScene s;
    s.Ground();
    std::vector<BoxCollider2D*> enemies = s.Enemies(static_cast<int>(state.range(0)));
    BoxCollider2D* arrow = s.Box({0, 3}, {0.4f, 0.05f}, s.player);
    Transform& flight = arrow->transform();
    const LayerMask mask(1u << s.ground);
    size_t next = 0;
    float x = 0.0f, step = 0.3f;
    for (auto _ : state) {
        if (!enemies.empty()) {
            Transform& walker = enemies[next]->transform();
            const Vector3 p = walker.position();
            walker.SetPosition({p.x > 49.0f ? 1.0f : p.x + 0.05f, p.y, 0});
            next = next + 1 < enemies.size() ? next + 1 : 0;
        }
        const Vector2 from(x, 0.4f);
        x = x > 49.0f ? 0.0f : x + step;
        const Vector2 to(x, 0.1f);
        flight.SetPosition(to);
        benchmark::DoNotOptimize(Physics2D::Linecast(from, to, mask));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ArrowRayAmongMovingEnemies)->ArgName("enemies")->Arg(0)->Arg(300)->Arg(2000);

// Arrows that can hit the enemies: a frame moves every enemy once, then 20 arrows each take a
// step and cast against the ground and the enemies. Timed: the arrows' lines only (the first
// after the enemies moved brings their layer up to date). The arrows' own moves must not make
// every line look at every enemy again.
void BM_ArrowRaysAtMovingEnemies(benchmark::State& state) {
    PhysicsScene s;
    s.Ground();
    std::vector<BoxCollider2D*> enemies = s.Enemies(static_cast<int>(state.range(0)));
    constexpr int kArrows = 20;
    std::vector<Transform*> arrows;
    for (int i = 0; i < kArrows; ++i)
        arrows.push_back(&s.Box({i * 2.5f, 3}, {0.4f, 0.05f}, s.player)->transform());
    const LayerMask mask((1u << s.ground) | (1u << s.enemy));
    float phase = 0.0f;
    int arrow = 0;
    for (auto _ : state) {
        if (arrow == 0) {  // a new frame: the enemies walk
            phase += 0.05f;
            for (size_t i = 0; i < enemies.size(); ++i) {
                Transform& t = enemies[i]->transform();
                const Vector3 p = t.position();
                t.SetPosition({p.x + 0.01f * std::sin(phase + static_cast<float>(i)), p.y, 0});
            }
        }
        const auto start = std::chrono::steady_clock::now();
        Transform& t = *arrows[static_cast<size_t>(arrow)];
        const Vector3 from = t.position();
        const Vector3 to{from.x > 49.0f ? 0.0f : from.x + 0.3f, 3.0f, 0.0f};
        t.SetPosition(to);
        benchmark::DoNotOptimize(Physics2D::Linecast(from, to, mask));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        arrow = (arrow + 1) % kArrows;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ArrowRaysAtMovingEnemies)
    ->ArgName("enemies")
    ->Arg(0)
    ->Arg(300)
    ->Arg(2000)
    ->UseManualTime();

// ---- overlaps over 300 bodies ----------------------------------------------------------------

enum class Overlap { ZeroLengthCircleCast, Circle, Box, Point };

void BM_OverlapQueries(benchmark::State& state) {
    PhysicsScene s;
    s.Ground();
    s.Enemies(300);
    const LayerMask mask(1u << s.enemy);
    const auto kind = static_cast<Overlap>(state.range(0));
    std::vector<RaycastHit2D> hits;
    std::vector<Collider2D*> found;
    hits.reserve(64);
    found.reserve(64);
    float x = 0.0f;
    long long results = 0;
    for (auto _ : state) {
        const Vector2 at{x, 0.8f};
        switch (kind) {
            case Overlap::ZeroLengthCircleCast:
                results += Physics2D::CircleCastAll(at, 1.0f, {0, 0}, 0.0f, mask, hits);
                break;
            case Overlap::Circle:
                results += Physics2D::OverlapCircleAll(at, 1.0f, mask, found);
                break;
            case Overlap::Box:
                results += Physics2D::OverlapBoxAll(at, {2, 1}, 0.0f, mask, found);
                break;
            case Overlap::Point:
                results += Physics2D::OverlapPoint(at, mask) != nullptr;
                break;
        }
        x = x > 50.0f ? 0.0f : x + 0.37f;
    }
    state.counters["found/query"] =
        benchmark::Counter(static_cast<double>(results) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapQueries)
    ->ArgName("zeroCircleCast0_circle1_box2_point3")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3);

// ---- the trigger pass ------------------------------------------------------------------------

class Listener : public Component {
public:
    void OnTriggerEnter2D(Collider2D&) override { ++events; }
    void OnTriggerStay2D(Collider2D&) override { ++events; }
    void OnTriggerExit2D(Collider2D&) override { ++events; }
    static inline long long events = 0;
};

// One fixed step of a world with 20 trigger zones and 300 bodies (50 ground pieces too); with
// moving bodies every body is moved before each step, so contacts begin and end.
void BM_TriggerPass(benchmark::State& state) {
    PhysicsScene s;
    s.Ground();
    std::vector<BoxCollider2D*> bodies = s.Enemies(300);
    for (BoxCollider2D* b : bodies) b->gameObject().AddComponent<Listener>();
    for (int i = 0; i < 20; ++i) {
        BoxCollider2D* zone = s.Box({i * 2.5f + 1.0f, 1.0f}, {1.5f, 2.0f}, s.player);
        zone->SetIsTrigger(true);
        zone->gameObject().AddComponent<Listener>();
    }
    const bool moving = state.range(0) != 0;
    PhysicsWorld& world = s.world();
    for (int i = 0; i < 3; ++i) world.Step(0.02f, Physics2D::gravity);  // buffers at full size
    Listener::events = 0;
    float phase = 0.0f;
    for (auto _ : state) {
        if (moving) {
            phase += 0.05f;
            for (size_t i = 0; i < bodies.size(); ++i) {
                Transform& t = bodies[i]->transform();
                const Vector3 p = t.position();
                t.SetPosition({p.x + 0.03f * std::sin(phase + static_cast<float>(i)), p.y, 0});
            }
        }
        world.Step(0.02f, Physics2D::gravity);
    }
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(Listener::events) /
                                                       static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TriggerPass)->ArgName("moving")->Arg(0)->Arg(1);

}  // namespace
}  // namespace parapet
