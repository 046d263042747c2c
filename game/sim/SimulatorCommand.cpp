/*
 * Turns the command line into battles. Run reads the options first and stops at the first unusable
 * one, then opens the content to learn how many levels there are, and only then resolves the level
 * range against that count. The range is played either here, one level after another through a
 * single simulator, or by copies of the program that each get one level. Figures go to stdout in
 * level order both ways, while complaints go to stderr, so stdout can be piped. The exit code is 0
 * for success, 1 when a worker failed and 2 for bad input.
 */
#include "game/sim/SimulatorCommand.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/LogFileSink.h"
#include "game/sim/BalanceSimulator.h"
#include "game/sim/BattleStrategy.h"
#include "game/sim/SimulatorWorkers.h"

namespace parapet {

namespace {

void PrintUsage() {
    std::puts(
        "usage: parapet --simulate LEVEL|all|FIRST-LAST [options]\n"
        "  --strategy NAME       idle, greedy (default) or full\n"
        "  --runs K              battles per level, seeds seed .. seed+K-1 (default 10)\n"
        "  --upgrades NAME       saved upgrades at the start: none (default), expected, max\n"
        "  --seed N              the first battle's seed (default 1)\n"
        "  --table               the balance table (idle/none, greedy and full/expected)\n"
        "  --jobs N              levels played by N copies of the program at once (default 1)\n"
        "  --content DIR         content folder\n"
        "  --screenshot FILE@S   a PNG of the first battle at S game seconds (repeatable)\n"
        "  --log FILE            the battles' log (otherwise it is not shown)");
}

// Accepts text only if all of it is a decimal number within low..high, both included. With 1..256,
// "12" gives 12, while "12x", " 12", "+12", "" and "300" give nothing, and so does a number too
// large for long long.
std::optional<long long> Whole(std::string_view text, long long low, long long high) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it cannot use, so ptr has to be compared
    // with end to reject a trailing "x".
    if (ec != std::errc() || ptr != end || text.empty() || value < low || value > high)
        return std::nullopt;
    return value;
}

int Bad(const std::string& message) {
    std::fprintf(stderr, "parapet: %s\n", message.c_str());
    return 2;
}

}  // namespace

// Looks at every argument from 1 on, so the switch need not come first; argument 0 is the
// program's own name.
bool SimulatorCommand::Requested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--simulate") == 0) return true;
    return false;
}

