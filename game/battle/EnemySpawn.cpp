/*
 * Maps a group's fields to their data keys; the strings must match those written in the level
 * data.
 */
#include "game/battle/EnemySpawn.h"

#include "engine/data/Fields.h"

namespace parapet {

void EnemySpawn::Reflect(Fields& f) {
    f("wait", wait);
    f("enemy", enemy);
    f("numberEnemy", numberEnemy);
    f("rate", rate);
    f("customHealth", customHealth);
    f("customSpeed", customSpeed);
    f("customAttackDmg", customAttackDmg);
}

}  // namespace parapet
