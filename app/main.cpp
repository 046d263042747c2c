// Parapet: defend the wall. Command-line entry: window or headless, first scene, limits, report.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/OptionValue.h"
#include "engine/core/Log.h"
#include "engine/core/LogFileSink.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecord.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ReplaySession.h"
#include "game/GameComponents.h"
#include "game/ads/AdsManager.h"
#include "game/battle/BattleJournal.h"
#include "game/battle/BattleStateHash.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelEnemyManager.h"
#include "game/battle/TheFortrest.h"
#include "game/progress/GlobalValue.h"
#include "game/sim/SimulatorCommand.h"

using namespace parapet;

namespace {

// Goes to stdout, and puts adds the last newline. The text is kept by hand, apart from the option
// loop in main, so a new option has to be added in both places.
void PrintUsage() {
    std::puts(
        "usage: parapet [options]\n"
        "  --headless            no window, no sound card, fixed 1/60 s frames\n"
        "  --scene NAME          first scene (default: the first of the build)\n"
        "  --level N             the level a battle plays (default 1)\n"
        "  --frames N            stop after N frames\n"
        "  --seconds S           stop after S seconds (game clock when headless)\n"
        "  --seed N              seed of the game's random source\n"
        "  --save PATH           saved-progress file (default: the user's data folder;\n"
        "                        headless runs without it keep progress in memory)\n"
        "  --input FILE          scripted input (JSON)\n"
        "  --lang NAME           force the device language (English, Chinese, ...)\n"
        "  --report json         print a JSON report when the run ends\n"
        "  --content DIR         content folder (default: ./content next to the sources)\n"
        "  --size WxH            window size (default 1280x720)\n"
        "  --screenshot FILE@S   write what the player sees at S seconds as PNG (repeatable)\n"
        "  --log FILE            also write the log to FILE\n"
        "  --dev                 developer shortcuts (they erase saved progress); a battle\n"
        "                        restarts when its level file is saved\n"
        "  --record FILE         write the battle's input, frame by frame, to FILE\n"
        "  --replay FILE         play a recorded battle back (headless or in a window)\n"
        "  --resume              resume a battle that was cut off, as the home menu offers\n"
        "  --test-ads            ads in test mode: drawn by the game, no ad network\n"
        "  --help                this text");
}

// Makes a string fit between JSON quotes: a quote or backslash gets a backslash in front, and
// control bytes below 0x20 are dropped, so "a\tb" with a real tab becomes "ab". The cast to
// unsigned char matters: where char is signed, the bytes of non-ASCII UTF-8 text are negative and
// would be dropped as well.
std::string JsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out.push_back(c);
    }
    return out;
}

// The switch has no default; a value outside the listed states falls through to "?", so the report
// always gets a printable string.
const char* StateName(GameState s) {
    switch (s) {
        case GameState::Menu:
            return "Menu";
        case GameState::Playing:
            return "Playing";
        case GameState::GameOver:
            return "GameOver";
        case GameState::Success:
            return "Success";
        case GameState::Pause:
            return "Pause";
    }
    return "?";
}

// Writes one JSON object on a single line of stdout, piece by piece, each later piece bringing its
// own leading comma. The battle, spawner and fortress keys appear only when their object exists,
// so a reader of the report must allow for their absence. The engine pointer is dereferenced at
// once, so the caller has to check it first.
void PrintReport(Application& app) {
    Engine& e = *app.engine();
    std::printf("{\"scene\": \"%s\", \"frames\": %d, \"gameTime\": %.4f, \"timeScale\": %.3f",
                JsonEscape(SceneManager::GetActiveScene().name()).c_str(), app.framesRun(),
                static_cast<double>(Time::time()), static_cast<double>(Time::timeScale()));
    if (GameManager* gm = GameManager::Instance) {
        std::printf(
            ", \"battle\": {\"state\": \"%s\", \"currentExp\": %d, \"levelStarGot\": %d, "
            "\"listeners\": %zu}",
            StateName(gm->State), gm->currentExp, gm->levelStarGot, gm->listeners.size());
    }
    std::printf(", \"level\": %d", GlobalValue::levelPlaying);
    // What the run left in the saved progress.
    std::printf(", \"saved\": {\"coins\": %d, \"levelReached\": %d, \"levelStars\": %d}",
                GlobalValue::SavedCoins(), GlobalValue::LevelPass(),
                GlobalValue::LevelStar(GlobalValue::levelPlaying));
    if (const LevelEnemyManager* spawner = LevelEnemyManager::Instance)
        std::printf(", \"spawner\": {\"spawned\": %d, \"total\": %d, \"alive\": %d}",
                    spawner->spawnedCount(), spawner->totalCount(), spawner->aliveCount());
    if (const TheFortrest* wall = SceneManager::GetActiveScene().FindObjectOfType<TheFortrest>())
        std::printf(", \"fortress\": {\"currentHealth\": %.1f, \"maxHealth\": %.1f}",
                    static_cast<double>(wall->currentHealth), static_cast<double>(wall->maxHealth));
    // The string made by Hex is a temporary that lives until printf returns, so its c_str() holds
    // for the call.
    std::printf(", \"stateHash\": \"%s\"",
                BattleStateHash::Hex(BattleStateHash::OfActiveScene()).c_str());
    std::printf("}\n");
    (void)e;
}

}  // namespace

