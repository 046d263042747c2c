#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/sim/ExpectedUpgrades.h"

namespace parapet {

// One headless battle of a level played by a scripted strategy, on a save of its own in memory,
// in an engine of its own: nothing carries over from one battle to the next.
class BattleRun {
public:
    struct Setup {
        std::string contentRoot;
        int level = 1;
        uint32_t seed = 1;
        std::string_view strategy = "greedy";
        const ExpectedUpgrades* upgrades = nullptr;  // the shop and the coins per level
        UpgradeLevel saved = UpgradeLevel::None;
        double maxSeconds = 900.0;  // a battle still going then counts as lost
        // Drawn frames written as PNG (the battle then draws off-screen on those frames).
        struct Shot {
            std::string path;
            double seconds;
        };
        std::vector<Shot> screenshots;
    };
    struct Result {
        bool won = false;
        bool timedOut = false;
        int stars = 0;
        float wallLeft = 0.0f;  // the wall's health at the end, as a fraction of its maximum
        double seconds = 0.0;   // game time from the battle's start to its end
        int expLeft = 0;        // the battle's experience not spent at the end
        int frames = 0;
        bool started = false;  // false when the battle scene could not be set up
        // What the player got done, as the battle counts it.
        int slotArchers = 0;       // archers bought in the wall slot (the first and upgrades)
        int charactersOnWall = 0;  // archers placed from the buttons and standing at the end
        int powersFired = 0;       // area powers set off on a zone
        int boostsUsed = 0;        // boost items spent
    };

    static Result Play(const Setup& setup);
};

}  // namespace parapet
