// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"

namespace parapet {

void RegisterSceneryComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace parapet
