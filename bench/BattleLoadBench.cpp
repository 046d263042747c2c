// The battle scene's load: the `Playing` scene with level 36 (the game's last), or the highest
// level there is while fewer level files exist, from the command line to the first frame. Two
// figures: the whole game program started headless with
// `--frames 1` (its start, the scene, one frame and its exit), and, inside this program, an
// engine made, the scene loaded and its first frame run. The sound cache is warm (a first run
// fills it), as on every start but the first.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "game/progress/GlobalValue.h"

extern char** environ;

namespace parapet {
namespace {

namespace fs = std::filesystem;

// Level 36 when its file (content/levels/level_36.json) is there, the highest level with a file
// otherwise.
constexpr int kLastLevel = 36;
int LoadedLevel() {
    const fs::path levels = fs::path(PARAPET_SOURCE_DIR) / "content" / "levels";
    std::error_code ec;
    if (fs::exists(levels / ("level_" + std::to_string(kLastLevel) + ".json"), ec))
        return kLastLevel;
    int last = 1;
    for (const fs::directory_entry& e : fs::directory_iterator(levels, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("level_", 0) == 0 && e.path().extension() == ".json")
            last = std::max(last, std::atoi(name.c_str() + 6));
    }
    return last;
}

// Names the level in the output, and says when it stands in for level 36.
void NameLevel(benchmark::State& state, int level) {
    state.counters["level"] = level;
    state.SetLabel(level == kLastLevel ? "level 36"
                                       : "level " + std::to_string(level) +
                                             " (no level 36 file; the highest there is)");
}

void BM_BattleLoadInProcess(benchmark::State& state) {
    const int level = LoadedLevel();
    Log::SetStderrEnabled(false);
    auto start = [level] {
        EngineConfig config;
        config.contentRoot = std::string(PARAPET_SOURCE_DIR) + "/content";
        Engine engine(std::move(config));
        GlobalValue::levelPlaying = level;
        engine.scenes().LoadNow("Playing");
        engine.Step(1);
    };
    start();  // fills the sound cache
    for (auto _ : state) start();
    Log::SetStderrEnabled(true);
    GlobalValue::levelPlaying = 1;
    NameLevel(state, level);
}
BENCHMARK(BM_BattleLoadInProcess)->Unit(benchmark::kMillisecond);

// The game program beside this one in the build folder, run to its first frame and exit.
void BM_BattleLoadCommandLine(benchmark::State& state) {
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "parapet";
    if (!fs::exists(game)) {
        state.SkipWithError("no parapet program beside the benchmarks");
        return;
    }
    const int levelNumber = LoadedLevel();
    const std::string level = std::to_string(levelNumber);
    std::vector<std::string> args = {game.string(), "--headless", "--scene",  "Playing",
                                     "--level",     level,        "--frames", "1"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    auto run = [&] {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) return false;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    if (!run()) {  // also fills the sound cache
        state.SkipWithError("the game did not run to its first frame");
        posix_spawn_file_actions_destroy(&quiet);
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(run());
    posix_spawn_file_actions_destroy(&quiet);
    NameLevel(state, levelNumber);
}
BENCHMARK(BM_BattleLoadCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace parapet
