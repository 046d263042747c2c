// Stress battles: (enemies, archers, arrows) = (50, 5, 30), (300, 20, 200), (2 000, 50, 1 000),
// headless with rendering left out, made of the shipped prefabs: the enemy roster walking west
// over hills at a wall of archers (the five tiers and the poison and frost archers) that shoot
// by themselves, with more arrows of the three kinds loosed over the field to hold the arrow
// count. Nobody dies (health is raised out of reach) so the counts hold for the whole run.
//
// Per steady-state frame: time, allocations (the program's malloc counter) and, beside it in
// the same run, the bare queries of the same frame made straight into raw Box2D trees, one per
// layer as the engine keeps them: each walker's ten movement rays into the ground, each flying
// arrow's line from where it was into the ground and the enemies, and each shooting zone's fan
// of lines (or box or circle) into its target layer. tools/stress_callgrind.sh counts the
// instructions of both under callgrind.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareTree.h"
#include "bench/BenchEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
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
#include "game/archer/ArrowProjectile.h"
#include "game/archer/CheckTargetHelper.h"
#include "game/archer/Player_Archer.h"
#include "game/battle/GameManager.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/Controller2D.h"
#include "game/enemies/EnemyCallMinion.h"
#include "game/enemies/RaycastController.h"
#include "game/enemies/SmartEnemyGrounded.h"

// The program's count of malloc calls (kept by the particle benchmark's malloc).
long long BenchMallocCalls();

