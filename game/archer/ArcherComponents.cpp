// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/archer/ArrowProjectile.h"
#include "game/archer/CheckTargetHelper.h"
#include "game/archer/Player_Archer.h"
#include "game/archer/SimpleProjectile.h"

namespace parapet {

void RegisterArcherComponents(ComponentRegistry& registry) {
    registry.Register<ArrowProjectile>("ArrowProjectile");
    registry.Register<CheckTargetHelper>("CheckTargetHelper");
    registry.Register<Player_Archer>("Player_Archer");
    registry.Register<SimpleProjectile>("SimpleProjectile");
}

}  // namespace parapet
