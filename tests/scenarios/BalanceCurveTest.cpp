// The game's difficulty curve, held by the balance simulator with a few battles per level: every
// level file there is, world by world (twelve levels a world). Level 1 is also won by a player
// who only buys the slot's archers on a fresh save. Within a world the levels get harder: the full
// player wins less often and keeps less of the wall towards the world's boss than at its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/sim/BalanceSimulator.h"

#if defined(__SANITIZE_ADDRESS__)
#define PARAPET_SLOW_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PARAPET_SLOW_BUILD 1
#endif
#endif

namespace parapet {
namespace {

constexpr int kLevelsPerWorld = 12;
// Battles per level and strategy: enough to see a level that is plainly off, few enough for
// the test command. The full player, whose curve is held closest, gets a few more.
constexpr int kRuns = 3;
constexpr int kFullRuns = 5;
constexpr uint32_t kSeed = 1;
// The levels at each end of a world whose means are compared.
constexpr int kEndLevels = 4;
// How much harder a world's last levels are than its first, in the means of the end levels: the
// full player's win rate and the wall it keeps (a lost battle keeps none). World 1 must still be
// won nine times in ten by the slot-only player, so the full player loses none there; its fall
// shows in the wall the slot-only player keeps.
constexpr double kWinRateFall = 0.10;
constexpr double kWallFall = 0.20;
constexpr double kFirstWorldWallFall = 0.10;
// From one level to the next the full player's win rate drops at most this much: two battles
// of five.
constexpr double kMaxStep = 0.4;
// Room for the rounding of win rates that are whole battles of a few.
constexpr double kSlack = 1e-9;

double MeanWallLeft(const BalanceSimulator::Summary& s) {
    double sum = 0.0;
    for (const BattleRun::Result& r : s.runs) sum += r.won ? r.wallLeft : 0.0;
    return s.runs.empty() ? 0.0 : sum / static_cast<double>(s.runs.size());
}

double MeanOf(const std::vector<double>& values, size_t first, size_t count) {
    double sum = 0.0;
    for (size_t i = first; i < first + count; ++i) sum += values[i];
    return sum / static_cast<double>(count);
}

class BalanceCurveTest : public ::testing::TestWithParam<int> {};

TEST_P(BalanceCurveTest, TheWorldsLevelsFollowTheCurve) {
#ifdef PARAPET_SLOW_BUILD
    GTEST_SKIP() << "Skipped in the sanitizer build: hundreds of whole battles take too long "
                    "there; the release build runs it";
#else
    const int world = GetParam();
    Log::SetStderrEnabled(false);
    BalanceSimulator simulator(std::string(PARAPET_SOURCE_DIR) + "/content");
    const int first = (world - 1) * kLevelsPerWorld + 1;
    const int last = std::min(world * kLevelsPerWorld, simulator.levelCount());
    if (first > last) {
        Log::SetStderrEnabled(true);
        GTEST_SKIP() << "No level file of world " << world << " yet";
    }
    double previousFull = -1.0;
    std::vector<double> fullWins, fullWall, greedyWall;
    for (int level = first; level <= last; ++level) {
        const auto idle = simulator.Simulate(level, "idle", UpgradeLevel::None, kRuns, kSeed);
        const auto greedy =
            simulator.Simulate(level, "greedy", UpgradeLevel::Expected, kRuns, kSeed);
        const auto full =
            simulator.Simulate(level, "full", UpgradeLevel::Expected, kFullRuns, kSeed);
        const std::string figures = "\n  " + BalanceSimulator::Json(idle) + "\n  " +
                                    BalanceSimulator::Json(greedy) + "\n  " +
                                    BalanceSimulator::Json(full);
        if (level == 1) {
            const auto fresh = simulator.Simulate(1, "greedy", UpgradeLevel::None, kRuns, kSeed);
            EXPECT_GE(fresh.winRate(), 0.9)
                << "level 1: greedy on a fresh save\n  " << BalanceSimulator::Json(fresh);
        }
        if (world == 1) {
            EXPECT_GE(greedy.winRate(), 0.9)
                << "level " << level << ": greedy with the expected upgrades" << figures;
        }
        if (level >= 3) {
            EXPECT_EQ(idle.winRate(), 0.0) << "level " << level << ": idle wins" << figures;
        }
        EXPECT_GE(full.winRate(), 0.6)
            << "level " << level << ": full with the expected upgrades" << figures;
        // Gently: no cliff from one level to the next (a few runs are noisy, hence the margin).
        if (previousFull >= 0.0) {
            EXPECT_LE(previousFull - full.winRate(), kMaxStep + kSlack)
                << "level " << level << ": full's win rate drops from " << previousFull << figures;
        }
        previousFull = full.winRate();
        fullWins.push_back(full.winRate());
        fullWall.push_back(MeanWallLeft(full));
        greedyWall.push_back(MeanWallLeft(greedy));
        for (const auto* s : {&idle, &greedy, &full}) {
            for (const BattleRun::Result& r : s->runs) {
                if (!r.won) continue;
                EXPECT_GE(r.seconds, 60.0) << "level " << level << ": " << s->strategy << " won in "
                                           << r.seconds << " s" << figures;
            }
        }
    }
    Log::SetStderrEnabled(true);
    // The fall across the world, end against end (only for a world with all its levels).
    if (fullWins.size() == static_cast<size_t>(kLevelsPerWorld)) {
        const size_t lastFour = fullWins.size() - kEndLevels;
        const auto fall = [&](const std::vector<double>& values, double atLeast, const char* what) {
            const double atStart = MeanOf(values, 0, kEndLevels);
            const double atEnd = MeanOf(values, lastFour, kEndLevels);
            EXPECT_LE(atEnd, atStart - atLeast + kSlack)
                << "world " << world << ": " << what << " " << atStart
                << " in its first levels and " << atEnd << " in its last";
        };
        if (world == 1) {
            fall(greedyWall, kFirstWorldWallFall, "greedy keeps of the wall");
        } else {
            fall(fullWins, kWinRateFall, "full wins");
            fall(fullWall, kWallFall, "full keeps of the wall");
        }
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Worlds, BalanceCurveTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "World" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace parapet