namespace parapet {
namespace {

using bench::BareTree;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kWallEast = 0.0f;  // the wall's front; the road runs east of it
constexpr float kRoadWest = 3.0f;

const char* const kRoster[] = {"enemies/EnemyGrunt",       "enemies/EnemyRunner",
                               "enemies/EnemyShieldBrute", "enemies/EnemySpearThrower",
                               "enemies/EnemyBomber",      "enemies/EnemyShaman",
                               "enemies/EnemyBurrower",    "enemies/EnemyParatrooper"};
const char* const kArchers[] = {
    "archers/ArcherTier1", "archers/ArcherTier2",  "archers/ArcherTier3", "archers/ArcherTier4",
    "archers/ArcherTier5", "archers/PoisonArcher", "archers/FrostArcher"};
const char* const kArrows[] = {"arrows/Arrow", "arrows/ArrowPoison", "arrows/ArrowFrost"};
// The battle scene's pool, as the shipped scene fills it, with room for a bigger battle.
const char* const kPooled[] = {"FloatingText",      "enemies/EnemySpear", "enemies/EnemyCurse",
                               "enemies/EnemyBomb", "fx/HitSpark",        "fx/Blood",
                               "fx/DustLand",       "fx/DeathPuff",       "fx/Explosion",
                               "fx/FrozenShatter",  "fx/PoisonBubbles",   "fx/LightningFlash"};

float GroundY(float x) {
    return x < kWallEast ? 1.0f : -2.6f + 0.3f * std::sin(x * 0.35f) + 0.2f * std::sin(x * 0.9f);
}
// The road east of the wall; the wall's top, where the archers stand, is a flat stretch at 1.
std::vector<Vector2> RoadPoints(float east) {
    std::vector<Vector2> points;
    for (float x = kWallEast; x <= east; x += 0.25f) points.push_back({x, GroundY(x)});
    return points;
}

struct Counts {
    int enemies, archers, arrows;
};

// A battle in progress at the given counts.
class Battle {
public:
    explicit Battle(Counts counts) : counts(counts), rng(23) {
        east = kRoadWest + std::max(40.0f, counts.enemies * 0.25f);
        engine = StartShippedEngine(true);
        Scene& scene = SceneManager::GetActiveScene();
        auto* manager = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
        manager->layerEnemy = LayerMask::GetMask({"Enemy"});
        manager->layerPlayer = LayerMask::GetMask({"Player"});
        manager->State = GameState::Playing;

        GameObject* road = scene.CreateGameObject("Terrain");
        road->layer = LayerMask::NameToLayer("Ground");
        road->AddComponent<EdgeCollider2D>()->SetPoints(RoadPoints(east));
        GameObject* wall = scene.CreateGameObject("Wall");
        wall->layer = LayerMask::NameToLayer("Ground");
        wall->transform().SetPosition({-8.0f, -0.8f, 0.0f});
        wall->AddComponent<BoxCollider2D>()->SetSize({16.0f, 3.6f});

        std::vector<const GameObject*> arrowTemplates;
        for (const char* name : kArrows)
            if (const GameObject* t = Resources::LoadTemplate(name)) arrowTemplates.push_back(t);
        auto* pool = scene.CreateGameObject("Pool")->AddComponent<SpawnSystemHelper>();
        for (const char* name : kPooled) {
            if (GameObject* t = Resources::LoadTemplate(name)) {
                pool->objectsToPreload.emplace_back(t);
                pool->objectsToPreloadTimes.push_back(16 + counts.enemies / 8);
            }
        }
        // Arrows stay on a while after they land: room for the whole count and the archers'.
        const int perKind = (2 * counts.arrows + 4 * counts.archers) / 3 + 8;
        for (const GameObject* t : arrowTemplates) {
            pool->objectsToPreload.emplace_back(const_cast<GameObject*>(t));
            pool->objectsToPreloadTimes.push_back(perKind);
        }

        std::vector<const GameObject*> roster;
        for (const char* name : kRoster)
            if (const GameObject* t = Resources::LoadTemplate(name)) roster.push_back(t);
        std::vector<const GameObject*> defenders;
        for (const char* name : kArchers)
            if (const GameObject* t = Resources::LoadTemplate(name)) defenders.push_back(t);
        if (roster.size() != std::size(kRoster) || defenders.size() != std::size(kArchers) ||
            arrowTemplates.size() != std::size(kArrows))
            return;

        for (int i = 0; i < counts.enemies; ++i) {
            const float x = rng.NextRange(kRoadWest + 4.0f, east);
            GameObject* copy =
                Instantiate(*roster[i % roster.size()], {x, GroundY(x) + 0.05f, 0.0f}, {});
            auto* enemy = copy->GetComponent<SmartEnemyGrounded>();
            enemy->health = 1 << 30;  // nobody dies: the counts hold
            // Summoners would add to the count; they walk and fight like the rest.
            if (auto* summoner = copy->GetComponent<EnemyCallMinion>()) summoner->SetEnabled(false);
            walkers.push_back(enemy);
        }
        for (int i = 0; i < counts.archers; ++i) {
            const float x = kWallEast - 0.3f - 15.0f * static_cast<float>(i) / counts.archers;
            GameObject* copy = Instantiate(*defenders[i % defenders.size()],
                                           {x, GroundY(x) + 0.02f, 0.0f}, {0.0f, 180.0f, 0.0f});
            auto* archer = copy->GetComponent<Player_Archer>();
            archer->health = 1 << 30;
            wallArchers.push_back(archer);
        }
        engine->Step(2);  // every start, the pool filled
        for (const GameObject* t : arrowTemplates)
            for (Ref<GameObject>& copy : pool->instantiatedObjects[t->GetInstanceID()])
                if (GameObject* go = copy.Get())
                    pooledArrows.push_back(go->GetComponent<ArrowProjectile>());
        templates = arrowTemplates;
        // Everyone hit once (a health bar and its calls are made at the first hit), then eight
        // seconds: everyone down, walking and shooting, every pooled copy used, and the arrows
        // that missed (three seconds in the ground after a flight of up to two) at their count.
        for (SmartEnemyGrounded* w : walkers) {
            const Vector3 p = w->transform().position();
            w->TakeDamage(1.0f, {}, {p.x, p.y + 0.4f}, nullptr, BODYPART::NONE, nullptr,
                          WEAPON_EFFECT::NONE);
        }
        for (int i = 0; i < 480; ++i) {
            Tend();
            engine->Step();
        }
    }
    ~Battle() {
        engine.reset();
        Log::SetStderrEnabled(true);
    }
    bool ready() const { return !pooledArrows.empty(); }

    // Between frames: walkers past the wall's front go back east, and arrows are loosed over
    // the field until the count of arrows in the battle (flying or stuck) is back up.
    void Tend() {
        for (SmartEnemyGrounded* w : walkers) {
            Transform& t = w->transform();
            if (t.position().x < kRoadWest) {
                const float x = rng.NextRange(east - 10.0f, east);
                t.SetPosition({x, GroundY(x) + 0.05f, 0.0f});
            }
        }
        int live = 0;
        for (const ArrowProjectile* a : pooledArrows) live += a->gameObject().activeSelf();
        for (; live < counts.arrows; ++live) {
            const float x = rng.NextRange(kRoadWest, east);
            const ArrowProjectile& shape =
                *templates[rng.NextRange(0, static_cast<int>(templates.size()))]
                     ->GetComponent<ArrowProjectile>();
            ArrowProjectile* shot = ArrowProjectile::Take(shape, {x, 2.0f, 0.0f});
            if (!shot) break;
            shot->Init(20, 30, {rng.NextRange(-4.0f, 4.0f), rng.NextRange(0.0f, 6.0f)}, 3.5f, false,
                       nullptr, WEAPON_EFFECT::NONE, -1.0f);
        }
    }

