// The balance simulator's speed: whole headless battles one after another on one thread, each
// in an engine of its own, as `parapet --simulate` plays them, by the busiest player (full, with
// the expected upgrades: it wins them, so the whole level is played). On level 1 and on the level
// with the most enemies among the level files there are. Counters: battles a second and game
// time over real time (the aim on level 1 is at least 200x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/battle/GameLevelSetup.h"
#include "game/battle/LevelWave.h"
#include "game/sim/BalanceSimulator.h"

namespace parapet {
namespace {

std::string ContentRoot() {
    return std::string(PARAPET_SOURCE_DIR) + "/content";
}

// The level whose waves hold the most enemies.
int DensestLevel() {
    EngineConfig config;
    config.contentRoot = ContentRoot();
    Engine engine(std::move(config));
    RegisterGameComponents(engine.components());
    GameObject* scratch = SceneManager::GetActiveScene().CreateGameObject("Levels");
    int best = 1, most = -1;
    for (int n = 1; n <= GameLevelSetup::kMaxLevels; ++n) {
        const std::string file = "levels/" + GameLevelSetup::LevelFileName(n);
        const std::optional<std::string> text = AssetDatabase::ReadFile(engine.assets().Path(file));
        if (!text) break;
        LevelWave* level = scratch->AddComponent<LevelWave>();
        level->LoadFromText(*text, file, n);
        if (level->TotalEnemies() > most) {
            most = level->TotalEnemies();
            best = n;
        }
    }
    return best;
}

void RunBattles(benchmark::State& state, int level) {
    Log::SetStderrEnabled(false);
    BalanceSimulator simulator(ContentRoot());
    simulator.Simulate(level, "full", UpgradeLevel::Expected, 1, 1);  // warms the sound cache
    double gameSeconds = 0.0, realSeconds = 0.0;
    int battles = 0, wins = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        const auto s = simulator.Simulate(level, "full", UpgradeLevel::Expected, 1, seed++);
        realSeconds += s.wallClockSeconds;
        gameSeconds += s.runs[0].frames / 60.0;
        wins += s.wins();
        ++battles;
    }
    Log::SetStderrEnabled(true);
    state.counters["level"] = level;
    state.counters["battles/s"] = battles / realSeconds;
    state.counters["x_real_time"] = gameSeconds / realSeconds;
    state.counters["game_s/battle"] = gameSeconds / battles;
    state.counters["won"] = static_cast<double>(wins) / battles;
}

void BM_SimulatedBattleLevel1(benchmark::State& state) {
    RunBattles(state, 1);
}
BENCHMARK(BM_SimulatedBattleLevel1)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SimulatedBattleDensestLevel(benchmark::State& state) {
    RunBattles(state, DensestLevel());
}
BENCHMARK(BM_SimulatedBattleDensestLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace parapet
