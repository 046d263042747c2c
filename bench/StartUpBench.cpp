// Start-up: an engine made, the battle scene loaded and its first frame run, as `parapet` does
// before the player sees anything. With a cold sound cache every recipe is synthesized, as every
// start did before the cache; with a warm one the sounds are read back.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"

namespace parapet {
namespace {

void BM_StartUp(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "parapet-bench-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    setenv("PARAPET_CACHE_DIR", root.c_str(), 1);
    Log::SetStderrEnabled(false);
    auto start = [] {
        EngineConfig config;
        config.contentRoot = std::string(PARAPET_SOURCE_DIR) + "/content";
        Engine engine(std::move(config));
        engine.scenes().LoadNow("Playing");
        engine.Step(1);
    };
    if (warm) start();  // fills the cache
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            fs::remove_all(root / "synth");
            state.ResumeTiming();
        }
        start();
    }
    Log::SetStderrEnabled(true);
    unsetenv("PARAPET_CACHE_DIR");
    fs::remove_all(root);
}
BENCHMARK(BM_StartUp)->ArgName("warmCache")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parapet
