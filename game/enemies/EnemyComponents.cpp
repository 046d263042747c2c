// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/enemies/Controller2D.h"
#include "game/enemies/RaycastController.h"

namespace parapet {

void RegisterEnemyComponents(ComponentRegistry& registry) {
    registry.Register<RaycastController>("RaycastController");
    registry.Register<Controller2D>("Controller2D");
}

}  // namespace parapet
