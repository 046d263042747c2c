// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/effects/SpawnSystemHelper.h"

namespace parapet {

void RegisterEffectComponents(ComponentRegistry& registry) {
    registry.Register<SpawnSystemHelper>("SpawnSystemHelper");
}

}  // namespace parapet