int SimulatorCommand::Run(int argc, char** argv, const std::string& defaultContentRoot) {
    std::string levels;
    std::string strategy = "greedy";
    int runs = 10;
    UpgradeLevel upgrades = UpgradeLevel::None;
    uint32_t seed = 1;
    bool table = false;
    bool header = true;
    int jobs = 1;
    std::string contentRoot = defaultContentRoot;
    std::string logPath;
    std::vector<BattleRun::Setup::Shot> shots;
    // Options without a value end their turn with continue or return; whatever gets past them
    // takes the next argument as its value. An option given twice keeps the last value, except
    // --screenshot, which adds up.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--table") {
            table = true;
            continue;
        }
        if (a == "--headless") continue;  // the simulator is never anything else
        if (a == "--no-header") {         // a worker's share of the table
            header = false;
            continue;
        }
        if (a == "--help" || a == "-h") {
            PrintUsage();
            return 0;
        }
        // This check comes before the name is known, so an unknown option at the very end is
        // reported as needing a value.
        if (i + 1 >= argc) return Bad(a + " needs a value (parapet --simulate --help)");
        const std::string v = argv[++i];
        if (a == "--simulate") {
            levels = v;
        } else if (a == "--strategy") {
            // The strategy made here is thrown away; it only proves that the name is known before
            // any battle starts.
            if (!BattleStrategy::Make(v)) return Bad("--strategy knows idle, greedy and full");
            strategy = v;
        } else if (a == "--runs") {
            const auto n = Whole(v, 1, 1000000);
            if (!n) return Bad("--runs needs a whole number from 1, got '" + v + "'");
            runs = static_cast<int>(*n);
        } else if (a == "--upgrades") {
            const auto u = UpgradeLevelFromName(v);
            if (!u) return Bad("--upgrades knows none, expected and max");
            upgrades = *u;
        } else if (a == "--seed") {
            // The upper bound is the largest uint32_t, so the cast below cannot lose anything.
            const auto n = Whole(v, 0, 4294967295LL);
            if (!n) return Bad("--seed needs a whole number from 0 to 4294967295");
            seed = static_cast<uint32_t>(*n);
        } else if (a == "--jobs") {
            const auto n = Whole(v, 1, 256);
            if (!n) return Bad("--jobs needs a whole number from 1 to 256, got '" + v + "'");
            jobs = static_cast<int>(*n);
        } else if (a == "--content") {
            contentRoot = v;
        } else if (a == "--log") {
            logPath = v;
        } else if (a == "--screenshot") {
            const size_t at = v.rfind('@');
            char* end = nullptr;
            const double when =
                at == std::string::npos ? -1.0 : std::strtod(v.c_str() + at + 1, &end);
            // The tests run left to right: without an @, strtod was never called and end is still
            // null, so it must not be read. Writing !(when >= 0.0) rather than when < 0.0 also
            // turns away NaN.
            if (at == std::string::npos || at == 0 || !end || *end != '\0' || !(when >= 0.0))
                return Bad("--screenshot needs FILE@SECONDS, got '" + v + "'");
            shots.push_back({v.substr(0, at), when});
        } else {
            return Bad("unknown simulator option '" + a + "' (parapet --simulate --help)");
        }
    }

    // The battles' own log would bury the figures: a file, or nothing.
    std::unique_ptr<LogFileSink> logFile;
    if (!logPath.empty()) logFile = std::make_unique<LogFileSink>(logPath);
    Log::SetStderrEnabled(false);
    BalanceSimulator simulator(contentRoot);
    const int count = simulator.levelCount();
    int first = 0, last = 0;
    if (levels == "all") {
        first = 1;
        last = count;
    } else if (const size_t dash = levels.find('-'); dash != std::string::npos) {
        // "3-7" splits at the first dash into 3 and 7. A text such as "-5" also comes here, and
        // fails because its first half is empty.
        const auto a = Whole(std::string_view(levels).substr(0, dash), 1, 9999);
        const auto b = Whole(std::string_view(levels).substr(dash + 1), 1, 9999);
        if (!a || !b || *b < *a) return Bad("--simulate needs LEVEL, all or FIRST-LAST");
        first = static_cast<int>(*a);
        last = static_cast<int>(*b);
    } else {
        const auto n = Whole(levels, 1, 9999);
        if (!n) return Bad("--simulate needs LEVEL, all or FIRST-LAST, got '" + levels + "'");
        first = last = static_cast<int>(*n);
    }
    // A range that is only partly there is refused as a whole: with 10 level files, "8-12" stops
    // here instead of playing 8 to 10. The count is also 0 for "all" on empty content, which
    // leaves last at 0.
    if (count == 0 || first > count || last > count) {
        // Stderr logging was turned off above, so it is put back before leaving.
        Log::SetStderrEnabled(true);
        return Bad("the content has " + std::to_string(count) + " level files; level " +
                   std::to_string(last) + " is not one of them");
    }

    // Printed once, ahead of every row, whether the rows come from this process or from workers.
    if (table && header) std::fputs(BalanceSimulator::TableHeader().c_str(), stdout);
    // A single level is played in this process whatever --jobs says, since workers divide the work
    // by level.
    if (jobs > 1 && last > first) {
        // Each level by a copy of this program, the figures printed in level order.
        std::vector<std::vector<std::string>> commands;
        // A worker gets every setting spelled out rather than relying on its defaults. It gets no
        // --jobs and just one level, so it plays the battles itself and starts no workers of its
        // own.
        for (int level = first; level <= last; ++level) {
            std::vector<std::string> args = {"--simulate", std::to_string(level),
                                             "--strategy", strategy,
                                             "--runs",     std::to_string(runs),
                                             "--upgrades", std::string(UpgradeLevelName(upgrades)),
                                             "--seed",     std::to_string(seed),
                                             "--content",  contentRoot};
            // The header is already out, so each worker adds only its row.
            if (table) args.insert(args.end(), {"--table", "--no-header"});
            commands.push_back(std::move(args));
        }
        std::vector<std::string> outputs;
        const bool ok = SimulatorWorkers::Run(commands, jobs, outputs);
        // Outputs are stored by command, not by finishing time, so they come out in level order.
        // They are printed even if a worker failed, and the exit code tells of it.
        for (const std::string& out : outputs) std::fputs(out.c_str(), stdout);
        Log::SetStderrEnabled(true);
        return ok ? 0 : 1;
    }
    for (int level = first; level <= last; ++level) {
        if (!table) {
            const auto s = simulator.Simulate(level, strategy, upgrades, runs, seed, shots);
            std::printf("%s\n", BalanceSimulator::Json(s).c_str());
            // Flushing after each level lets a reader of the pipe see results while later levels
            // are still being played.
            std::fflush(stdout);
            continue;
        }
        // The table fixes its own strategies and upgrades, so --strategy and --upgrades have no
        // effect on it. All three simulations share the same runs and first seed, which keeps the
        // columns comparable.
        const auto idle = simulator.Simulate(level, "idle", UpgradeLevel::None, runs, seed);
        const auto greedy = simulator.Simulate(level, "greedy", UpgradeLevel::Expected, runs, seed);
        const auto full = simulator.Simulate(level, "full", UpgradeLevel::Expected, runs, seed);
        for (const auto* s : {&idle, &greedy, &full})
            std::fprintf(stderr, "%s\n", BalanceSimulator::Json(*s).c_str());
        std::fputs(simulator.TableRow(idle, greedy, full).c_str(), stdout);
        std::fflush(stdout);
    }
    Log::SetStderrEnabled(true);
    return 0;
}

}  // namespace parapet
