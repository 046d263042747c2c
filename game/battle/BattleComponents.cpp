// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/battle/DeveloperBattleKeys.h"
#include "game/battle/GameLevelSetup.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelEnemyManager.h"
#include "game/battle/LevelHotReload.h"
#include "game/battle/LevelWave.h"
#include "game/battle/TheFortrest.h"

namespace parapet {

// Ties each name found in scene data to the type created for it. The strings are part of the data
// format: a class can be renamed freely in C++, but changing its string here leaves existing
// scenes asking for a name nobody registered.
void RegisterBattleComponents(ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager");
    registry.Register<GameLevelSetup>("GameLevelSetup");
    registry.Register<LevelWave>("LevelWave");
    registry.Register<TheFortrest>("TheFortrest");
    registry.Register<LevelEnemyManager>("LevelEnemyManager");
    registry.Register<DeveloperBattleKeys>("DeveloperBattleKeys");
    registry.Register<LevelHotReload>("LevelHotReload");
}

}  // namespace parapet
