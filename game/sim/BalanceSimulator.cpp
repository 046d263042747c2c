/*
 * Plays batches of battles for a level, strategy and upgrade level and reports them as JSON or as
 * a table row. The constructor reads the upgrade model once; Simulate then plays its runs one
 * after another and gathers the results in a Summary. Rates, means and spreads are not stored but
 * worked out from the Summary's runs whenever they are asked for. TableRow sets three summaries
 * side by side, while Json describes one.
 */
#include "game/sim/BalanceSimulator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"

namespace parapet {

namespace {

// Sets up a short-lived engine just to read the content. Its store is in memory, so no saved
// progress is read or written, and the model is returned by value before the engine is destroyed.
ExpectedUpgrades ReadModel(const std::string& contentRoot) {
    EngineConfig config;
    config.contentRoot = contentRoot;
    config.store = std::make_unique<MemoryKeyValueStore>();
    config.audio = std::make_unique<NullAudioBackend>(false);
    Engine engine(std::move(config));
    // The component types must be known before content that names them is read.
    RegisterGameComponents(engine.components());
    return ExpectedUpgrades::FromContent();
}

// Formats with a fixed number of decimals, so 2.5 with two gives 2.50; text beyond 63 characters
// is cut.
std::string Number(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string SpreadJson(const BalanceSimulator::Spread& s, int decimals) {
    // A spread without values becomes null, which keeps it apart from one whose values are all
    // zero.
    if (!s.any) return "null";
    return "{\"min\": " + Number(s.min, decimals) + ", \"median\": " + Number(s.median, decimals) +
           ", \"max\": " + Number(s.max, decimals) + "}";
}

BalanceSimulator::Spread WallSpread(const BalanceSimulator::Summary& s) {
    std::vector<double> left;
    for (const BattleRun::Result& r : s.runs) left.push_back(r.wallLeft);
    return BalanceSimulator::SpreadOf(std::move(left));
}

// Lost battles are left out, so a batch without a win gives an empty spread.
BalanceSimulator::Spread WinTimeSpread(const BalanceSimulator::Summary& s) {
    std::vector<double> times;
    for (const BattleRun::Result& r : s.runs)
        if (r.won) times.push_back(r.seconds);
    return BalanceSimulator::SpreadOf(std::move(times));
}

// Averages over all battles, lost ones included.
double MeanExpLeft(const BalanceSimulator::Summary& s) {
    if (s.runs.empty()) return 0.0;
    double total = 0.0;
    for (const BattleRun::Result& r : s.runs) total += r.expLeft;
    return total / static_cast<double>(s.runs.size());
}

// Takes a fraction: 0.25 becomes "25 %".
std::string Percent(double rate) {
    return Number(rate * 100.0, 0) + " %";
}

}  // namespace

int BalanceSimulator::Summary::wins() const {
    return static_cast<int>(
        std::count_if(runs.begin(), runs.end(), [](const BattleRun::Result& r) { return r.won; }));
}

double BalanceSimulator::Summary::winRate() const {
    // The check for no runs avoids dividing zero by zero.
    return runs.empty() ? 0.0 : static_cast<double>(wins()) / static_cast<double>(runs.size());
}

double BalanceSimulator::Summary::meanStars() const {
    if (runs.empty()) return 0.0;
    double total = 0.0;
    for (const BattleRun::Result& r : runs) total += r.stars;
    return total / static_cast<double>(runs.size());
}

double BalanceSimulator::Summary::battlesPerSecond() const {
    return wallClockSeconds > 0.0 ? static_cast<double>(runs.size()) / wallClockSeconds : 0.0;
}

// Seconds of game played per second of real time, counting 60 frames as one second: 3600 frames in
// 2 real seconds give 30.
double BalanceSimulator::Summary::realTimeFactor() const {
    double game = 0.0;
    for (const BattleRun::Result& r : runs) game += r.frames / 60.0;
    return wallClockSeconds > 0.0 ? game / wallClockSeconds : 0.0;
}

// The model is read through root, so root must be declared before model in the class; members are
// initialized in that order.
BalanceSimulator::BalanceSimulator(std::string contentRoot)
    : root(std::move(contentRoot)), model(ReadModel(root)) {}

BalanceSimulator::Summary BalanceSimulator::Simulate(
    int level, std::string_view strategy, UpgradeLevel upgrades, int runs, uint32_t seed,
    const std::vector<BattleRun::Setup::Shot>& screenshots) {
    Summary summary;
    summary.level = level;
    summary.strategy = std::string(strategy);
    summary.upgrades = upgrades;
    summary.seed = seed;
    // Kept for the report only; the battles get the model itself through the setup.
    summary.bought = model.For(upgrades, level);
    BattleRun::Setup setup;
    setup.contentRoot = root;
    setup.level = level;
    setup.strategy = strategy;
    // Points into this simulator, which outlives the setup.
    setup.upgrades = &model;
    setup.saved = upgrades;
    // A steady clock, so a change of the system time can't distort the measured duration.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        // Each battle gets the next seed: seed 100 with 3 runs plays 100, 101 and 102. Batches
        // whose seeds lie closer together than their run count therefore share some seeds.
        setup.seed = seed + static_cast<uint32_t>(i);
        // Only the first battle takes the screenshots; the others get an empty list.
        setup.screenshots = i == 0 ? screenshots : std::vector<BattleRun::Setup::Shot>{};
        summary.runs.push_back(BattleRun::Play(setup));
    }
    summary.wallClockSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return summary;
}

// Takes its values by copy because it sorts them.
BalanceSimulator::Spread BalanceSimulator::SpreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.any = true;
    s.min = values.front();
    s.max = values.back();
    // An even count averages the two middle values: 1, 3, 4, 10 gives 3.5, while 1, 3, 10 gives 3.
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
    return s;
}

