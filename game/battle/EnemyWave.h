#pragma once

#include <vector>

#include "game/battle/EnemySpawn.h"

namespace parapet {

// One wave of a level: a pause, then its groups in order.
struct EnemyWave {
    float wait = 3.0f;  // seconds before the wave begins
    std::vector<EnemySpawn> enemySpawns;

    void Reflect(Fields& f);
};

}  // namespace parapet
