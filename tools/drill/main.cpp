// The battle drill: the game headless, playing battles by itself, for the reliability runs.
//   parapet_drill battle [--trial] [--save PATH] [--log PATH] [--seed N]
//       battles back to back until killed (--trial: only won ones, which earn coins)
//   parapet_drill soak [MINUTES] [--battles N] [--last-level N] [--check]
//       battles back to back (won, next level; lost, restart; won, home) for that long (10 by
//       default), printing memory and object counts once a minute and at each battle's start;
//       --check fails when a level's starting object or routine count grows from its second
//       battle on, or memory grows once every level of the round has been played (from the
//       second battle on when the round is one level)
//   parapet_drill trials [N] [--seed N] [--dir DIR] [--max-ms MS]
//       N kill trials (1000 by default) on a save in DIR (a fresh temporary folder by default),
//       each killing the game between 0 and MS (1500) milliseconds after its start
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LogFileSink.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/progress/GlobalValue.h"
#include "tools/drill/BattleDrill.h"
#include "tools/drill/KillTrials.h"

namespace {

using parapet::BattleDrill;

int Usage() {
    std::fprintf(stderr,
                 "usage: parapet_drill battle [--trial] [--save PATH] [--log PATH] [--seed N]\n"
                 "       parapet_drill soak [MINUTES] [--battles N] [--last-level N] [--check]\n"
                 "       parapet_drill trials [N] [--seed N] [--dir DIR] [--max-ms MS]\n");
    return 2;
}

// Memory from the second battle on may move within allocator slack, never climb. Under
// AddressSanitizer freed memory waits in quarantine, so memory says nothing there: only the
// counts are held.
constexpr long kRssSlackKb = 2048;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kJudgeMemory = false;
#else
constexpr bool kJudgeMemory = true;
#endif

// The first battle of the second round of levels: by then every level's pictures and sounds
// have been loaded once (with a single level, the second battle). 0 when no round ended.
size_t SecondRound(const std::vector<BattleDrill::Sample>& samples) {
    bool oneLevel = true;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].level < samples[i - 1].level) return i;
        oneLevel = oneLevel && samples[i].level == samples[0].level;
    }
    return oneLevel && samples.size() > 1 ? 1 : 0;
}

bool SoakHeld(const std::vector<BattleDrill::Sample>& samples) {
    const size_t base = SecondRound(samples);
    if (base == 0 || base + 1 >= samples.size()) {
        std::printf(
            "soak: %zu battles started, too few to judge: the round of levels must end "
            "and a battle follow\n",
            samples.size());
        return false;
    }
    const BattleDrill::Sample& baseline = samples[base];
    bool held = true;
    for (size_t i = 2; i < samples.size(); ++i) {
        const BattleDrill::Sample& s = samples[i];
        if (kJudgeMemory && i > base && s.rssKb > baseline.rssKb + kRssSlackKb) {
            std::printf("soak: battle %d uses %ld kB, battle %d used %ld kB\n", s.battle, s.rssKb,
                        baseline.battle, baseline.rssKb);
            held = false;
        }
        // The same level starts with the same objects and routines every time.
        for (size_t j = 1; j < i; ++j) {
            const BattleDrill::Sample& e = samples[j];
            if (e.level != s.level) continue;
            if (s.objects > e.objects || s.routines > e.routines) {
                std::printf(
                    "soak: battle %d on level %d starts with %zu objects and %zu "
                    "routines, battle %d with %zu and %zu\n",
                    s.battle, s.level, s.objects, s.routines, e.battle, e.objects, e.routines);
                held = false;
            }
            break;
        }
    }
    std::printf(
        "soak: %s over %zu battles (battle %d, the second round's first: %ld kB; "
        "last: %ld kB)\n",
        held ? "flat" : "GROWS", samples.size(), baseline.battle, baseline.rssKb,
        samples.back().rssKb);
    return held;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    bool trial = false, check = false;
    std::string savePath, logPath, dir;
    unsigned seed = 1;
    int battles = -1, lastLevel = 10, count = 1000, maxMs = 1500;
    double minutes = 10.0;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--trial") {
            trial = true;
        } else if (a == "--check") {
            check = true;
        } else if (a == "--save" && (v = next())) {
            savePath = v;
        } else if (a == "--log" && (v = next())) {
            logPath = v;
        } else if (a == "--dir" && (v = next())) {
            dir = v;
        } else if (a == "--seed" && (v = next())) {
            seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        } else if (a == "--max-ms" && (v = next())) {
            maxMs = std::max(1, std::atoi(v));
        } else if (a == "--battles" && (v = next())) {
            battles = std::atoi(v);
        } else if (a == "--last-level" && (v = next())) {
            lastLevel = std::max(1, std::atoi(v));
        } else if (a[0] != '-' && mode == "soak") {
            minutes = std::atof(a.c_str());
        } else if (a[0] != '-' && mode == "trials") {
            count = std::atoi(a.c_str());
        } else {
            return Usage();
        }
    }

    if (mode == "trials") {
        std::string folder = dir;
        if (folder.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "parapet-trials-XXXXXX").string();
            if (!mkdtemp(pattern.data())) return 1;
            folder = pattern;
        }
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const int code = parapet::KillTrials(self, folder, seed, maxMs).Run(std::max(1, count));
        if (dir.empty() && code == 0) std::filesystem::remove_all(folder);
        return code;
    }
    if (mode != "battle" && mode != "soak") return Usage();

    std::unique_ptr<parapet::LogFileSink> logFile;
    if (!logPath.empty()) logFile = std::make_unique<parapet::LogFileSink>(logPath);
    parapet::AppOptions opts;
    opts.headless = true;
    opts.contentRoot = std::string(PARAPET_SOURCE_DIR) + "/content";
    opts.scene = "Playing";
    opts.frames = INT_MAX;
    opts.seed = seed;
    opts.savePath = savePath;  // empty and headless: in memory
    parapet::GlobalValue::levelPlaying = 1;
    BattleDrill* drill = nullptr;
    parapet::Application app(opts);
    const int code = app.Run([&](parapet::Engine& engine) {
        parapet::RegisterGameComponents(engine.components());
        parapet::GameObject* go =
            parapet::SceneManager::GetActiveScene().CreateGameObject("BattleDrill");
        parapet::SceneManager::DontDestroyOnLoad(go);
        drill = go->AddComponent<BattleDrill>();
        drill->alwaysWin = trial;
        drill->lastLevel = lastLevel;
        if (mode == "soak") {
            drill->minutes = minutes;
            drill->battles = battles;
        }
    });
    if (code != 0 || !check) return code;
    return SoakHeld(drill->samples()) ? 0 : 1;
}
