#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/sim/BattleRun.h"
#include "game/sim/ExpectedUpgrades.h"

namespace parapet {

// Plays many headless battles of a level with one strategy, seed after seed, one engine after
// another in this process, and sums them up: how often it is won, with how many stars, how much
// of the wall is left, how long a win takes and how much experience goes unspent.
class BalanceSimulator {
public:
    struct Summary {
        int level = 0;
        std::string strategy;
        UpgradeLevel upgrades = UpgradeLevel::None;
        uint32_t seed = 0;
        std::vector<BattleRun::Result> runs;
        double wallClockSeconds = 0.0;      // real time the battles took
        ExpectedUpgrades::Purchase bought;  // the upgrades the battles started with

        int wins() const;
        double winRate() const;
        double meanStars() const;
        // Battles a second, and game time over real time.
        double battlesPerSecond() const;
        double realTimeFactor() const;
    };

    // Reads the shop and the level files of the content folder once.
    explicit BalanceSimulator(std::string contentRoot);

    int levelCount() const { return model.levelCount(); }
    const ExpectedUpgrades& upgrades() const { return model; }

    // `runs` battles with seeds seed, seed + 1, ...; the first writes these screenshots.
    Summary Simulate(int level, std::string_view strategy, UpgradeLevel upgrades, int runs,
                     uint32_t seed, const std::vector<BattleRun::Setup::Shot>& screenshots = {});

    // One JSON object on one line.
    static std::string Json(const Summary& summary);
    // The README's balance table: a header, then one row per level from the three summaries
    // of that level (idle with no upgrades, greedy and full with the expected ones).
    static std::string TableHeader();
    std::string TableRow(const Summary& idle, const Summary& greedy, const Summary& full) const;

    // The smallest, middle and largest of some values (0, 0, 0 when there are none).
    struct Spread {
        double min = 0.0, median = 0.0, max = 0.0;
        bool any = false;
    };
    static Spread SpreadOf(std::vector<double> values);

private:
    std::string root;
    ExpectedUpgrades model;
};

}  // namespace parapet