// Runs in stages: the simulator takes over if asked for, the options are read into opts, a replay
// file may then replace the window size, and the Application runs. A command line or replay file
// that can't be used ends with code 2, --help with 0, and otherwise the code is what Run returns.
int main(int argc, char** argv) {
    // The balance simulator has options of its own.
    if (SimulatorCommand::Requested(argc, argv))
        return SimulatorCommand::Run(argc, argv, std::string(PARAPET_SOURCE_DIR) + "/content");
    AppOptions opts;
    opts.contentRoot = std::string(PARAPET_SOURCE_DIR) + "/content";
    bool report = false;
    std::string logPath;
    // Options are handled strictly left to right. Repeating one overwrites the earlier value,
    // except --screenshot, which adds to a list.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop doesn't read it as an option.
        // Whatever stands there is taken, even text with dashes: "--scene --headless" asks for a
        // scene called "--headless". With nothing left it exits the process, since a return would
        // only leave the lambda.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "parapet: %s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        auto number = [&](const char* what) -> double {
            std::string v = value(what);
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            // The empty check is needed because strtod on "" leaves end at the terminator, which
            // looks like a full parse. Trailing text such as "3x" stops end early, and "nan" and
            // "inf" parse but are not finite.
            if (!end || *end != '\0' || v.empty() || !std::isfinite(d)) {
                std::fprintf(stderr, "parapet: %s needs %s, got '%s'\n", a.c_str(), what,
                             v.c_str());
                std::exit(2);
            }
            return d;
        };
        // The limits serve both the check and the message, so the range a user is told is the
        // range that is enforced.
        auto whole = [&](const char* what, long long low, long long high) -> long long {
            const std::string v = value(what);
            const std::optional<long long> n = OptionValue::WholeNumber(v, low, high);
            if (n) return *n;
            std::fprintf(stderr, "parapet: %s needs %s from %lld to %lld, got '%s'\n", a.c_str(),
                         what, low, high, v.c_str());
            std::exit(2);
        };
        if (a == "--headless") {
            opts.headless = true;
        } else if (a == "--scene") {
            opts.scene = value("a scene name");
        } else if (a == "--level") {
            const double level = number("a level number");
            // The range is tested first so that the cast to int is defined. The cast then finds
            // fractions: 2.5 becomes 2 and differs, while "3.0" and "1e2" pass as 3 and 100.
            if (!(level >= 1.0 && level <= 9999.0) || level != static_cast<int>(level)) {
                std::fprintf(stderr, "parapet: --level needs a whole number from 1\n");
                return 2;
            }
            // The level being played, set before the first scene as a level button would.
            GlobalValue::levelPlaying = static_cast<int>(level);
        } else if (a == "--frames") {
            // kMaxFrames is the largest 32-bit int, so the narrowing cast keeps the value.
            opts.frames =
                static_cast<int>(whole("a whole number of frames", 0, OptionValue::kMaxFrames));
        } else if (a == "--seconds") {
            const std::string v = value("a number of seconds");
            const std::optional<double> seconds = OptionValue::Seconds(v);
            if (!seconds) {
                std::fprintf(stderr, "parapet: --seconds needs seconds from 0 to %.0f, got '%s'\n",
                             OptionValue::kMaxSeconds, v.c_str());
                return 2;
            }
            opts.seconds = *seconds;
        } else if (a == "--seed") {
            // The upper limit is the largest uint32_t, so no seed is wrapped by the cast.
            opts.seed = static_cast<uint32_t>(whole("a whole number", 0, 4294967295LL));
        } else if (a == "--save") {
            opts.savePath = value("a file path");
        } else if (a == "--input") {
            opts.inputFile = value("a file path");
        } else if (a == "--lang") {
            opts.language = value("a language name");
            // An unknown language only warns; the run goes on with the name already stored in
            // opts.
            const std::string warning = OptionValue::LanguageWarning(opts.language);
            if (!warning.empty()) std::fprintf(stderr, "parapet: warning: %s\n", warning.c_str());
        } else if (a == "--content") {
            opts.contentRoot = value("a folder");
        } else if (a == "--report") {
            if (value("a format") != "json") {
                std::fprintf(stderr, "parapet: --report knows only 'json'\n");
                return 2;
            }
            report = true;
        } else if (a == "--size") {
            const std::string v = value("WxH");
            const std::optional<OptionValue::Size> size = OptionValue::WindowSize(v);
            if (!size) {
                std::fprintf(stderr, "parapet: --size needs WxH from %dx%d to %dx%d, got '%s'\n",
                             OptionValue::kMinWidth, OptionValue::kMinHeight, OptionValue::kMaxSide,
                             OptionValue::kMaxSide, v.c_str());
                return 2;
            }
            opts.width = size->width;
            opts.height = size->height;
        } else if (a == "--log") {
            logPath = value("a file path");
        } else if (a == "--screenshot") {
            const std::string v = value("FILE@SECONDS");
            const size_t at = v.rfind('@');
            char* end = nullptr;
            const double when =
                at == std::string::npos ? -1.0 : std::strtod(v.c_str() + at + 1, &end);
            // end is still null when there is no '@', and equals the start of the number when no
            // digits could be read. Writing !(when >= 0.0) rather than when < 0.0 turns away nan
            // too, as every comparison with nan is false.
            if (at == std::string::npos || at == 0 || !end || *end != '\0' ||
                end == v.c_str() + at + 1 || !(when >= 0.0)) {
                std::fprintf(stderr, "parapet: --screenshot needs FILE@SECONDS, got '%s'\n",
                             v.c_str());
                return 2;
            }
            opts.screenshots.push_back({v.substr(0, at), when});
        } else if (a == "--record") {
            opts.recordFile = value("a file path");
        } else if (a == "--replay") {
            opts.replayFile = value("a file path");
        } else if (a == "--resume") {
            opts.resume = true;
        } else if (a == "--dev") {
            opts.developer = true;
        } else if (a == "--test-ads") {
            AdsManager::testModeFromCommandLine = true;
        } else if (a == "--help" || a == "-h") {
            // Acts as soon as it is reached, so a bad option standing before it ends the program
            // with code 2 first.
            PrintUsage();
            return 0;
        } else {
            std::fprintf(stderr, "parapet: unknown option '%s'\n", a.c_str());
            // The error line goes to stderr but the usage text to stdout.
            PrintUsage();
            return 2;
        }
    }

    // Declared before the Application, so it is destroyed after it, as locals go in reverse order.
    // It is made only once all options have been read, so a refused command line creates no sink.
    std::unique_ptr<LogFileSink> logFile;
    if (!logPath.empty()) logFile = std::make_unique<LogFileSink>(logPath);
    opts.buildId = PARAPET_BUILD_ID;
    if (!opts.replayFile.empty()) {
        // The window opens at the recorded size, so every recorded touch lands where it did.
        InputRecord record;
        std::string error;
        if (!record.ReadFile(opts.replayFile, error)) {
            std::fprintf(stderr, "parapet: --replay: %s\n", error.c_str());
            return 2;
        }
        // This comes after the option loop, so the recorded size wins over --size wherever that
        // stands on the command line.
        opts.width = record.width;
        opts.height = record.height;
    }
    Application app(opts);
    // Run hands this callback the engine to set up. The journal is installed only when the
    // application has a replay session; otherwise replay() gives null.
    const int code = app.Run([&app](Engine& engine) {
        RegisterGameComponents(engine.components());
        if (ReplaySession* session = app.replay()) BattleJournal::Install(*session);
    });
    // PrintReport needs an engine, hence the second test. The exit code stays that of Run, whether
    // or not a report is printed.
    if (report && app.engine()) PrintReport(app);
    return code;
}