std::string BalanceSimulator::Json(const Summary& s) {
    std::array<int, 4> histogram{};
    int timedOut = 0;
    for (const BattleRun::Result& r : s.runs) {
        // The clamp keeps the index within the four slots, for zero to three stars.
        histogram[static_cast<size_t>(std::clamp(r.stars, 0, 3))] += 1;
        timedOut += r.timedOut ? 1 : 0;
    }
    std::string out = "{\"level\": " + std::to_string(s.level) + ", \"strategy\": \"" + s.strategy +
                      "\", \"upgrades\": \"" + std::string(UpgradeLevelName(s.upgrades)) +
                      "\", \"runs\": " + std::to_string(s.runs.size()) +
                      ", \"seed\": " + std::to_string(s.seed) +
                      ", \"winRate\": " + Number(s.winRate(), 3);
    out += ", \"stars\": {\"histogram\": [" + std::to_string(histogram[0]) + ", " +
           std::to_string(histogram[1]) + ", " + std::to_string(histogram[2]) + ", " +
           std::to_string(histogram[3]) + "], \"mean\": " + Number(s.meanStars(), 2) + "}";
    out += ", \"wallLeft\": " + SpreadJson(WallSpread(s), 3);
    out += ", \"timeToWin\": " + SpreadJson(WinTimeSpread(s), 2);
    out += ", \"expLeftMean\": " + Number(MeanExpLeft(s), 1);
    out += ", \"timedOut\": " + std::to_string(timedOut);
    // What the player did, a battle's mean.
    auto mean = [&](int BattleRun::Result::*field) {
        // Summed as a double, so the mean of whole counts keeps its fraction.
        double total = 0.0;
        for (const BattleRun::Result& r : s.runs) total += r.*field;
        return Number(s.runs.empty() ? 0.0 : total / static_cast<double>(s.runs.size()), 1);
    };
    out += ", \"played\": {\"slotArchers\": " + mean(&BattleRun::Result::slotArchers) +
           ", \"charactersOnWall\": " + mean(&BattleRun::Result::charactersOnWall) +
           ", \"powersFired\": " + mean(&BattleRun::Result::powersFired) +
           ", \"boostsUsed\": " + mean(&BattleRun::Result::boostsUsed) + "}";
    out += ", \"upgradesBought\": {\"wallSteps\": " + std::to_string(s.bought.wallSteps) +
           ", \"archerSteps\": [";
    // The comma goes before every entry but the first; an empty list gives [].
    for (size_t i = 0; i < s.bought.archerSteps.size(); ++i)
        out += (i ? ", " : "") + std::to_string(s.bought.archerSteps[i]);
    out += "], \"coinsSpent\": " + std::to_string(s.bought.coinsSpent) + "}";
    out += ", \"battlesPerSecond\": " + Number(s.battlesPerSecond(), 2);
    out += ", \"realTimeFactor\": " + Number(s.realTimeFactor(), 1) + "}";
    return out;
}

// The ten columns stand in the order in which TableRow appends its cells, so a change to one needs
// the same change in the other.
std::string BalanceSimulator::TableHeader() {
    return "| level | coins for upgrades | idle wins | greedy wins | greedy stars | full wins | "
           "full stars | full wall left | full time to win (s) | full exp left |\n"
           "|---|---|---|---|---|---|---|---|---|---|\n";
}

// The level and its coins are taken from the full summary alone, so all three summaries must be of
// the same level.
std::string BalanceSimulator::TableRow(const Summary& idle, const Summary& greedy,
                                       const Summary& full) const {
    const Spread wall = WallSpread(full);
    const Spread time = WinTimeSpread(full);
    std::string row = "| " + std::to_string(full.level) + " | " +
                      std::to_string(model.CoinsBefore(full.level)) + " | " +
                      Percent(idle.winRate()) + " | " + Percent(greedy.winRate()) + " | " +
                      Number(greedy.meanStars(), 1) + " | " + Percent(full.winRate()) + " | " +
                      Number(full.meanStars(), 1) + " | ";
    // The median is printed as a percentage, so the wall left is a fraction of the whole.
    row += wall.any ? Percent(wall.median) : std::string("-");
    row += " | ";
    // Shows the fastest and slowest win, or a dash when no battle was won.
    row += time.any ? Number(time.min, 0) + "–" + Number(time.max, 0) : std::string("-");
    row += " | " + Number(MeanExpLeft(full), 0) + " |\n";
    return row;
}

}  // namespace parapet
