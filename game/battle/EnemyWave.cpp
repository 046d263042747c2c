/*
 * Reads a wave's pause and its nested list of groups.
 */
#include "game/battle/EnemyWave.h"

#include "engine/data/Fields.h"

namespace parapet {

void EnemyWave::Reflect(Fields& f) {
    f("wait", wait);
    f("enemySpawns", enemySpawns);
}

}  // namespace parapet
