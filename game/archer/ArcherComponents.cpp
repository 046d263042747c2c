// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/archer/CheckTargetHelper.h"

namespace parapet {

void RegisterArcherComponents(ComponentRegistry& registry) {
    registry.Register<CheckTargetHelper>("CheckTargetHelper");
}

}  // namespace parapet
