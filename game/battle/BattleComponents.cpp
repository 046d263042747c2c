// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/battle/GameManager.h"

namespace parapet {

void RegisterBattleComponents(ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager");
}

}  // namespace parapet
