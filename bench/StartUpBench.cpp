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
#include "game/GameComponents.h"

namespace parapet {
namespace {

// 0: cold cache, 1: warm cache, 2: the same content with no sounds at all (what loading the
// scene costs by itself, so 1 minus 2 is what the sounds add).
void BM_StartUp(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "parapet-bench-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    setenv("PARAPET_CACHE_DIR", root.c_str(), 1);
    const fs::path shipped = fs::path(PARAPET_SOURCE_DIR) / "content";
    fs::path content = shipped;
    if (state.range(0) == 2) {
        content = root / "content";
        fs::create_directory(content);
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "audio")
                fs::create_symlink(entry.path(), content / entry.path().filename());
        fs::create_directory(content / "audio");
    }
    Log::SetStderrEnabled(false);
    auto start = [&content] {
        EngineConfig config;
        config.contentRoot = content.string();
        Engine engine(std::move(config));
        RegisterGameComponents(engine.components());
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
BENCHMARK(BM_StartUp)
    ->ArgName("cold0_warm1_silent2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parapet