    Counts counts;
    Random rng;
    float east = 0.0f;
    std::unique_ptr<Engine> engine;
    std::vector<SmartEnemyGrounded*> walkers;
    std::vector<Player_Archer*> wallArchers;
    std::vector<ArrowProjectile*> pooledArrows;
    std::vector<const GameObject*> templates;
};

// What the frame queries, taken from the battle as it stands, and made into raw trees.
class BareFrame {
public:
    explicit BareFrame(const Battle& battle) {
        for (const Vector2& p : RoadPoints(battle.east)) road.push_back(p);
        for (size_t i = 0; i + 1 < road.size(); ++i) {
            b2EdgeShape e;
            e.SetTwoSided({road[i].x, road[i].y}, {road[i + 1].x, road[i + 1].y});
            ground.Add(e);
        }
        b2PolygonShape wallBox;
        wallBox.SetAsBox(8.0f, 1.8f, {-8.0f, -0.8f}, 0.0f);
        groundBoxes.Add(wallBox);
        auto box = [](const Collider2D& c) {
            const Bounds b = c.bounds();
            b2PolygonShape s;
            s.SetAsBox(b.extents().x, b.extents().y, {b.center.x, b.center.y}, 0.0f);
            return s;
        };
        for (const SmartEnemyGrounded* w : battle.walkers) {
            const auto* c = w->GetComponent<BoxCollider2D>();
            if (!c) continue;
            enemies.Add(box(*c));
            const Bounds b = c->bounds();
            walkers.push_back({b.min().x, b.min().y, b.size.x, b.size.y});
            if (const CheckTargetHelper* zone = w->checkTarget.Get()) AddZone(*zone, false);
        }
        for (const Player_Archer* a : battle.wallArchers) {
            archers.Add(box(*a->GetComponent<BoxCollider2D>()));
            if (const CheckTargetHelper* zone = a->checkTargetHelper.Get()) AddZone(*zone, true);
        }
        for (const ArrowProjectile* a : battle.pooledArrows) {
            if (!a->gameObject().activeSelf() || a->isHit) continue;
            const Vector3 p = a->transform().position();
            arrows.push_back({a->oldPos.x, a->oldPos.y, p.x, p.y});
        }
        ground.Build();
        groundBoxes.Build();
        enemies.Build();
        archers.Build();
    }

    // One frame's worth of the queries (out of line, so that callgrind can count it).
    __attribute__((noinline)) float Run() const {
        float sum = 0.0f;
        const float skin = RaycastController::skinWidth, dx = 0.55f * kFrame;
        for (const Walker& w : walkers) {
            // The descend probe, four sideways rays, four down and the ground-ahead probe.
            const float left = w.x + skin, right = w.x + w.width - skin, bottom = w.y + skin;
            const float hSpacing = (w.height - 2 * skin) / 3.0f;
            const float vSpacing = (w.width - 2 * skin) / 3.0f;
            sum += Ground({right, bottom}, {right, bottom - 1000.0f});
            for (int i = 0; i < 4; ++i) {
                const float y = bottom + hSpacing * i;
                sum += Ground({left, y}, {left - dx - skin, y});
            }
            for (int i = 0; i < 4; ++i) {
                const float x = left + vSpacing * i - dx;
                sum += Ground({x, bottom}, {x, bottom - 0.01f - skin});
            }
            sum += Ground({left, bottom}, {left, bottom - 0.35f});
        }
        for (const Arrow& a : arrows) {
            const b2Vec2 from{a.fromX, a.fromY}, to{a.toX, a.toY};
            sum += Ground(from, to) + enemies.Line(from, to);
        }
        for (const Zone& z : zones) {
            const BareTree<b2PolygonShape>& targets = z.archer ? enemies : archers;
            if (z.lines) {
                for (int i = 0; i <= z.lines; ++i) {
                    const float t = static_cast<float>(i) / static_cast<float>(z.lines);
                    sum += targets.Line(z.from, {z.to.x, z.to.y - z.width * t});
                }
            } else {
                sum += static_cast<float>(targets.Overlap(z.from, z.to));
            }
        }
        return sum;
    }

private:
    struct Walker {
        float x, y, width, height;
    };
    struct Arrow {
        float fromX, fromY, toX, toY;
    };
    struct Zone {
        bool archer;
        int lines;  // 0: a box (from, to are its corners)
        b2Vec2 from, to;
        float width;
    };

