#pragma once

#include <cstdint>
#include <string>

namespace parapet {

class Scene;

// One number for the state a battle ended in: the wall's health, every active enemy's (and
// archer's) state, effect, health and position in scene order, the battle's state, experience
// and stars, and the saved coins. Two runs that agree to the last bit give the same hash; any
// difference in those gives another (FNV-1a over the values' bytes).
class BattleStateHash {
public:
    // The battle in `scene` (the active scene when none is given).
    static uint64_t Of(const Scene& scene);
    static uint64_t OfActiveScene();
    // 16 lower-case hex digits, as reports print it.
    static std::string Hex(uint64_t hash);
};

}  // namespace parapet
