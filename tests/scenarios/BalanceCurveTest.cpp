// The game's difficulty curve, held by the balance simulator with a few battles per level: every
// level file there is, world by world (twelve levels a world). Level 1 is also won by a player
// who only buys the slot's archers on a fresh save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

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
// the test command (about 30 s a world on one core).
constexpr int kRuns = 3;
constexpr uint32_t kSeed = 1;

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
    for (int level = first; level <= last; ++level) {
        const auto idle = simulator.Simulate(level, "idle", UpgradeLevel::None, kRuns, kSeed);
        const auto greedy =
            simulator.Simulate(level, "greedy", UpgradeLevel::Expected, kRuns, kSeed);
        const auto full = simulator.Simulate(level, "full", UpgradeLevel::Expected, kRuns, kSeed);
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
            EXPECT_LE(previousFull - full.winRate(), 0.4)
                << "level " << level << ": full's win rate drops from " << previousFull << figures;
        }
        previousFull = full.winRate();
        for (const auto* s : {&idle, &greedy, &full}) {
            for (const BattleRun::Result& r : s->runs) {
                if (!r.won) continue;
                EXPECT_GE(r.seconds, 60.0) << "level " << level << ": " << s->strategy << " won in "
                                           << r.seconds << " s" << figures;
            }
        }
    }
    Log::SetStderrEnabled(true);
#endif
}

INSTANTIATE_TEST_SUITE_P(Worlds, BalanceCurveTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "World" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace parapet