    float Ground(b2Vec2 from, b2Vec2 to) const {
        return std::min(ground.Line(from, to), groundBoxes.Line(from, to));
    }
    void AddZone(const CheckTargetHelper& zone, bool archer) {
        const Transform* point = zone.checkPoint.Get();
        const Vector2 p = point ? Vector2(point->position()) : Vector2(zone.transform().position());
        const float ahead = archer ? 1.0f : -1.0f;
        switch (zone.checkTargetType) {
            case CheckTargetHelper::CheckTargetType::LookAHead: {
                const b2Vec2 s{p.x + ahead * zone.detectDistance, p.y + 0.5f * zone.width};
                zones.push_back(
                    {archer, std::max(zone.numberLineCheck, 1), {p.x, p.y}, s, zone.width});
                break;
            }
            case CheckTargetHelper::CheckTargetType::Circle: {
                const float r = zone.radius;
                const b2Vec2 c{p.x + ahead * zone.circleOffset.x, p.y + zone.circleOffset.y};
                zones.push_back({archer, 0, {c.x - r, c.y - r}, {c.x + r, c.y + r}, 0.0f});
                break;
            }
            case CheckTargetHelper::CheckTargetType::Box: {
                const b2Vec2 c{p.x + ahead * zone.boxOffset.x, p.y + zone.boxOffset.y};
                const b2Vec2 h{0.5f * zone.size.x, 0.5f * zone.size.y};
                zones.push_back({archer, 0, {c.x - h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, 0.0f});
                break;
            }
        }
    }

    std::vector<Vector2> road;
    BareTree<b2EdgeShape> ground;
    BareTree<b2PolygonShape> groundBoxes, enemies, archers;
    std::vector<Walker> walkers;
    std::vector<Arrow> arrows;
    std::vector<Zone> zones;
};

// One frame of the battle, out of line for callgrind (--toggle-collect='*StressFrame*').
__attribute__((noinline)) void StressFrame(Engine& engine) {
    engine.Step();
}

void BM_StressBattle(benchmark::State& state) {
    const Counts counts{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                        static_cast<int>(state.range(2))};
    Battle battle(counts);
    if (!battle.ready()) {
        state.SkipWithError("a roster, archer or arrow prefab is missing");
        return;
    }
    if (BenchMallocCalls() == 0) state.SkipWithError("the allocation counter sees nothing");
    // Allocations over all measured frames, and over their second half alone: lists and pools
    // that grow to a new high-water mark show in the first, a true per-frame cost in both.
    long long allocations = 0, lateAllocations = 0;
    int frame = 0;
    const int half = static_cast<int>(state.max_iterations / 2);
    double frameUs = 0.0, bareUs = 0.0;
    int flying = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        battle.Tend();
        state.ResumeTiming();
        const long long allocBefore = BenchMallocCalls();
        const auto start = std::chrono::steady_clock::now();
        StressFrame(*battle.engine);
        const auto end = std::chrono::steady_clock::now();
        allocations += BenchMallocCalls() - allocBefore;
        if (frame++ >= half) lateAllocations += BenchMallocCalls() - allocBefore;
        frameUs += std::chrono::duration<double, std::micro>(end - start).count();

        // The same frame's queries, bare, from where everything now stands.
        state.PauseTiming();
        const BareFrame bare(battle);
        const auto bareStart = std::chrono::steady_clock::now();
        sum += bare.Run();
        bareUs +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - bareStart)
                .count();
        for (const ArrowProjectile* a : battle.pooledArrows)
            flying += a->gameObject().activeSelf() && !a->isHit;
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(sum);
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    state.counters["late_allocs/frame"] =
        static_cast<double>(lateAllocations) / std::max(1.0, n - half);
    state.counters["frame_us"] = frameUs / n;
    state.counters["bare_us"] = bareUs / n;
    state.counters["frame/bare"] = frameUs / bareUs;
    state.counters["flying"] = flying / n;
}
// PARAPET_STRESS_FRAMES sets the frames measured (fewer under callgrind).
const int kMeasuredFrames = [] {
    const char* frames = std::getenv("PARAPET_STRESS_FRAMES");
    return frames && std::atoi(frames) > 0 ? std::atoi(frames) : 600;
}();
BENCHMARK(BM_StressBattle)
    ->ArgNames({"enemies", "archers", "arrows"})
    ->Args({50, 5, 30})
    ->Args({300, 20, 200})
    ->Args({2000, 50, 1000})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace parapet
