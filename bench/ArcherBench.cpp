// Archers aiming: the cost of one launch-angle search, and 20 archers on a wall aiming at 300
// enemies, headless with rendering left out, either all searching in the same frames or with
// the searches shared out over frames (Player_Archer::maxAimsPerFrame). The figure that
// matters is the worst frame: archers that see their targets at once all aim at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/archer/ArrowProjectile.h"
#include "game/archer/CheckTargetHelper.h"
#include "game/archer/Player_Archer.h"
#include "game/battle/GameManager.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/ICanTakeDamage.h"

namespace parapet {
namespace {

// An enemy that stands and takes every arrow: the aiming is what is measured.
class StandingTarget final : public Component, public ICanTakeDamage {
public:
    void TakeDamage(float, Vector2, Vector2, GameObject*, BODYPART,
                    const std::shared_ptr<WeaponEffect>&, WEAPON_EFFECT) override {}
};

// A wall of `archers` archers facing right over a field of `enemies` standing enemies.
class Range {
public:
    Range(int archers, int enemies) {
        engine = StartShippedEngine(true);
        Scene& scene = SceneManager::GetActiveScene();
        auto* manager = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
        manager->layerEnemy = LayerMask::GetMask({"Enemy"});
        manager->State = GameState::Playing;
        const GameObject* arrowTemplate = Resources::LoadTemplate("arrows/Arrow");
        if (!arrowTemplate) return;
        auto* pool = scene.CreateGameObject("Pool")->AddComponent<SpawnSystemHelper>();
        pool->objectsToPreload = {const_cast<GameObject*>(arrowTemplate)};
        pool->objectsToPreloadTimes = {3 * archers};

        Random rng(5);
        for (int i = 0; i < enemies; ++i) {
            GameObject* go = scene.CreateGameObject("Enemy");
            go->layer = LayerMask::NameToLayer("Enemy");
            go->transform().SetPosition({rng.NextRange(4.0f, 60.0f), -2.2f, 0.0f});
            go->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.8f});
            go->AddComponent<StandingTarget>();
        }
        for (int i = 0; i < archers; ++i) {
            GameObject* go = scene.CreateGameObject("Archer");
            go->layer = LayerMask::NameToLayer("Player");
            go->transform().SetPosition({-6.0f + 0.2f * static_cast<float>(i), 0.8f, 0.0f});
            go->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // facing right
            auto* zone = go->AddComponent<CheckTargetHelper>();
            // A fan of lines 20 units long toward a stretch of ground ahead.
            zone->detectDistance = 20.0f;
            zone->width = 6.0f;
            zone->targetLayer = manager->layerEnemy;
            auto* archer = go->AddComponent<Player_Archer>();
            archer->startBehavior = STARTBEHAVIOR::NONE;
            archer->checkTargetHelper = zone;
            archer->arrow = arrowTemplate->GetComponent<ArrowProjectile>();
            wall.push_back(archer);
        }
        engine->Step(2);  // every start
    }
    ~Range() {
        engine.reset();
        Log::SetStderrEnabled(true);
    }
    bool ready() const { return !wall.empty(); }

    std::unique_ptr<Engine> engine;
    std::vector<Player_Archer*> wall;
};

// One search, for targets from near to far (the archer's default force, gravity scale, steps).
void BM_AimSearch(benchmark::State& state) {
    Range range(1, 0);
    if (!range.ready()) {
        state.SkipWithError("no arrows/Arrow template");
        return;
    }
    Player_Archer& archer = *range.wall.front();
    archer.isTargetRight = true;
    const float distance = static_cast<float>(state.range(0));
    float sum = 0.0f;
    for (auto _ : state) sum += archer.SearchLaunchAngle({0.0f, 1.2f}, {distance, -2.1f});
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_AimSearch)->ArgName("distance")->Arg(5)->Arg(15)->Arg(30)->Arg(60);

// A battle's frames with 20 archers shooting at 300 enemies; argument 1: shared out (the game's
// setting), 0: all at once. The battle is the same in every iteration, so each frame's cost is
// taken as its least over the iterations (the machine's hiccups drop out); the worst frame is
// the most of those. Also: the most choices and searches that one frame ran.
void BM_WallOfArchersWorstFrame(benchmark::State& state) {
    const bool shared = state.range(0) != 0;
    const int before = Player_Archer::maxAimsPerFrame;
    Player_Archer::maxAimsPerFrame = shared ? before : 0;
    constexpr int kFrames = 600;  // ten seconds: every archer looses about eight shots
    std::vector<double> least(kFrames, 1e30);
    int mostSearches = 0, mostChoices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Range range(20, 300);
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            const auto start = std::chrono::steady_clock::now();
            range.engine->Step();
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
            least[static_cast<size_t>(f)] = std::min(least[static_cast<size_t>(f)], us);
            mostSearches = std::max(mostSearches, Player_Archer::SearchesThisFrame());
            mostChoices = std::max(mostChoices, Player_Archer::ChoicesThisFrame());
        }
    }
    Player_Archer::maxAimsPerFrame = before;
    double total = 0.0;
    for (double us : least) total += us;
    state.counters["worst_frame_us"] = *std::max_element(least.begin(), least.end());
    state.counters["mean_frame_us"] = total / kFrames;
    state.counters["most_searches"] = mostSearches;
    state.counters["most_choices"] = mostChoices;
}
BENCHMARK(BM_WallOfArchersWorstFrame)
    ->ArgName("shared")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parapet
